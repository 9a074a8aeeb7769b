#pragma once
// The pieces of kestrova-cli's JSON output.

#include <string>
#include <string_view>

namespace kestrova::cli {

// `text` as a JSON string, quotes included: '"' and '\' escaped, control characters as \u00XX.
std::string JsonString(std::string_view text);
// The shortest text that reads back as the same float, or null (JSON has no NaN or infinity).
std::string JsonNumber(float value);

}  // namespace kestrova::cli
