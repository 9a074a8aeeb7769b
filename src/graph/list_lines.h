#pragma once
// The lines of the window's side list, kept as the data they come from and formatted only when
// shown, so that a listing of a million samples costs no million strings.
//
// The list reads: the listing of the last "Show" (a range line per channel, then one line per
// sample as the samples stood at "Show"), followed by the text lines appended since (calibration
// reports).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "channels/channels.h"
#include "recording/sample_store.h"
#include "text/format.h"

namespace kestrova {

class ListLines {
 public:
  // Appended text lines beyond this many drop the oldest first: a recording that cannot read the
  // strip appends about 200 calibration lines per pass.
  static constexpr std::size_t kMaxTextLines = 20'000;

  // Each channel's lowest and highest value.
  struct Ranges {
    PerChannel<float> low{};
    PerChannel<float> high{};
  };

  void Clear();
  void AppendText(std::string line);
  // Replaces everything with a listing of `samples` (copied) headed by the range lines.
  void SetListing(const Ranges& ranges, std::vector<Sample> samples);

  std::size_t size() const;
  // The text of line `index` (< size()), numbers with the given decimal separator.
  std::string Line(std::size_t index, NumberStyle style = {}) const;

  // Counts how often the oldest text lines were dropped (so the window can keep its scroll place).
  std::uint64_t dropped_text_lines() const { return dropped_; }

 private:
  bool has_listing_ = false;
  Ranges ranges_;
  std::vector<Sample> samples_;
  std::deque<std::string> text_;
  std::uint64_t dropped_ = 0;
};

// The text of one sample line of the listing: "%d - %2.1f %2.1f %2.1f %2f".
std::string SampleLine(const Sample& s, NumberStyle style = {});
// The same appended to `out`, for listings written in bulk.
void AppendSampleLine(std::string& out, const Sample& s, NumberStyle style = {});

// The range line of `channel` (the listing's first lines, in channel order).
std::string RangeLine(const ListLines::Ranges& ranges, Channel channel, NumberStyle style = {});

}  // namespace kestrova
