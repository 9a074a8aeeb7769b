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

struct Spec {
  bool left = false;
  bool plus = false;
  int width = 0;
  int precision = -1;
  char conversion = 0;
};

void Pad(std::string& out, std::string_view body, const Spec& spec) {
  std::size_t fill =
      static_cast<std::size_t>(spec.width) > body.size() ? spec.width - body.size() : 0;
  if (!spec.left) out.append(fill, ' ');
  out.append(body);
  if (spec.left) out.append(fill, ' ');
}

void AppendInt(std::string& out, long long value, const Spec& spec) {
  char buf[32];
  std::size_t n = 0;
  if (spec.plus && value >= 0) buf[n++] = '+';
  auto result = std::to_chars(buf + n, buf + sizeof buf, value);
  Pad(out, std::string_view(buf, static_cast<std::size_t>(result.ptr - buf)), spec);
}

void AppendFloat(std::string& out, double value, const Spec& spec, NumberStyle style) {
  int precision = spec.precision < 0 ? 2 : spec.precision;
  if (precision > 60) precision = 60;
  // Large enough for any double in fixed notation (309 integer digits) plus the decimals.
  char buf[400];
  std::size_t n = 0;
  if (std::isnan(value)) {
    const char* text = std::signbit(value) ? "-nan" : "nan";
    Pad(out, text, spec);
    return;
  }
  if (std::isinf(value)) {
    Pad(out, value < 0 ? "-inf" : (spec.plus ? "+inf" : "inf"), spec);
    return;
  }
  if (spec.plus && !std::signbit(value)) buf[n++] = '+';
  auto result =
      std::to_chars(buf + n, buf + sizeof buf, value, std::chars_format::fixed, precision);
  std::size_t len = static_cast<std::size_t>(result.ptr - buf);
  if (style.decimal_point != '.') {
    for (std::size_t i = 0; i < len; ++i) {
      if (buf[i] == '.') buf[i] = style.decimal_point;
    }
  }
  Pad(out, std::string_view(buf, len), spec);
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
    Spec spec;
    for (; i < format.size() && (format[i] == '-' || format[i] == '+'); ++i) {
      (format[i] == '-' ? spec.left : spec.plus) = true;
    }
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
      if (spec.width < 1000) spec.width = spec.width * 10 + (format[i] - '0');
    }
    if (i < format.size() && format[i] == '.') {
      spec.precision = 0;
      for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
        if (spec.precision < 1000) spec.precision = spec.precision * 10 + (format[i] - '0');
      }
    }
    if (i < format.size()) spec.conversion = format[i++];
    bool known = spec.conversion == 'd' || spec.conversion == 'i' || spec.conversion == 'f' ||
                 spec.conversion == 's';
    if (!known || next == args.end()) {
      out.append(format.substr(start, i - start));
      continue;
    }
    const FormatArg& arg = *next++;
    switch (spec.conversion) {
      case 'd':
      case 'i':
        AppendInt(out, arg.AsInt(), spec);
        break;
      case 'f':
        AppendFloat(out, arg.AsFloat(), spec, style);
        break;
      default:
        Pad(out, arg.AsText(), spec);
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

}  // namespace kestrova
