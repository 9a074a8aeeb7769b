#include "live/live_datagram.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "report/recording_summary.h"

namespace kestrova {
namespace {

// Milliseconds as seconds with three decimals, exactly: "-0.005", "12.340".
void AppendSeconds(std::string& out, std::int32_t ms) {
  const std::int64_t wide = ms;
  const std::int64_t magnitude = wide < 0 ? -wide : wide;
  if (wide < 0) out += '-';
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, magnitude / 1000).ptr;
  out.append(digits, end);
  out += '.';
  const int thousandths = static_cast<int>(magnitude % 1000);
  out += static_cast<char>('0' + thousandths / 100);
  out += static_cast<char>('0' + thousandths / 10 % 10);
  out += static_cast<char>('0' + thousandths % 10);
}

void AppendValue(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  AppendFloatText(out, value);
}

}  // namespace

std::string LiveDatagram(const Sample& sample) {
  std::string text;
  WriteLiveDatagram(sample, text);
  return text;
}

void WriteLiveDatagram(const Sample& sample, std::string& out) {
  out.clear();
  out += "{\"timestamp\":";
  AppendSeconds(out, sample.time);
  out += ",\"speed\":";
  AppendValue(out, sample.speed);
  out += ",\"vertical_g\":";
  AppendValue(out, sample.vertical);
  out += ",\"lateral_g\":";
  AppendValue(out, sample.lateral);
  out += ",\"acceleration_g\":";
  AppendValue(out, sample.acceleration);
  out += '}';
}

}  // namespace kestrova
