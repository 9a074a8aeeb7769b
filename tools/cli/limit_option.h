#pragma once
// The option that gives the six G limits in tenths, as the window's up-downs take them, shared by
// the subcommands that draw or count against the limits.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "cli_args.h"
#include "graph/graph_render.h"
#include "text/format.h"

namespace kestrova::cli {

inline const OptionSpec kLimitsOption = {
    "--limits", "LIST",
    "the six limits in tenths of a G, each -100 .. 100: upper and lower for vertical, lateral "
    "and acceleration (default the window's " +
        JoinTexts(kDefaultGraphInputs.limits, ",",
                  [](int tenths) { return std::to_string(tenths); }) +
        ")"};

// Reads --limits into `limits` (left alone when the option is not given); an exit status after a
// usage error.
inline std::optional<int> ReadLimitsOption(const CommandSyntax& syntax, const ParsedArgs& args,
                                           std::int16_t (&limits)[6]) {
  const std::string* text = args.Value(kLimitsOption);
  if (text == nullptr) return std::nullopt;
  const auto parts = SplitCommas(*text);
  if (parts.size() != 6) return UsageError(syntax, "--limits needs six values");
  std::int16_t read[6];
  for (int k = 0; k < 6; ++k) {
    const auto value = ParseInteger(parts[k], -100, 100);
    if (!value) {
      return UsageError(syntax,
                        FormatText("--limits: not a value in -100 .. 100: '%s'", {parts[k]}));
    }
    read[k] = static_cast<std::int16_t>(*value);
  }
  std::copy(read, read + 6, limits);
  return std::nullopt;
}

}  // namespace kestrova::cli
