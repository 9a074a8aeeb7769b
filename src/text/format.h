#pragma once
// One formatter for every text the program builds from a printf-style format. It gives the same
// text on every C runtime: numbers go through std::to_chars, never through the platform printf.
//
// Supported conversions: %d (and %i), %f, %s and %%, each with an optional '-' flag, a width and a
// precision. A width pads with blanks on the left (on the right with '-'); %f without a precision
// prints two decimals (the program's convention, not C's six).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

class FormatArg {
 public:
  enum class Kind { kInt, kFloat, kText };
  FormatArg(int v) : kind_(Kind::kInt), int_(v) {}
  FormatArg(long v) : kind_(Kind::kInt), int_(v) {}
  FormatArg(long long v) : kind_(Kind::kInt), int_(v) {}
  FormatArg(unsigned v) : kind_(Kind::kInt), int_(v) {}
  FormatArg(double v) : kind_(Kind::kFloat), float_(v) {}
  FormatArg(float v) : kind_(Kind::kFloat), float_(v) {}
  FormatArg(std::string_view v) : kind_(Kind::kText), text_(v) {}
  FormatArg(const char* v) : kind_(Kind::kText), text_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::kText), text_(v) {}

  Kind kind() const { return kind_; }
  long long AsInt() const;
  double AsFloat() const;
  std::string_view AsText() const { return text_; }

 private:
  Kind kind_;
  long long int_ = 0;
  double float_ = 0;
  std::string_view text_;
};

// The decimal separator that texts use; '.' unless another is given (the user's locale's, say).
struct NumberStyle {
  char decimal_point = '.';
};

// Formats `format` with `args`. A conversion with no argument left, or of an unknown kind, is
// copied as it stands, so a mistake shows in the text instead of reading past the arguments.
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args,
                       NumberStyle style = {});

// Appends to `out` instead of returning a new string (for hot paths that reuse a buffer).
void AppendFormatted(std::string& out, std::string_view format,
                     std::initializer_list<FormatArg> args, NumberStyle style = {});

// A format read once, for a text made over and over (a line per sample of a listing): Append
// gives exactly what AppendFormatted gives for the same format and arguments.
class ParsedFormat {
 public:
  explicit ParsedFormat(std::string_view format);
  ~ParsedFormat();
  ParsedFormat(const ParsedFormat&) = delete;  // its pieces point into its own copy of the format
  ParsedFormat& operator=(const ParsedFormat&) = delete;

  void Append(std::string& out, std::initializer_list<FormatArg> args,
              NumberStyle style = {}) const;

  struct Piece;

 private:
  std::string format_;
  std::vector<Piece> pieces_;
};

// The low `digits` hexadecimal digits of `value`, upper case, without a prefix: HexText(0xE0, 6)
// is "0000E0".
std::string HexText(std::uint32_t value, int digits);

// The pieces of `text` between the `separator`s: "a,,b" is "a", "", "b"; "" is one empty piece.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

// At most `longest` characters of outside input, for a message that quotes it: bytes outside
// printable ASCII read as '?', and a cut is marked with "...". A message never carries a file's
// raw bytes, nor a line as long as the file.
std::string PrintableExcerpt(std::string_view input, std::size_t longest = 24);

}  // namespace kestrova
