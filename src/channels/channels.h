#pragma once
// The channels of a recording as one model: an enum that indexes every per-channel array, the
// enum of the graph's colour slots, and one table of each channel's names, unit, colour slots,
// limits, defaults and ride report peaks. Whatever lists the channels reads them from here.

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrova {

// In the order of a sample's values, the listing's range lines and the graph's series.
enum Channel : int { kVertical, kLateral, kAcceleration, kSpeed, kChannelCount };

// One value per channel, indexed by Channel.
template <typename T>
using PerChannel = std::array<T, kChannelCount>;

// The graph's colours by slot. The slots keep the order of the window's colour settings
// ("Color1" .. "Color9") and of kestrova-cli plot --colors; a further one goes at the end.
enum GraphColor : int {
  kVerticalSeriesColor,
  kLateralSeriesColor,
  kAccelerationSeriesColor,
  kVerticalLimitColor,
  kLateralLimitColor,
  kAccelerationLimitColor,
  kSpeedSeriesColor,
  kBackgroundColor,
  kGridColor,
  kGraphColorCount
};
inline constexpr GraphColor kNoColor = kGraphColorCount;  // a channel without limit lines

// A channel's two limits in tenths of its unit, as the window's up-downs hold them.
struct ChannelLimits {
  std::int16_t max = 0;
  std::int16_t min = 0;
};

// Which extreme readings of a channel the ride report gives, and how it names them.
enum class ReportPeaks : std::uint8_t {
  kTop,        // the highest, among the ride's first figures: "top speed"
  kExtremes,   // the highest and the lowest, each a peak where it lies on its side of 0
  kMagnitude,  // the reading farthest from 0, with its side: "peak lateral G"
};

struct ChannelPeaks {
  ReportPeaks kind = ReportPeaks::kTop;
  // kExtremes: the words for a peak above and below 0, followed by the channel's name or not:
  // "peak positive vertical G", "peak backward G".
  std::string_view above_zero{};
  std::string_view below_zero{};
  bool with_name = false;
};

struct ChannelInfo {
  Channel channel;              // the row's own channel, which the table's check compares
  std::string_view name;        // "vertical": reports, JSON keys, the picture's legend
  std::string_view short_name;  // "vert": kestrova-cli plot --show
  const char* caption;          // "Vert": the window's show box
  std::string_view unit;        // "G"; empty for speed, whose unit is the one the user chooses
  const char* range_format;     // the listing's range line, filled with the lowest and highest
  int per_grid_line;            // values per grid line of the graph
  bool shown_by_default;
  GraphColor series_color;
  GraphColor limit_color;  // kNoColor: the channel has no limits
  ChannelLimits default_limits;
  std::uint32_t default_series_color;  // 0x00BBGGRR
  std::uint32_t default_limit_color;
  ChannelPeaks peaks;  // of the ride report

  constexpr bool HasLimits() const { return limit_color != kNoColor; }
};

inline constexpr PerChannel<ChannelInfo> kChannels = {{
    {.channel = kVertical,
     .name = "vertical",
     .short_name = "vert",
     .caption = "Vert",
     .unit = "G",
     .range_format = "Vertical Gs =%2.1f to %2.1f",
     .per_grid_line = 1,
     .shown_by_default = true,
     .series_color = kVerticalSeriesColor,
     .limit_color = kVerticalLimitColor,
     .default_limits = {.max = 49, .min = -20},
     .default_series_color = 0x000080,
     .default_limit_color = 0x0000FF,
     .peaks = {.kind = ReportPeaks::kExtremes,
               .above_zero = "positive",
               .below_zero = "negative",
               .with_name = true}},
    {.channel = kLateral,
     .name = "lateral",
     .short_name = "lat",
     .caption = "Lat",
     .unit = "G",
     .range_format = "Lateral Gs =%2.1f to %2.1f",
     .per_grid_line = 1,
     .shown_by_default = true,
     .series_color = kLateralSeriesColor,
     .limit_color = kLateralLimitColor,
     .default_limits = {.max = 19, .min = -19},
     .default_series_color = 0x808000,
     .default_limit_color = 0x00FF00,
     .peaks = {.kind = ReportPeaks::kMagnitude}},
    {.channel = kAcceleration,
     .name = "acceleration",
     .short_name = "acc",
     .caption = "Acc",
     .unit = "G",
     .range_format = "Acceleration Gs =%2.1f to %2.1f",
     .per_grid_line = 1,
     .shown_by_default = false,
     .series_color = kAccelerationSeriesColor,
     .limit_color = kAccelerationLimitColor,
     .default_limits = {.max = 20, .min = -20},
     .default_series_color = 0x008080,
     .default_limit_color = 0x00FFFF,
     .peaks = {.kind = ReportPeaks::kExtremes,
               .above_zero = "forward",
               .below_zero = "backward",
               .with_name = false}},
    {.channel = kSpeed,
     .name = "speed",
     .short_name = "spd",
     .caption = "Spd",
     .unit = "",
     .range_format = "Speed Gs =%2.1f to %2.1f",
     .per_grid_line = 10,
     .shown_by_default = false,
     .series_color = kSpeedSeriesColor,
     .limit_color = kNoColor,
     .default_limits = {},
     .default_series_color = 0xA00000,
     .default_limit_color = 0,
     .peaks = {.kind = ReportPeaks::kTop}},
}};

// Every channel has its row, in the enum's order: a row left out would stand as zeros.
static_assert(
    [] {
      for (int c = 0; c < kChannelCount; ++c) {
        if (kChannels[c].channel != c || kChannels[c].name.empty()) return false;
      }
      return true;
    }(),
    "kChannels needs one row per Channel, in the enum's order");

// Every channel, for range-for over the enum.
inline constexpr std::array<Channel, kChannelCount> kAllChannels = [] {
  std::array<Channel, kChannelCount> all{};
  for (int c = 0; c < kChannelCount; ++c) all[c] = static_cast<Channel>(c);
  return all;
}();

// The number of limit values (two per channel with limits), as a command line lists them.
constexpr int LimitValueCount() {
  int count = 0;
  for (const ChannelInfo& info : kChannels) count += info.HasLimits() ? 2 : 0;
  return count;
}

// Whether every channel that `picks` picks counts in G: a text that says G for all of them asks.
template <typename Picks>
constexpr bool AllInG(Picks picks) {
  for (const ChannelInfo& info : kChannels) {
    if (picks(info) && info.unit != "G") return false;
  }
  return true;
}

constexpr PerChannel<bool> DefaultShown() {
  PerChannel<bool> shown{};
  for (Channel c : kAllChannels) shown[c] = kChannels[c].shown_by_default;
  return shown;
}

// Each channel's default limits; {0, 0} for a channel without limits.
constexpr PerChannel<ChannelLimits> DefaultLimits() {
  PerChannel<ChannelLimits> limits{};
  for (Channel c : kAllChannels) limits[c] = kChannels[c].default_limits;
  return limits;
}

// The unit of `channel`'s values: the table's, or for speed the one the simulator showed.
constexpr std::string_view ChannelUnit(Channel channel, bool mph) {
  if (!kChannels[channel].unit.empty()) return kChannels[channel].unit;
  return mph ? "mph" : "km/h";
}

// A limit's value in its unit: tenths / 10, as a 32-bit float.
inline float LimitValue(std::int16_t tenths) {
  return static_cast<float>(tenths / 10.0);
}

}  // namespace kestrova
