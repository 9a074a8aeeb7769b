#pragma once
// Subcommands of kestrova-cli register themselves here; each lives in a cmd_*.cpp of its own.

#include <string>
#include <vector>

namespace kestrova::cli {

// Exit statuses: 0 done, 1 usage error, 2 an input that cannot be used.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitBadInput = 2;

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
  const char* name;
  const char* usage;    // one line: the arguments after the name
  const char* summary;  // one line: what it does
  CommandFn run;
};

// Registers a subcommand; call from a static initialiser: `static const bool kReg =
// Register({...});`
bool Register(const Command& command);

}  // namespace kestrova::cli
