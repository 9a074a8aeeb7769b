#pragma once
// kestrova-cli's JSON output, built as nlohmann/json values: every JSON output is one line with
// no spaces between its tokens, keys in the order they were set, and a newline at the end.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kestrova::cli {

using Json = nlohmann::ordered_json;

// A number that JsonLine writes exactly as `text`, which must be a JSON number ("1.25", "-3",
// "1e+30"). It is held as nlohmann's binary value, which JsonLine writes as its bytes: a value
// that holds one is for JsonLine only.
Json JsonNumberText(std::string_view text);
// A float written as FloatText writes it, the shortest text that reads back as the same float;
// null for NaN and the infinities, which JSON has not.
Json JsonNumber(float value);

// `value` as kestrova-cli prints it: one line, then "\n". A double is written as the shortest
// text that reads back as the same double (nlohmann's own writer is not always the shortest);
// bytes that are no UTF-8 (in a file name) are written as U+FFFD.
std::string JsonLine(const Json& value);

}  // namespace kestrova::cli
