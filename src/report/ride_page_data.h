#pragma once
// The data of the ride page: what its chart draws, as JSON. The page lists the channels in the
// order of kChannels (each one's key, legend name and scale: "g" or "speed"), the axes' labels,
// the channel whose series the airtime shading goes with, and the limit lines. Each ride carries
// its samples on its own clock (every sample up to kPageFullSamples, beyond that the lowest and
// highest reading of each channel over kPageColumns time columns) under each channel's key, the
// moment at which it lines up with the other rides, its colours, its peaks; the lead ride its
// airtime moments. A reading that is not a number is null, which the chart draws as a gap.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "graph/graph_render.h"
#include "recording/sample_store.h"
#include "report/analysed_ride.h"

namespace kestrova {

// Floats are written as the shortest text that reads back as the same float, as the recordings
// hold them; times in milliseconds are integers.
using PageJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                      std::int64_t, std::uint64_t, float>;

inline constexpr std::int32_t kPageFullSamples = 200'000;
inline constexpr std::int32_t kPageColumns = 50'000;

// "#rrggbb" for a colour 0x00BBGGRR.
std::string CssColor(Color color);

// A ride's series as the page carries them: the samples as they are, or, for more than
// `full_limit` samples, two points for each of `columns` equal spans of time that holds samples
// (one when it holds one): at the span's earliest and latest time, each channel's lowest and
// highest reading in the order they came. A channel with no readable value in a span is NaN there.
struct PageSeries {
  std::vector<std::int32_t> time_ms;
  PerChannel<std::vector<float>> values;
  bool reduced = false;
};
PageSeries SeriesForPage(const SampleStore& store, std::int32_t full_limit = kPageFullSamples,
                         std::int32_t columns = kPageColumns);

// The page's data for `rides` (at least one), drawn with the colours and limits of `inputs`.
PageJson RidePageData(const std::vector<AnalysedRide>& rides, const GraphInputs& inputs);

// `data` as the text of a <script type="application/json"> element: JSON whose '<', '>' and '&'
// are written as \u escapes, so that no text in it can end the element; bytes that are not UTF-8
// become U+FFFD.
std::string JsonForScriptElement(const PageJson& data);

}  // namespace kestrova
