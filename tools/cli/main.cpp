// kestrova-cli: Kestrova's command-line companion for strips and recordings.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli_command.h"

namespace kestrova::cli {

static std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

bool Register(const Command& command) {
  Commands().push_back(command);
  return true;
}

static void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: kestrova-cli COMMAND [ARGS]\n\ncommands:\n");
  for (const Command& c : Commands()) {
    std::fprintf(out, "  %s %s\n      %s\n", c.name, c.usage, c.summary);
  }
}

}  // namespace kestrova::cli

int main(int argc, char** argv) {
  using namespace kestrova::cli;
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? kExitUsage : kExitOk;
  }
  for (const Command& c : Commands()) {
    if (std::strcmp(argv[1], c.name) == 0) {
      return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::fprintf(stderr, "kestrova-cli: unknown command '%s'\n\n", argv[1]);
  PrintUsage(stderr);
  return kExitUsage;
}
