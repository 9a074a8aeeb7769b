#pragma once
// The option that lines several recordings up at chosen moments, shared by the subcommands that
// overlay rides (plot's picture, report's page).

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_args.h"
#include "text/format.h"

namespace kestrova::cli {

inline const OptionSpec kAlignAtOption = {
    "--align-at", "LIST",
    "with several recordings, one time in ms per recording, comma-separated: the moments that "
    "line up (default: plot at each recording's first sample, report by the best match of their "
    "speed traces)"};

// Reads --align-at into `align_at`, one time per operand (left empty when the option is not
// given); an exit status after a usage error.
inline std::optional<int> ReadAlignAtOption(const CommandSyntax& syntax, const ParsedArgs& args,
                                            std::vector<std::int32_t>& align_at) {
  const std::string* text = args.Value(kAlignAtOption);
  if (text == nullptr) return std::nullopt;
  std::vector<std::int32_t> read;
  for (std::string_view part : SplitCommas(*text)) {
    const auto ms = ParseInteger(part, INT32_MIN, INT32_MAX);
    if (!ms) return UsageError(syntax, FormatText("--align-at: not a time in ms: '%s'", {part}));
    read.push_back(static_cast<std::int32_t>(*ms));
  }
  if (read.size() != args.operands.size()) {
    return UsageError(syntax, FormatText("--align-at needs one time per recording (%d)",
                                         {static_cast<int>(args.operands.size())}));
  }
  align_at = std::move(read);
  return std::nullopt;
}

}  // namespace kestrova::cli
