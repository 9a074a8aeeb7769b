#pragma once
// What there is to say about a recording as a whole: a summary (count, duration, the listing's
// range lines, the estimated distance), the samples as CSV and the distance series.
// The store's distance series must have been computed (ComputeDistance) for the unit given.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "recording/sample_store.h"

namespace kestrova {

// The shortest text that reads back as the same 32-bit float ("0.1", "-2.5", "1e+30", "nan").
std::string FloatText(float value);
void AppendFloatText(std::string& out, float value);

// The unit of the estimated distance: "feet" when speeds are mph, "metres" for kph.
const char* DistanceUnit(bool mph);

struct RecordingSummary {
  std::int32_t count = 0;               // samples summarised
  std::int32_t announced_count = -1;    // the count the file announced, when it held fewer (or -1)
  std::int32_t first_time_ms = 0;       // of sample 0 (0 without samples)
  std::int32_t last_time_ms = 0;        // of sample count - 1 (0 without samples)
  std::int64_t duration_ms = 0;         // last_time_ms - first_time_ms
  PerChannel<std::string> range_lines;  // as "Show" lists them
  PerChannel<float> low{};
  PerChannel<float> high{};
  float distance = 0;  // from sample 0 to the last sample
  bool mph = true;     // distance in feet (mph) or metres (kph)
};

RecordingSummary SummarizeRecording(const SampleStore& store, bool mph);
std::string SummaryText(const RecordingSummary& summary);

// A span of sample times, both ends included; the default takes every sample.
struct TimeRange {
  std::int64_t from_ms = INT64_MIN;
  std::int64_t to_ms = INT64_MAX;
  bool Contains(std::int32_t time) const { return time >= from_ms && time <= to_ms; }
};

// The columns of the samples' CSV.
inline constexpr std::string_view kSamplesCsvHeader =
    "time_ms,vertical_g,lateral_g,acceleration_g,speed,distance";

// The header kSamplesCsvHeader, then one line per sample (slots 0 .. count - 1) whose time lies in
// `range`, with the values as stored and the sample's distance entry, handed to `sink` in pieces.
void WriteSamplesCsv(const SampleStore& store, const TimeRange& range,
                     const std::function<void(std::string_view)>& sink);

// Distance series entries 0 .. count, one per line, handed to `sink` in pieces.
void WriteDistanceSeries(const SampleStore& store,
                         const std::function<void(std::string_view)>& sink);

}  // namespace kestrova
