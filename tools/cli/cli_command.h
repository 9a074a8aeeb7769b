#pragma once
// Subcommands of kestrova-cli register themselves here; each lives in a cmd_*.cpp of its own and
// describes its syntax once (cli_args.h).

#include <functional>
#include <string>
#include <vector>

#include "cli_args.h"

namespace kestrova::cli {

// Exit statuses, the same for every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;  // the command line is wrong
// A file that cannot be used: an input unreadable or no recording or strip, an output refused or
// not written.
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitNotAllRead = 3;  // decode: not every readout of the strip read

struct Command {
  const CommandSyntax* syntax;
  // Gets the words after the subcommand's name as the syntax parsed them; not called after the
  // help or a usage error.
  std::function<int(const ParsedArgs& parsed)> run;
};

// Registers a subcommand; call from a static initialiser: `const bool kRegistered =
// Register({&kSyntax, RunX});`
bool Register(const Command& command);

// Runs the command line `args` (the words after the program's name, UTF-8); the exit status.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace kestrova::cli
