#pragma once
// The arguments of the subcommands on recording files: file names in order, switches such as
// --kph, and options with a value such as --csv OUT.csv; and the one way they print to stdout.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli_command.h"

namespace kestrova::cli {

struct FileArgs {
  std::vector<std::string> files;
  std::set<std::string, std::less<>> switches;
  std::map<std::string, std::string, std::less<>> options;

  bool Has(std::string_view name) const { return switches.contains(name); }
};

// Splits `args`; false, with `error` set, for an unknown switch, an option without its value or
// a number of files other than `file_count`.
inline bool ParseFileArgs(const std::vector<std::string>& args, std::size_t file_count,
                          const std::set<std::string_view>& known_switches,
                          const std::set<std::string_view>& known_options, FileArgs& out,
                          std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.starts_with("--")) {
      out.files.push_back(arg);
    } else if (known_switches.contains(arg)) {
      out.switches.insert(arg);
    } else if (known_options.contains(arg)) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out.options[arg] = args[++i];
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  for (std::string_view option : known_options) {
    if (!out.options.contains(option)) {
      error = std::string(option) + " is required";
      return false;
    }
  }
  if (out.files.size() != file_count) {
    error = "expected " + std::to_string(file_count) + " file name" + (file_count == 1 ? "" : "s");
    return false;
  }
  return true;
}

// ParseFileArgs for the subcommand `command`; an error is printed with the command's usage line.
inline bool ParseCommandArgs(const char* command, const char* usage,
                             const std::vector<std::string>& args, std::size_t file_count,
                             const std::set<std::string_view>& known_switches,
                             const std::set<std::string_view>& known_options, FileArgs& out) {
  std::string error;
  if (ParseFileArgs(args, file_count, known_switches, known_options, out, error)) return true;
  std::fprintf(stderr, "kestrova-cli %s: %s\nusage: kestrova-cli %s %s\n", command, error.c_str(),
               command, usage);
  return false;
}

// Writes `text` to stdout: kExitOk, or kExitBadInput when it could not be written.
inline int PrintToStdout(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitBadInput;
}

}  // namespace kestrova::cli
