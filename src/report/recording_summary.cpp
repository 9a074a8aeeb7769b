/*
 * Turns a store's samples and its distance series, computed beforehand, into text: a summary, a
 * CSV of samples and a plain list of distances. The floats written here go through WriteFloatText,
 * which tries a quick way for tenths and falls back on the general one. The two series writers
 * fill a buffer, hand it to the sink whenever it reaches about a megabyte, and hand over the rest
 * at the end.
 */
#include "report/recording_summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "graph/listing.h"
#include "text/format.h"

namespace kestrova {

const char* DistanceUnit(bool mph) {
  return mph ? "feet" : "metres";
}

namespace {

// Most stored values are whole numbers or tenths, the readouts' own precision. Below 100,000 their
// shortest text is the plain decimal ("40", "-1.5"), written here without the general search for
// the shortest digits. nullptr, with nothing written, for any other value (and for zeros, whose
// sign the general path keeps).
char* WriteTenths(char* out, float value) {
  // A float times ten fits a double exactly, so no rounding happens before the test for a whole
  // number of tenths.
  const double tenths = static_cast<double>(value) * 10;
  // Written as a negated comparison so that a NaN is turned away too. The limit of 1e6 tenths
  // leaves at most five digits before the point.
  if (!(std::fabs(tenths) < 1e6) || value == 0) return nullptr;
  const double rounded = std::nearbyint(tenths);
  // Accepts the value only if the tenth reads back as the same float: 0.1 gives 1 tenth and
  // passes, while 0.25 gives 2.5, rounds to 2 and fails, since 0.2 is another float.
  if (static_cast<float>(rounded / 10) != value) return nullptr;
  const long long magnitude = std::llabs(static_cast<long long>(rounded));
  // The sign is written apart because the whole part may be 0 and could not carry it: -0.5 has
  // magnitude 5 and is written as "-", "0" and ".5".
  if (value < 0) *out++ = '-';
  out = std::to_chars(out, out + 8, magnitude / 10).ptr;
  if (magnitude % 10 != 0) {
    *out++ = '.';
    *out++ = static_cast<char>('0' + magnitude % 10);
  }
  return out;
}

// Writes FloatText(value) at `out`, which has room for kFloatTextBytes; returns its end.
constexpr std::size_t kFloatTextBytes = 32;
char* WriteFloatText(char* out, float value) {
  if (char* end = WriteTenths(out, value)) return end;
  // What std::to_chars writes for a NaN depends on the library, so both signs get a fixed spelling
  // here.
  if (std::isnan(value)) {
    const std::string_view text = std::signbit(value) ? "-nan" : "nan";
    return std::copy(text.begin(), text.end(), out);
  }
  return std::to_chars(out, out + kFloatTextBytes, value).ptr;
}

}  // namespace

std::string FloatText(float value) {
  std::string text;
  AppendFloatText(text, value);
  return text;
}

void AppendFloatText(std::string& out, float value) {
  char buf[kFloatTextBytes];
  out.append(buf, WriteFloatText(buf, value));
}

RecordingSummary SummarizeRecording(const SampleStore& store, bool mph) {
  RecordingSummary summary;
  summary.count = store.count;
  summary.mph = mph;
  if (store.count > 0) {
    summary.first_time_ms = store.slots[0].time;
    summary.last_time_ms = store.slots[store.count - 1].time;
    // Widened before subtracting, since two 32-bit times can lie further apart than 32 bits hold:
    // from -2,000,000,000 to 2,000,000,000 is 4,000,000,000.
    summary.duration_ms = std::int64_t{summary.last_time_ms} - summary.first_time_ms;
    summary.distance = store.distance[store.count - 1];
  }
  const ListLines::Ranges ranges = ComputeRanges(store);
  for (Channel c : kAllChannels) {
    summary.range_lines[c] = RangeLine(ranges, c);
    summary.low[c] = ranges.low[c];
    summary.high[c] = ranges.high[c];
  }
  return summary;
}

std::string SummaryText(const RecordingSummary& s) {
  std::string text = FormatText("samples: %d\n", {s.count});
  // SummarizeRecording leaves announced_count at -1, which is never above the count, so this
  // wording appears only once a caller has set a larger one.
  if (s.announced_count > s.count) {
    text = FormatText("samples: %d (the file announces %d but ends early)\n",
                      {s.count, s.announced_count});
  }
  text += FormatText("duration: %s ms (first sample at %d ms, last at %d ms)\n",
                     {std::to_string(s.duration_ms), s.first_time_ms, s.last_time_ms});
  for (const std::string& line : s.range_lines) text += line + "\n";
  text += FormatText("distance: %s %s\n", {FloatText(s.distance), DistanceUnit(s.mph)});
  return text;
}

void WriteSamplesCsv(const SampleStore& store, const TimeRange& range,
                     const std::function<void(std::string_view)>& sink) {
  constexpr std::size_t kChunkBytes = 1 << 20;
  std::string text = std::string(kSamplesCsvHeader) + "\n";
  // The buffer is below kChunkBytes before each append and a line takes at most 16 + 5 * 33 + 1 =
  // 182 bytes, so the spare 256 bytes keep it from growing.
  text.reserve(kChunkBytes + 256);
  // Each line is made in one piece and appended once.
  char line[16 + 5 * (1 + kFloatTextBytes) + 1];
  for (std::int32_t k = 0; k < store.count; ++k) {
    const Sample& s = store.slots[k];
    if (!range.Contains(s.time)) continue;
    char* end = std::to_chars(line, line + 16, s.time).ptr;
    for (float value : {s.vertical, s.lateral, s.acceleration, s.speed, store.distance[k]}) {
      *end++ = ',';
      end = WriteFloatText(end, value);
    }
    *end++ = '\n';
    text.append(line, end);
    if (text.size() >= kChunkBytes) {
      sink(text);
      text.clear();
    }
  }
  sink(text);
}

void WriteDistanceSeries(const SampleStore& store,
                         const std::function<void(std::string_view)>& sink) {
  constexpr std::size_t kChunkBytes = 1 << 20;
  std::string text;
  text.reserve(kChunkBytes + 64);
  // Runs one past the last sample, so even a store without samples gives one line, and the series
  // must hold count + 1 entries.
  for (std::int32_t k = 0; k <= store.count; ++k) {
    AppendFloatText(text, store.distance[k]);
    text.push_back('\n');
    if (text.size() >= kChunkBytes) {
      sink(text);
      text.clear();
    }
  }
  sink(text);
}

}  // namespace kestrova
