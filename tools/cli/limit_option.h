#pragma once
// The option that gives the G limits in tenths, as the window's up-downs take them, shared by the
// subcommands that draw or count against the limits.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "channels/channels.h"
#include "cli_args.h"
#include "graph/graph_render.h"
#include "text/format.h"

namespace kestrova::cli {

// The window's default limits as --limits takes them: upper then lower of each channel with limits.
inline std::string DefaultLimitsText() {
  std::string text;
  for (Channel c : kAllChannels) {
    if (!kChannels[c].HasLimits()) continue;
    for (int tenths : {kDefaultGraphInputs.limits[c].max, kDefaultGraphInputs.limits[c].min}) {
      text += (text.empty() ? "" : ",") + std::to_string(tenths);
    }
  }
  return text;
}

static_assert(AllInG([](const ChannelInfo& info) { return info.HasLimits(); }),
              "--limits' help says its limits are tenths of a G");

// "upper and lower for vertical, lateral and acceleration (default the window's 49,-20,...)".
inline std::string LimitsHelp() {
  std::vector<std::string> names;
  for (const ChannelInfo& info : kChannels) {
    if (info.HasLimits()) names.emplace_back(info.name);
  }
  return "the " + CountWord(LimitValueCount()) +
         " limits in tenths of a G, each -100 .. 100: upper and lower for " +
         WordList(names, "and") + " (default the window's " + DefaultLimitsText() + ")";
}

inline const OptionSpec kLimitsOption = {"--limits", "LIST", LimitsHelp()};

// Reads --limits into `limits`, upper then lower of each channel with limits (left alone when the
// option is not given); an exit status after a usage error.
inline std::optional<int> ReadLimitsOption(const CommandSyntax& syntax, const ParsedArgs& args,
                                           PerChannel<ChannelLimits>& limits) {
  const std::string* text = args.Value(kLimitsOption);
  if (text == nullptr) return std::nullopt;
  const auto parts = SplitCommas(*text);
  if (parts.size() != LimitValueCount()) {
    return UsageError(syntax, "--limits needs " + CountWord(LimitValueCount()) + " values");
  }
  PerChannel<ChannelLimits> read = limits;
  std::size_t k = 0;
  for (Channel c : kAllChannels) {
    if (!kChannels[c].HasLimits()) continue;
    for (std::int16_t* bound : {&read[c].max, &read[c].min}) {
      const auto value = ParseInteger(parts[k], -100, 100);
      if (!value) {
        return UsageError(syntax,
                          FormatText("--limits: not a value in -100 .. 100: '%s'", {parts[k]}));
      }
      *bound = static_cast<std::int16_t>(*value);
      ++k;
    }
  }
  limits = read;
  return std::nullopt;
}

}  // namespace kestrova::cli
