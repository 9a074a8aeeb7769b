#include "text/format.h"

#include <charconv>
#include <cmath>
#include <cstddef>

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

namespace {

struct Conversion {
  bool left = false;
  bool plus = false;
  int width = 0;
  int precision = -1;
  char conversion = 0;
};

void Pad(std::string& out, std::string_view body, const Conversion& conv) {
  std::size_t fill =
      static_cast<std::size_t>(conv.width) > body.size() ? conv.width - body.size() : 0;
  if (!conv.left) out.append(fill, ' ');
  out.append(body);
  if (conv.left) out.append(fill, ' ');
}

void AppendInt(std::string& out, long long value, const Conversion& conv) {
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
  long long units = static_cast<long long>(floor) + (scaled - floor > 0.5 ? 1 : 0);
  if (std::signbit(value)) buf[n++] = '-';
  const long long scale = static_cast<long long>(kScales[precision]);
  n = static_cast<std::size_t>(std::to_chars(buf + n, buf + 400, units / scale).ptr - buf);
  if (precision > 0) {
    buf[n++] = '.';
    units %= scale;
    for (long long digit = scale / 10; digit > 0; digit /= 10) {
      buf[n++] = static_cast<char>('0' + units / digit % 10);
    }
  }
  return true;
}

void AppendFloat(std::string& out, double value, const Conversion& conv, NumberStyle style) {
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

void AppendFormatted(std::string& out, std::string_view format,
                     std::initializer_list<FormatArg> args, NumberStyle style) {
  const FormatArg* next = args.begin();
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t start = i++;
    if (i < format.size() && format[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    Conversion conv;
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
    bool known = conv.conversion == 'd' || conv.conversion == 'i' || conv.conversion == 'f' ||
                 conv.conversion == 's';
    if (!known || next == args.end()) {
      out.append(format.substr(start, i - start));
      continue;
    }
    const FormatArg& arg = *next++;
    switch (conv.conversion) {
      case 'd':
      case 'i':
        AppendInt(out, arg.AsInt(), conv);
        break;
      case 'f':
        AppendFloat(out, arg.AsFloat(), conv, style);
        break;
      default:
        Pad(out, arg.AsText(), conv);
        break;
    }
  }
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

}  // namespace kestrova
