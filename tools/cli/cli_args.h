#pragma once
// The one argument parser of kestrova-cli's subcommands. A subcommand describes its syntax once
// (operands, options with their values, units and ranges, an example); the same description
// parses the arguments, prints `COMMAND --help` and the usage line of every error message.
//
//   kestrova-cli CMD OPERAND... [--switch] [--option VALUE] [--option=VALUE] [--] [OPERAND...]
//
// Options may come before, between or after the operands; "--" ends the options, so that a file
// whose name starts with '-' can be named. An option given twice keeps its last value.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::cli {

// Every member has a default, so that a table names only what it needs (designated
// initializers leave the rest).
struct OptionSpec {
  std::string_view name{};        // "--csv"
  std::string_view value_name{};  // "OUT.csv"; empty for a switch such as "--kph"
  std::string_view help{};        // what it does, its unit and range, its default
  bool required = false;
};

struct CommandSyntax {
  std::string_view name{};      // "export"
  std::string_view operands{};  // "REC.ksv", as the usage line shows them
  std::size_t min_operands = 1;
  std::size_t max_operands = 1;
  std::string_view summary{};  // one line for the command list
  std::string_view details{};  // paragraphs for --help, separated by '\n'
  std::vector<OptionSpec> options{};
  std::vector<std::string_view> examples{};
};

struct ParsedArgs {
  std::vector<std::string> operands;
  std::set<std::string, std::less<>> switches;
  std::map<std::string, std::string, std::less<>> values;

  bool Has(std::string_view name) const { return switches.contains(name) || values.contains(name); }
  // The value of an option, or nullptr when it was not given.
  const std::string* Value(std::string_view name) const;
};

// Parses `args` (the words after the subcommand's name). Returns nullopt when the command is to
// run; otherwise the exit status to end with: kExitOk after printing the help to stdout (`--help`
// or `-h` anywhere before "--"), kExitUsage after a message naming the fault on stderr.
std::optional<int> ParseArgs(const CommandSyntax& syntax, const std::vector<std::string>& args,
                             ParsedArgs& out);

// "kestrova-cli export REC.ksv --csv OUT.csv [OPTIONS]": operands, required options, and
// "[OPTIONS]" when there are others.
std::string UsageLine(const CommandSyntax& syntax);
// The full text of `COMMAND --help`.
std::string HelpText(const CommandSyntax& syntax);

// Prints "kestrova-cli CMD: MESSAGE", the usage line and a pointer to --help to stderr; returns
// kExitUsage. For faults in option values found after parsing.
int UsageError(const CommandSyntax& syntax, std::string_view message);

// A whole decimal number in min..max, nothing else around it.
std::optional<long long> ParseInteger(std::string_view text, long long min, long long max);
// The parts of "a,b,c" (an empty text gives one empty part).
std::vector<std::string_view> SplitCommas(std::string_view text);

// An option's value as a whole number in min..max, or a usage error that names the option, its
// range and what was given. Leaves `target` alone when the option was not given.
template <typename Int>
std::optional<int> IntegerOption(const CommandSyntax& syntax, const ParsedArgs& args,
                                 std::string_view name, long long min, long long max, Int& target) {
  const std::string* text = args.Value(name);
  if (text == nullptr) return std::nullopt;
  const std::optional<long long> value = ParseInteger(*text, min, max);
  if (!value) {
    return UsageError(syntax, std::string(name) + " takes a whole number from " +
                                  std::to_string(min) + " to " + std::to_string(max) + ", not '" +
                                  *text + "'");
  }
  target = static_cast<Int>(*value);
  return std::nullopt;
}

}  // namespace kestrova::cli
