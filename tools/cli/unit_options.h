#pragma once
// The option that chooses the unit of the stored speeds, shared by every subcommand that
// computes distances.

#include "cli_args.h"

namespace kestrova::cli {

inline const OptionSpec kKphOption = {
    "--kph", "",
    "the stored speeds are km/h (the unit the simulator showed), so distances come out in metres; "
    "without it they are mph and distances are in feet. Nothing is converted: the option only "
    "says how to read the speeds."};

// Whether the stored speeds are mph (no --kph); `args` must come from a syntax that lists --kph.
inline bool SpeedsInMph(const ParsedArgs& args) {
  return !args.Has(kKphOption);
}

}  // namespace kestrova::cli
