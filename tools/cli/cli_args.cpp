/*
 * Turns the words after a subcommand's name into operands and option values, and builds the help,
 * usage line and error texts from the same CommandSyntax. ParseArgs must run first: it ties the
 * ParsedArgs to the syntax and fills it, and Has and Value abort on one that has no syntax yet.
 * Options are keyed by the address of their OptionSpec, so the syntax and its specs have to
 * outlive the parsed arguments. A fault goes through UsageError, which prints it and returns the
 * status that the command then ends with.
 */
#include "cli_args.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "cli_command.h"
#include "text/format.h"

namespace kestrova::cli {
namespace {

// A former name leads to the same spec as the current one, so both fill one entry and the later of
// the two wins. The emptiness test keeps an empty name from matching an option that has no former
// name.
const OptionSpec* FindOption(const CommandSyntax& syntax, std::string_view name) {
  for (const OptionSpec* option : syntax.options) {
    if (option->name == name || (!option->former_name.empty() && option->former_name == name)) {
      return option;
    }
  }
  return nullptr;
}

// The `--help` that every command takes.
const OptionSpec kHelpOption = {"--help", "", "print this help and exit"};

std::string OptionWithValue(const OptionSpec& option) {
  std::string text(option.name);
  if (!option.value_name.empty()) {
    text += ' ';
    text += option.value_name;
  }
  return text;
}

// Appends `text` indented by `indent`, its lines wrapped at 80 columns between words.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent,
                   std::size_t first_column) {
  constexpr std::size_t kWidth = 80;  // a terminal's default width
  std::size_t column = first_column;
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // The 1 is the space before the word. At column 74 a word of 5 letters ends at 80 and stays;
    // one of 6 moves to the next line. A word too long for a whole line is not split: line_empty
    // stops a second break.
    if (!line_empty && column + 1 + word.size() > kWidth) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out.push_back(' ');
      ++column;
    }
    out += word;
    column += word.size();
    line_empty = false;
  }
  out.push_back('\n');
}

}  // namespace

void ParsedArgs::CheckDeclared(const OptionSpec& option, bool as_value) const {
  // Compares addresses, not names, so a copy of a listed spec counts as undeclared.
  const bool listed =
      syntax_ != nullptr && std::find(syntax_->options.begin(), syntax_->options.end(), &option) !=
                                syntax_->options.end();
  if (listed && !(as_value && option.value_name.empty())) return;
  std::fprintf(stderr, "kestrova-cli: internal error: %.*s %.*s is %s\n",
               static_cast<int>(syntax_ ? syntax_->name.size() : 0),
               syntax_ ? syntax_->name.data() : "", static_cast<int>(option.name.size()),
               option.name.data(),
               !listed    ? "not an option of this command"
               : as_value ? "a switch, read as an option with a value"
                          : "an option with a value, read as a switch");
  std::abort();
}

bool ParsedArgs::Has(const OptionSpec& option) const {
  CheckDeclared(option, false);
  return given_.contains(&option);
}

const std::string* ParsedArgs::Value(const OptionSpec& option) const {
  CheckDeclared(option, true);
  const auto found = given_.find(&option);
  // The pointer leads into given_ and is good as long as this object keeps the entry. An option
  // given as "--csv=" yields a pointer to an empty string, not nullptr.
  return found == given_.end() ? nullptr : &found->second;
}

std::string UsageLine(const CommandSyntax& syntax) {
  std::string line = "kestrova-cli ";
  line += syntax.name;
  if (!syntax.operands.empty()) {
    line += ' ';
    line += syntax.operands;
  }
  // --help is not among syntax.options, so a command whose listed options are all required shows
  // no "[OPTIONS]".
  bool optional = false;
  for (const OptionSpec* option : syntax.options) {
    if (option->required) {
      line += ' ';
      line += OptionWithValue(*option);
    } else {
      optional = true;
    }
  }
  if (optional) line += " [OPTIONS]";
  return line;
}

std::string HelpText(const CommandSyntax& syntax) {
  std::string text = "usage: " + UsageLine(syntax) + "\n\n";
  AppendWrapped(text, syntax.summary, 0, 0);
  if (!syntax.details.empty()) {
    // Paragraphs are separated by "\n" in the details.
    std::string_view details = syntax.details;
    while (!details.empty()) {
      const std::size_t end = details.find('\n');
      text += "\n";
      AppendWrapped(text, details.substr(0, end), 0, 0);
      details = end == std::string_view::npos ? std::string_view() : details.substr(end + 1);
    }
  }
  text += "\noptions:\n";
  constexpr std::size_t kHelpColumn = 26;
  // A copy, so that --help can be added at the end without changing the command's own syntax.
  std::vector<const OptionSpec*> options = syntax.options;
  options.push_back(&kHelpOption);
  for (const OptionSpec* listed : options) {
    const OptionSpec& option = *listed;
    std::string head = "  " + OptionWithValue(option);
    // The help text starts at column 26 and needs two spaces before it. "  --fields S1,S2,S3,S4"
    // is 22 long and is padded by 4; a head longer than 24 gets a line of its own.
    if (head.size() + 2 > kHelpColumn) {
      text += head + '\n';
      text.append(kHelpColumn, ' ');
    } else {
      text += head + std::string(kHelpColumn - head.size(), ' ');
    }
    std::string help = option.help;
    if (option.required) help.insert(0, "(required) ");
    AppendWrapped(text, help, kHelpColumn, kHelpColumn);
  }
  if (!syntax.examples.empty()) {
    text += syntax.examples.size() == 1 ? "\nexample:\n" : "\nexamples:\n";
    for (std::string_view example : syntax.examples) AppendFormatted(text, "  %s\n", {example});
  }
  return text;
}

int UsageError(const CommandSyntax& syntax, std::string_view message) {
  // The names and the message are string views without a promised terminating zero, so each is
  // printed with its length.
  std::fprintf(stderr,
               "kestrova-cli %.*s: %.*s\nusage: %s\n(kestrova-cli %.*s --help tells more)\n",
               static_cast<int>(syntax.name.size()), syntax.name.data(),
               static_cast<int>(message.size()), message.data(), UsageLine(syntax).c_str(),
               static_cast<int>(syntax.name.size()), syntax.name.data());
  return kExitUsage;
}

std::optional<int> ParseArgs(const CommandSyntax& syntax, const std::vector<std::string>& args,
                             ParsedArgs& out) {
  out.syntax_ = &syntax;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is an operand (standard input or output by convention), as is anything after "--".
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      out.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // Words are taken in order, so a fault before --help is reported instead of the help.
    // Returning here skips the checks for required options and operands, which lets the help be
    // asked for alone.
    if (arg == "--help" || arg == "-h") {
      const std::string help = HelpText(syntax);
      std::fwrite(help.data(), 1, help.size(), stdout);
      return std::fflush(stdout) == 0 ? kExitOk : kExitBadInput;
    }
    // Splits at the first '=', so a value may contain more of them: "--csv=a=b" gives "a=b".
    // Without one, substr takes the whole word.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionSpec* option = FindOption(syntax, name);
    if (option == nullptr) return UsageError(syntax, "unknown option " + name);
    if (option->value_name.empty()) {
      if (equals != std::string::npos) return UsageError(syntax, name + " takes no value");
      // Creates the entry with an empty text; for a switch its presence is what Has looks for.
      out.given_[option];
    } else if (equals != std::string::npos) {
      out.given_[option] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next word is taken as it is, even when it starts with '-', so that "--fields
      // -5,300,400,500" works. The increment keeps the loop from reading it again.
      out.given_[option] = args[++i];
    } else {
      return UsageError(syntax, name + " needs a value: " + OptionWithValue(*option));
    }
  }
  // Checked after the loop because options may stand anywhere among the operands.
  for (const OptionSpec* option : syntax.options) {
    if (option->required && !out.given_.contains(option)) {
      return UsageError(syntax, OptionWithValue(*option) + " is required");
    }
  }
  const std::size_t given = out.operands.size();
  if (given < syntax.min_operands || given > syntax.max_operands) {
    std::string message = given < syntax.min_operands ? "missing " : "too many operands: ";
    // operands[max_operands] is the first one too many: with a limit of 1 and two files given, the
    // second is named. The index exists because this branch needs given > max_operands.
    message += given < syntax.min_operands ? std::string(syntax.operands)
                                           : out.operands[syntax.max_operands] + " (expected " +
                                                 std::string(syntax.operands) + ")";
    return UsageError(syntax, message);
  }
  return std::nullopt;
}

std::optional<long long> ParseInteger(std::string_view text, long long min, long long max) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12ms" fails the end test; a
  // number too big for long long sets the error instead of wrapping.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::vector<std::string_view> SplitCommas(std::string_view text) {
  return SplitText(text, ',');
}

std::string CountWord(std::size_t count) {
  static constexpr const char* kWords[] = {"no",   "one",    "two",   "three", "four",
                                           "five", "six",    "seven", "eight", "nine",
                                           "ten",  "eleven", "twelve"};
  // The table holds 0 to 12, so 12 gives "twelve" and 13 gives "13".
  return count < std::size(kWords) ? kWords[count] : std::to_string(count);
}

std::string GroupedNumber(std::uint64_t number) {
  std::string digits = std::to_string(number);
  // Works from the right, so the places still to come do not shift: "20000024" becomes "20000,024"
  // at 8, then "20,000,024" at 5, and the loop ends at 2.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string WordList(const std::vector<std::string>& words, std::string_view conjunction) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    // The conjunction replaces the last comma: of three words, the second follows ", " and the
    // third " and ".
    if (k > 0) text += k + 1 < words.size() ? ", " : " " + std::string(conjunction) + " ";
    text += words[k];
  }
  return text;
}

}  // namespace kestrova::cli
