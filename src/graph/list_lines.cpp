/*
 * Keeps the side list as raw samples, ranges and text, and formats one line per request.
 * SetListing swaps in a new listing, AppendText adds lines behind it, and size and Line rely on
 * the same order of sections.
 */
#include "graph/list_lines.h"

#include <utility>

namespace kestrova {

std::string SampleLine(const Sample& s, NumberStyle style) {
  std::string line;
  AppendSampleLine(line, s, style);
  return line;
}

void AppendSampleLine(std::string& out, const Sample& s, NumberStyle style) {
  // Read once: a listing makes this line a million times.
  static const ParsedFormat kLine("%d - %2.1f %2.1f %2.1f %2f");
  kLine.Append(out, {s.time, s.vertical, s.lateral, s.acceleration, s.speed}, style);
}

std::string RangeLine(const ListLines::Ranges& ranges, Channel channel, NumberStyle style) {
  return FormatText(kChannels[channel].range_format, {ranges.low[channel], ranges.high[channel]},
                    style);
}

void ListLines::Clear() {
  has_listing_ = false;
  samples_.clear();
  samples_.shrink_to_fit();
  text_.clear();
}

void ListLines::AppendText(std::string line) {
  // At 20,000 lines the oldest makes room first, so the size stays at the cap. dropped_ runs on
  // through Clear.
  if (text_.size() >= kMaxTextLines) {
    text_.pop_front();
    ++dropped_;
  }
  text_.push_back(std::move(line));
}

void ListLines::SetListing(const Ranges& ranges, std::vector<Sample> samples) {
  Clear();
  has_listing_ = true;
  ranges_ = ranges;
  samples_ = std::move(samples);
}

std::size_t ListLines::size() const {
  return (has_listing_ ? kChannelCount + samples_.size() : 0) + text_.size();
}

std::string ListLines::Line(std::size_t index, NumberStyle style) const {
  // Each section passed takes its length off the index: with 3 samples, kChannelCount + 2 is the
  // last sample and kChannelCount + 3 is text_[0].
  if (has_listing_) {
    if (index < kChannelCount) return RangeLine(ranges_, kAllChannels[index], style);
    index -= kChannelCount;
    if (index < samples_.size()) return SampleLine(samples_[index], style);
    index -= samples_.size();
  }
  return index < text_.size() ? text_[index] : std::string();
}

}  // namespace kestrova
