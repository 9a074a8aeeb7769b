/*
 * Writes a sample as one JSON object by appending key text and formatted values to a string.
 */
#include "live/live_datagram.h"

#include <cmath>

#include "report/recording_summary.h"
#include "report/ride_report_text.h"

namespace kestrova {
namespace {

void AppendValue(std::string& out, float value) {
  // Checked before formatting, because a bare nan or inf would make a strict JSON parser reject
  // the whole object.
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
  // Without this the previous sample's object would stay in front of the new one.
  out.clear();
  out += "{\"timestamp\":";
  out += SecondsText(sample.time);  // exact: the report's seconds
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
