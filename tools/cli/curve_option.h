#pragma once
// The option that gives the acceptance check a user's limit curves (a small CSV file).

#include <optional>

#include "cli_args.h"
#include "report/ride_acceptance.h"

namespace kestrova::cli {

extern const OptionSpec kLimitsCurveOption;

// Reads the file of --limits-curve into `limits` (left published without the option); an exit
// status after a message naming the file and the line at fault.
std::optional<int> ReadLimitsCurveOption(const CommandSyntax& syntax, const ParsedArgs& args,
                                         AcceptanceLimits& limits);

}  // namespace kestrova::cli
