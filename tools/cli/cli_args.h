#pragma once
// The one argument parser of kestrova-cli's subcommands. A subcommand describes its syntax once
// (operands, options with their values, units and ranges, an example); the same description
// parses the arguments, prints `COMMAND --help` and the usage line of every error message.
//
//   kestrova-cli CMD OPERAND... [--switch] [--option VALUE] [--option=VALUE] [--] [OPERAND...]
//
// Options may come before, between or after the operands; "--" ends the options, so that a file
// whose name starts with '-' can be named. An option given twice keeps its last value.
//
// An option is declared once, as an OptionSpec constant that its command's syntax lists, and read
// through that constant (`parsed.Has(kKphOption)`), never by its name: a misspelt constant does
// not compile, and reading an option that the command does not list stops the program the first
// time the command runs (every command reads all its options on every run).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::cli {

// Every member has a default, so that a table names only what it needs (designated
// initializers leave the rest).
struct OptionSpec {
  std::string_view name{};        // "--csv"
  std::string_view value_name{};  // "OUT.csv"; empty for a switch such as "--kph"
  std::string help{};  // what it does, its unit and range, its default (made from the code's)
  bool required = false;
  // An earlier name of the option that scripts may still use; accepted, never shown.
  std::string_view former_name{};
};

// A command that takes any number of operands (files) from min_operands on.
inline constexpr std::size_t kNoOperandLimit = SIZE_MAX;

struct CommandSyntax {
  std::string_view name{};      // "export"
  std::string_view operands{};  // "REC.ksv", as the usage line shows them
  std::size_t min_operands = 1;
  std::size_t max_operands = 1;
  std::string_view summary{};  // one line for the command list
  std::string_view details{};  // paragraphs for --help, separated by '\n'
  std::vector<const OptionSpec*> options{};
  std::vector<std::string_view> examples{};
};

class ParsedArgs {
 public:
  std::vector<std::string> operands;

  // Whether the option was given. `option` must be one the command's syntax lists.
  bool Has(const OptionSpec& option) const;
  // The value of an option that takes one, or nullptr when it was not given.
  const std::string* Value(const OptionSpec& option) const;

 private:
  friend std::optional<int> ParseArgs(const CommandSyntax&, const std::vector<std::string>&,
                                      ParsedArgs&);
  // Stops the program when `option` is not in the syntax, or when a switch's value is asked for.
  void CheckDeclared(const OptionSpec& option, bool as_value) const;

  const CommandSyntax* syntax_ = nullptr;
  std::map<const OptionSpec*, std::string> given_;  // a switch with an empty value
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
// The texts `part` gives for each value, `separator` between them: how a help text shows a list
// that lives in the code ("49,-20,19").
template <typename Range, typename Part>
std::string JoinTexts(const Range& values, std::string_view separator, Part part) {
  std::string text;
  for (const auto& value : values) {
    if (!text.empty()) text += separator;
    text += part(value);
  }
  return text;
}

// How a help text says a count that lives in the code: "four", "nine"; beyond twelve in digits.
std::string CountWord(std::size_t count);
// A number with its thousands set off by commas: "20,000,024".
std::string GroupedNumber(std::uint64_t number);
// Words as a sentence lists them: "a", "a and b", "a, b and c" (`conjunction` "and").
std::string WordList(const std::vector<std::string>& words, std::string_view conjunction);

// An option's value as a whole number in min..max, or a usage error that names the option, its
// range and what was given. Leaves `target` alone when the option was not given.
template <typename Int>
std::optional<int> IntegerOption(const CommandSyntax& syntax, const ParsedArgs& args,
                                 const OptionSpec& option, long long min, long long max,
                                 Int& target) {
  const std::string* text = args.Value(option);
  if (text == nullptr) return std::nullopt;
  const std::optional<long long> value = ParseInteger(*text, min, max);
  if (!value) {
    return UsageError(syntax, std::string(option.name) + " takes a whole number from " +
                                  std::to_string(min) + " to " + std::to_string(max) + ", not '" +
                                  *text + "'");
  }
  target = static_cast<Int>(*value);
  return std::nullopt;
}

}  // namespace kestrova::cli
