/*
 * Writes JSON values as compact text by walking them recursively, leaving strings, whole numbers
 * and literals to nlohmann's own writer. Numbers with a fixed spelling travel as binary values:
 * JsonNumberText wraps the characters and AppendJson copies them out unquoted, so the two must
 * change together.
 */
#include "json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "report/recording_summary.h"

namespace kestrova::cli {
namespace {

void AppendJson(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        // Wrapping the key as a value gives it the same quoting, escaping and UTF-8 replacement as
        // any string.
        AppendJson(out, Json(key));
        out += ':';
        AppendJson(out, item);
      }
      out += '}';
      break;
    }
    case Json::value_t::array: {
      out += '[';
      for (std::size_t k = 0; k < value.size(); ++k) {
        if (k > 0) out += ',';
        AppendJson(out, value[k]);
      }
      out += ']';
      break;
    }
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      if (!std::isfinite(number)) {
        out += "null";
        break;
      }
      // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
      // room.
      char text[32];
      out.append(text, std::to_chars(text, text + sizeof text, number).ptr);
      break;
    }
    case Json::value_t::binary:  // a number's text
      out.append(value.get_binary().begin(), value.get_binary().end());
      break;
    default:  // strings, whole numbers, true, false, null
      out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

Json JsonNumberText(std::string_view text) {
  return Json::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Stored as a double, 0.1f would print as 0.10000000149011612; kept as text it stays 0.1.
Json JsonNumber(float value) {
  if (!std::isfinite(value)) return nullptr;
  return JsonNumberText(FloatText(value));
}

std::string JsonLine(const Json& value) {
  std::string out;
  AppendJson(out, value);
  out += '\n';
  return out;
}

}  // namespace kestrova::cli
