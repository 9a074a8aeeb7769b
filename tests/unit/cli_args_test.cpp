// kestrova-cli's one argument parser and the texts its JSON output is built from.

#include "cli_args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cli_command.h"
#include "json_text.h"
#include "report/recording_summary.h"
#include "text/format.h"

namespace kestrova::cli {
namespace {

// The last field makes the option required; the specs that leave it out are optional.
const OptionSpec kOut = {"--out", "FILE", "where to write", true};
const OptionSpec kCount = {"--count", "N", "how many, 0 .. 9"};
// The empty value name makes this a switch, which takes no value.
const OptionSpec kFast = {"--fast", "", "a switch"};
// Deliberately left out of kSyntax, for the death test below.
const OptionSpec kElsewhere = {"--elsewhere", "", "an option of another command"};

const CommandSyntax kSyntax = {
    .name = "try",
    .operands = "IN [MORE]",
    .min_operands = 1,
    .max_operands = 2,
    .summary = "a command to parse",
    .options = {&kOut, &kCount, &kFast},
    .examples = {"kestrova-cli try in --out f"},
};

struct Parsed {
  // Empty when parsing succeeded and the command may go on, otherwise the exit status to stop
  // with. Help also gives a status, so a value here does not by itself mean a fault.
  std::optional<int> status;
  ParsedArgs args;
};

// Captures both streams and drops the text, which keeps usage and help out of the test log; tests
// that compare the text call ParseArgs themselves. Callers pass temporary word lists and read the
// result afterwards, so ParsedArgs must not refer back into the words.
Parsed Parse(const std::vector<std::string>& words) {
  Parsed parsed;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  parsed.status = ParseArgs(kSyntax, words, parsed.args);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return parsed;
}

TEST(CliArgs, OptionsMayComeAnywhereInEitherForm) {
  // Only the first = separates name and value, so --out=f=g gives "f=g". A lone - is an operand,
  // and after -- everything is. An empty value still counts as given, so Value() returns a pointer
  // to an empty string, not null.
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> operands;
    std::string out;
    bool fast;
  } cases[] = {
      {{"a", "--out", "f"}, {"a"}, "f", false},
      {{"--out", "f", "a", "b", "--fast"}, {"a", "b"}, "f", true},
      {{"--out=f=g", "a"}, {"a"}, "f=g", false},
      {{"--out", "f", "--out", "g", "a"}, {"a"}, "g", false},  // the last value counts
      {{"--out", "--fast", "a"}, {"a"}, "--fast", false},      // a value may look like an option
      {{"--out", "f", "--", "--fast", "-"}, {"--fast", "-"}, "f", false},
      {{"-", "--out", ""}, {"-"}, "", false},
  };
  for (const auto& c : cases) {
    const Parsed parsed = Parse(c.words);
    ASSERT_FALSE(parsed.status) << c.words[0];
    EXPECT_EQ(parsed.args.operands, c.operands);
    // Has to be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(parsed.args.Value(kOut), nullptr);
    EXPECT_EQ(*parsed.args.Value(kOut), c.out);
    EXPECT_EQ(parsed.args.Has(kFast), c.fast);
    EXPECT_FALSE(parsed.args.Has(kCount));
  }
}

TEST(CliArgs, FaultsAreUsageErrorsThatNameTheirCause) {
  // Each case has one fault only, with the required option and operand otherwise present, so the
  // message does not depend on which check runs first. For surplus operands the message names the
  // first one past the maximum of two.
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"a", "--bogus", "x"}, "try: unknown option --bogus\n"},
      {{"a", "-x"}, "try: unknown option -x\n"},
      {{"a", "--out"}, "try: --out needs a value: --out FILE\n"},
      {{"a"}, "try: --out FILE is required\n"},
      {{"--out", "f"}, "try: missing IN [MORE]\n"},
      {{"a", "b", "c", "--out", "f"}, "try: too many operands: c (expected IN [MORE])\n"},
      {{"a", "--out", "f", "--fast=1"}, "try: --fast takes no value\n"},
  };
  for (const auto& c : cases) {
    ParsedArgs args;
    testing::internal::CaptureStderr();
    const std::optional<int> status = ParseArgs(kSyntax, c.words, args);
    const std::string err = testing::internal::GetCapturedStderr();
    // An empty status compares unequal to any number, so a parse that wrongly succeeds fails here.
    EXPECT_EQ(status, kExitUsage) << c.message;
    EXPECT_EQ(err, "kestrova-cli " + c.message +
                       "usage: kestrova-cli try IN [MORE] --out FILE [OPTIONS]\n"
                       "(kestrova-cli try --help tells more)\n");
  }
}

TEST(CliArgs, HelpAnywhereBeforeDoubleDashPrintsEveryOptionAndStops) {
  // Words are taken from left to right and help stops the parse at once: in the second case
  // neither the missing value of --out nor the missing operand is reported.
  const struct {
    std::vector<std::string> words;
    int status;
  } cases[] = {{{"--help"}, kExitOk},
               {{"-h", "--out"}, kExitOk},
               {{"a", "--bogus", "-h"}, kExitUsage}};  // the unknown option comes first
  for (const auto& c : cases) {
    ParsedArgs args;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<int> status = ParseArgs(kSyntax, c.words, args);
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    // Help goes to standard output only when it was asked for; a usage error leaves that stream
    // empty.
    EXPECT_EQ(out, c.status == kExitOk ? HelpText(kSyntax) : "");
  }
  const std::string help = HelpText(kSyntax);
  // The padding is part of the check: it pins the column where the descriptions start.
  for (const char* part : {"usage: kestrova-cli try IN [MORE] --out FILE [OPTIONS]\n",
                           "  --out FILE              (required) where to write\n",
                           "  --count N               how many, 0 .. 9\n", "  --help  ",
                           "example:\n  kestrova-cli try in --out f\n"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
  }
  // After "--" it is a file name.
  EXPECT_FALSE(Parse({"--out", "f", "--", "--help"}).status);
}

TEST(CliArgs, IntegersAreWholeAndInRange) {
  // Both ends of -3 .. 9 are taken and their outer neighbours refused. The twenty nines do not fit
  // a long long and must give no value rather than a wrapped one.
  const struct {
    const char* text;
    std::optional<long long> value;
  } cases[] = {{"0", 0},
               {"+7", 7},
               {"-3", -3},
               {"9", 9},
               {"10", std::nullopt},
               {"-4", std::nullopt},
               {"", std::nullopt},
               {"1.5", std::nullopt},
               {" 1", std::nullopt},
               {"1x", std::nullopt},
               {"0x1", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text, -3, 9), c.value) << c.text;

  // ParseArgs keeps 12 as plain text; the range is checked only when IntegerOption reads it.
  Parsed parsed = Parse({"a", "--out", "f", "--count", "12"});
  // Stands for a command's default: a refused value must leave it as it is.
  int count = 5;
  testing::internal::CaptureStderr();
  EXPECT_EQ(IntegerOption(kSyntax, parsed.args, kCount, 0, 9, count), kExitUsage);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "--count takes a whole number from 0 to 9, not '12'"),
            std::string::npos);
  EXPECT_EQ(count, 5);
  parsed = Parse({"a", "--out", "f", "--count", "3"});
  EXPECT_FALSE(IntegerOption(kSyntax, parsed.args, kCount, 0, 9, count));
  EXPECT_EQ(count, 3);
  // There is always one piece more than there are commas, so empty pieces are kept and an empty
  // text gives one empty piece.
  EXPECT_EQ(SplitCommas("a,,b"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(SplitCommas(""), (std::vector<std::string_view>{""}));
}

// Help texts say the counts and lists of the code in words.
TEST(CliArgs, CountsAndListsInWords) {
  // Words go up to twelve; from 13 on the number is written in digits.
  const struct {
    std::size_t count;
    const char* word;
  } kCounts[] = {{0, "no"},   {1, "one"},     {4, "four"}, {6, "six"},
                 {9, "nine"}, {12, "twelve"}, {13, "13"}};
  for (const auto& c : kCounts) EXPECT_EQ(CountWord(c.count), c.word) << c.count;
  const struct {
    std::uint64_t number;
    const char* text;
  } kNumbers[] = {{0, "0"},
                  {999, "999"},
                  {1000, "1,000"},
                  {20'000'024, "20,000,024"},
                  {123'456'789'012, "123,456,789,012"}};
  for (const auto& c : kNumbers) EXPECT_EQ(GroupedNumber(c.number), c.text);
  const struct {
    std::vector<std::string> words;
    const char* list;
  } kLists[] = {{{}, ""},
                {{"vertical"}, "vertical"},
                {{"vertical", "acceleration"}, "vertical or acceleration"},
                {{"vertical", "lateral", "acceleration"}, "vertical, lateral or acceleration"}};
  // The joining word replaces the last comma, so a list of two has no comma at all.
  for (const auto& c : kLists) EXPECT_EQ(WordList(c.words, "or"), c.list);
}

// Reading an option the command does not list, or a switch's value, is a mistake in the
// program: it stops at the first run instead of reading as "not given".
TEST(CliArgsDeathTest, ReadingAnOptionTheCommandDoesNotListStops) {
  const Parsed parsed = Parse({"a", "--out", "f"});
  // EXPECT_DEATH runs its statement in a child process, so this process lives on and can still use
  // parsed below. The text is a pattern looked for in what the child writes to standard error.
  EXPECT_DEATH(parsed.args.Has(kElsewhere), "internal error: try --elsewhere is not an option");
  EXPECT_DEATH(parsed.args.Value(kFast), "--fast is a switch, read as an option with a value");
  EXPECT_TRUE(parsed.args.Has(kOut));  // whether an option with a value was given
}

// One style for every output: no spaces, strings escaped (a byte that is no UTF-8 replaced), a
// number's own text kept ("1.0"), a double as its shortest text.
TEST(JsonText, OneLineNoSpacesStringsEscaped) {
  // The keys come out in the order given here, not sorted. Of the control characters \x1f is
  // escaped while \x7f passes unchanged, and the stray \xff becomes U+FFFD, the bytes EF BF BD.
  const Json json = {{"text", std::string("say \"hi\" \\ a\nb\x1f\x7f caf\xc3\xa9")},
                     {"bad", std::string("a\xff")},
                     {"list", {1, nullptr, true}},
                     {"numbers", {JsonNumberText("1.0"), JsonNumberText("-0.04"), 0.1, 96.77393}}};
  EXPECT_EQ(
      JsonLine(json),
      "{\"text\":\"say \\\"hi\\\" \\\\ a\\nb\\u001f\x7f caf\xc3\xa9\",\"bad\":\"a\xef\xbf\xbd\","
      "\"list\":[1,null,true],\"numbers\":[1.0,-0.04,0.1,96.77393]}\n");
}

// A float's JSON text is FloatText's, the shortest that reads back as the same float, over every
// kind of float (the bits at random: tiny, huge, whole, negative zero, NaN).
TEST(JsonText, NumbersAreWrittenAsFloatTextWritesThem) {
  // JSON has no notation for NaN or the infinities, so they become null.
  EXPECT_EQ(JsonLine(JsonNumber(std::numeric_limits<float>::quiet_NaN())), "null\n");
  EXPECT_EQ(JsonLine(JsonNumber(-std::numeric_limits<float>::infinity())), "null\n");
  // A fixed start makes the sequence the same on every run, and the bits printed on failure
  // identify the float. The multiplication below relies on unsigned arithmetic wrapping at 32
  // bits.
  std::uint32_t bits = 12345;
  for (int k = 0; k < 200000; ++k) {
    bits = bits * 1664525u + 1013904223u;
    float value;
    // Copies the bits, since reading them through a float pointer would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    const std::string expected = std::isfinite(value) ? FloatText(value) + "\n" : "null\n";
    ASSERT_EQ(JsonLine(JsonNumber(value)), expected) << bits;
  }
  // Random bits seldom hit zero, whole numbers or short decimals, so these are tried by name.
  for (float value : {0.0f, -0.0f, 40.0f, 0.1f, 96.77393f, 3e7f, 1e-4f, 1234567.5f}) {
    EXPECT_EQ(JsonLine(JsonNumber(value)), FloatText(value) + "\n");
  }
}

TEST(HexText, GivesTheLowDigitsUpperCase) {
  EXPECT_EQ(HexText(0x0000E0, 6), "0000E0");
  EXPECT_EQ(HexText(0xFFFFFF, 6), "FFFFFF");
  // Digits above the width are cut off from the left, so 0xABCDEF12 at 4 keeps EF12; a shorter
  // number is filled with zeros, as 0x1F gives 001F.
  EXPECT_EQ(HexText(0xABCDEF12, 4), "EF12");
  EXPECT_EQ(HexText(0x1F, 4), "001F");
  EXPECT_EQ(HexText(0xDEADBEEF, 8), "DEADBEEF");
}

}  // namespace
}  // namespace kestrova::cli
