#include "text/format.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kestrova {

long long FormatArg::AsInt() const {
  if (kind_ == Kind::kInt) return int_;
  if (kind_ == Kind::kFloat) {
    // Out-of-range and NaN values would be undefined to convert; they print as 0.
    if (!(float_ > -9.2e18 && float_ < 9.2e18)) return 0;
    return static_cast<long long>(float_);
  }
  return 0;
}

double FormatArg::AsFloat() const {
  if (kind_ == Kind::kFloat) return float_;
  if (kind_ == Kind::kInt) return static_cast<double>(int_);
  return 0;
}

// One conversion of a format: flags, width, precision and kind.
struct FormatConversion {
  bool left = false;
  bool plus = false;
  int width = 0;
  int precision = -1;
  char conversion = 0;
};

namespace {

void Pad(std::string& out, std::string_view body, const FormatConversion& conv) {
  std::size_t fill =
      static_cast<std::size_t>(conv.width) > body.size() ? conv.width - body.size() : 0;
  if (fill == 0) {
    out.append(body);
  } else if (!conv.left) {
    out.append(fill, ' ').append(body);
  } else {
    out.append(body).append(fill, ' ');
  }
}

void AppendInt(std::string& out, long long value, const FormatConversion& conv) {
  char buf[32];
  std::size_t n = 0;
  if (conv.plus && value >= 0) buf[n++] = '+';
  auto result = std::to_chars(buf + n, buf + sizeof buf, value);
  Pad(out, std::string_view(buf, static_cast<std::size_t>(result.ptr - buf)), conv);
}

// Fixed notation with 0 .. 3 decimals by integer arithmetic, for values that scale below 10^9
// (where a double is exact to far better than a millionth): the listing of a million samples
// prints four million such numbers. False for others and for a value within a millionth of a
// rounding tie, where only the exact algorithm knows which way it goes.
bool FixedBySmallScale(char* buf, std::size_t& n, double value, int precision) {
  static constexpr double kScales[] = {1, 10, 100, 1000};
  if (precision > 3) return false;
  const double scaled = std::fabs(value) * kScales[precision];
  if (!(scaled < 1e9)) return false;
  const double floor = std::floor(scaled);
  if (std::fabs(scaled - floor - 0.5) < 1e-6) return false;
  // Below 10^9 + 1, so 32 bits hold it and the divisions by ten are multiplications.
  std::uint32_t units = static_cast<std::uint32_t>(floor) + (scaled - floor > 0.5 ? 1 : 0);
  if (std::signbit(value)) buf[n++] = '-';
  char decimals[3];
  for (int k = precision - 1; k >= 0; --k) {
    decimals[k] = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  n = static_cast<std::size_t>(std::to_chars(buf + n, buf + 400, units).ptr - buf);
  if (precision > 0) {
    buf[n++] = '.';
    for (int k = 0; k < precision; ++k) buf[n++] = decimals[k];
  }
  return true;
}

void AppendFloat(std::string& out, double value, const FormatConversion& conv, NumberStyle style) {
  int precision = conv.precision < 0 ? 2 : conv.precision;
  if (precision > 60) precision = 60;
  // Large enough for any double in fixed notation (309 integer digits) plus the decimals.
  char buf[400];
  std::size_t n = 0;
  if (std::isnan(value)) {
    const char* text = std::signbit(value) ? "-nan" : "nan";
    Pad(out, text, conv);
    return;
  }
  if (std::isinf(value)) {
    Pad(out, value < 0 ? "-inf" : (conv.plus ? "+inf" : "inf"), conv);
    return;
  }
  if (conv.plus && !std::signbit(value)) buf[n++] = '+';
  std::size_t len = n;
  if (!FixedBySmallScale(buf, len, value, precision)) {
    auto result =
        std::to_chars(buf + n, buf + sizeof buf, value, std::chars_format::fixed, precision);
    len = static_cast<std::size_t>(result.ptr - buf);
  }
  if (style.decimal_point != '.') {
    for (std::size_t i = 0; i < len; ++i) {
      if (buf[i] == '.') buf[i] = style.decimal_point;
    }
  }
  Pad(out, std::string_view(buf, len), conv);
}

}  // namespace

// Literal text up to the next conversion that takes an argument ("%%" gives '%', a conversion of
// unknown kind stays as its own text), then that conversion, when there is one.
struct ParsedFormat::Piece {
  std::string_view literal;
  std::string_view source;  // the conversion as written, "" for none
  FormatConversion conv;
};

namespace {

using Piece = ParsedFormat::Piece;

// Reads the piece that starts at format[i]; returns the index after it (> i while i < size).
std::size_t NextPiece(std::string_view format, std::size_t i, Piece& piece) {
  const std::size_t begin = i;
  piece = Piece{};
  while (i < format.size()) {
    const std::size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) break;
    i = percent + 1;
    if (i < format.size() && format[i] == '%') {
      piece.literal = format.substr(begin, i - begin);
      return i + 1;
    }
    FormatConversion conv;
    for (; i < format.size() && (format[i] == '-' || format[i] == '+'); ++i) {
      (format[i] == '-' ? conv.left : conv.plus) = true;
    }
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
      if (conv.width < 1000) conv.width = conv.width * 10 + (format[i] - '0');
    }
    if (i < format.size() && format[i] == '.') {
      conv.precision = 0;
      for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
        if (conv.precision < 1000) conv.precision = conv.precision * 10 + (format[i] - '0');
      }
    }
    if (i < format.size()) conv.conversion = format[i++];
    const bool known = conv.conversion == 'd' || conv.conversion == 'i' || conv.conversion == 'f' ||
                       conv.conversion == 's';
    if (!known) continue;  // its text stays part of the literal
    piece.literal = format.substr(begin, percent - begin);
    piece.source = format.substr(percent, i - percent);
    piece.conv = conv;
    return i;
  }
  piece.literal = format.substr(begin);
  return format.size();
}

// Appends the piece, taking its conversion's argument from `next` (the conversion's own text when
// no argument is left).
void AppendPiece(std::string& out, const Piece& piece, const FormatArg*& next, const FormatArg* end,
                 NumberStyle style) {
  out.append(piece.literal);
  if (piece.source.empty()) return;
  if (next == end) {
    out.append(piece.source);
    return;
  }
  const FormatArg& arg = *next++;
  switch (piece.conv.conversion) {
    case 'd':
    case 'i':
      AppendInt(out, arg.AsInt(), piece.conv);
      break;
    case 'f':
      AppendFloat(out, arg.AsFloat(), piece.conv, style);
      break;
    default:
      Pad(out, arg.AsText(), piece.conv);
      break;
  }
}

}  // namespace

void AppendFormatted(std::string& out, std::string_view format,
                     std::initializer_list<FormatArg> args, NumberStyle style) {
  const FormatArg* next = args.begin();
  Piece piece;
  for (std::size_t i = 0; i < format.size();) {
    i = NextPiece(format, i, piece);
    AppendPiece(out, piece, next, args.end(), style);
  }
}

ParsedFormat::ParsedFormat(std::string_view format) : format_(format) {
  Piece piece;
  for (std::size_t i = 0; i < format_.size();) {
    i = NextPiece(format_, i, piece);
    pieces_.push_back(piece);
  }
}

ParsedFormat::~ParsedFormat() = default;

void ParsedFormat::Append(std::string& out, std::initializer_list<FormatArg> args,
                          NumberStyle style) const {
  const FormatArg* next = args.begin();
  for (const Piece& piece : pieces_) AppendPiece(out, piece, next, args.end(), style);
}

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args,
                       NumberStyle style) {
  std::string out;
  AppendFormatted(out, format, args, style);
  return out;
}

std::string HexText(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(static_cast<std::size_t>(digits), '0');
  for (int k = digits - 1; k >= 0 && k >= digits - 8; --k, value >>= 4) {
    out[static_cast<std::size_t>(k)] = kDigits[value & 0xF];
  }
  return out;
}

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

std::string PrintableExcerpt(std::string_view input, std::size_t longest) {
  constexpr std::string_view kCut = "...";
  const bool cut = input.size() > longest;
  if (cut) input = input.substr(0, longest > kCut.size() ? longest - kCut.size() : 0);
  std::string out;
  for (const char c : input) out += c >= ' ' && c <= '~' ? c : '?';
  if (cut) out += kCut;
  return out;
}

}  // namespace kestrova
