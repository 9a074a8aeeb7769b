/*
 * Turns strings and floats into JSON tokens; strings go byte by byte, and UTF-8 sequences pass
 * through unchanged.
 */
#include "json_text.h"

#include <cmath>

#include "recording_report.h"
#include "text/format.h"

namespace kestrova::cli {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      out += "\\u" + HexText(byte, 4);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

std::string JsonNumber(float value) {
  return std::isfinite(value) ? FloatText(value) : "null";
}

}  // namespace kestrova::cli
