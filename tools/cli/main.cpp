// kestrova-cli: Kestrova's command-line companion for strips and recordings.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli_command.h"
#include "kestrova_version.h"
#include "text/format.h"

namespace kestrova::cli {

// The list is a function-local static, built on the first call, so Register also works while other
// source files are still running their static initialisers, in whatever order those come. Nothing
// locks it.
static std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

// The result is constant, so a call can serve as the initialiser of a namespace-scope bool. Names
// are not compared here: of two commands with the same name, RunCommandLine runs the one
// registered first.
bool Register(const Command& command) {
  Commands().push_back(command);
  return true;
}

static int PrintUsage(std::FILE* out) {
  // Sorting a copy leaves the registration order, which RunCommandLine searches in, as it is.
  std::vector<Command> commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const Command& a, const Command& b) { return a.syntax->name < b.syntax->name; });
  std::string text =
      "usage: kestrova-cli COMMAND [ARGS]    (kestrova-cli COMMAND --help for its options)\n"
      "       kestrova-cli --version\n\ncommands:\n";
  for (const Command& c : commands) {
    AppendFormatted(text, "  %s\n      %s\n", {UsageLine(*c.syntax), c.syntax->summary});
  }
  text +=
      "\nexit status: 0 done; 1 a wrong command line; 2 a file that cannot be used (an input\n"
      "unreadable or no recording, an output refused or not written); 3 decode: not every\n"
      "readout read\n";
  std::fwrite(text.data(), 1, text.size(), out);
  // Flushing here brings a failed write to light while the exit status can still tell of it.
  return std::fflush(out) == 0 ? kExitOk : kExitBadInput;
}

}  // namespace kestrova::cli

namespace kestrova::cli {

int RunCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) {
    // PrintUsage's own status is dropped: a missing command stays kExitUsage even when the usage
    // text was written.
    PrintUsage(stderr);
    return kExitUsage;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h") return PrintUsage(stdout);
  if (first == "--version") {
    std::printf("kestrova-cli %s\n", KESTROVA_VERSION);
    return std::fflush(stdout) == 0 ? kExitOk : kExitBadInput;
  }
  for (const Command& c : Commands()) {
    if (first != c.syntax->name) continue;
    ParsedArgs parsed;
    // ParseArgs gets the arguments after the command name. Any status it hands back, even a zero
    // one, ends the run before the command starts; only an empty result leads on to run.
    if (auto status =
            ParseArgs(*c.syntax, std::vector<std::string>(args.begin() + 1, args.end()), parsed)) {
      return *status;
    }
    return c.run(parsed);
  }
  std::fprintf(stderr, "kestrova-cli: unknown command '%s'\n\n", first.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}

}  // namespace kestrova::cli

#ifndef _WIN32
int main(int argc, char** argv) {
  return kestrova::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
