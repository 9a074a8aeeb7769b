// The live stream on arbitrary input: any text as a target (typed, or read from the registry)
// either names one, with no message and a port from 1, whose address written out again reads
// back as the same target, or is refused with a message; and any sample's bytes make a datagram
// within its room, one JSON object with its five keys in order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "live/live_datagram.h"
#include "live/stream_target.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The target as text again: dotted decimal, or every group of an IPv6 address in hex.
std::string TargetText(const kestrova::StreamTarget& target) {
  std::string text;
  if (target.family == kestrova::StreamTarget::Family::kIPv4) {
    for (int k = 0; k < 4; ++k) text += (k ? "." : "") + std::to_string(target.address[k]);
  } else {
    static constexpr char kHex[] = "0123456789abcdef";
    text = "[";
    for (int group = 0; group < 8; ++group) {
      if (group) text += ':';
      const unsigned value = target.address[2 * group] << 8 | target.address[2 * group + 1];
      for (int shift = 12; shift >= 0; shift -= 4) text += kHex[(value >> shift) & 0xF];
    }
    text += "]";
  }
  return text + ":" + std::to_string(target.port);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kestrova::StreamTargetResult result = kestrova::ParseStreamTarget(text);
  if (result.ok) {
    Check(result.message.empty() && result.target.port != 0);
    const kestrova::StreamTargetResult again =
        kestrova::ParseStreamTarget(TargetText(result.target));
    Check(again.ok && again.target == result.target);
  } else {
    Check(!result.message.empty());
  }

  if (size >= 20) {
    kestrova::Sample sample;
    std::memcpy(&sample.time, data, 4);
    std::memcpy(&sample.vertical, data + 4, 4);
    std::memcpy(&sample.lateral, data + 8, 4);
    std::memcpy(&sample.acceleration, data + 12, 4);
    std::memcpy(&sample.speed, data + 16, 4);
    const std::string datagram = kestrova::LiveDatagram(sample);
    Check(datagram.size() <= kestrova::kLiveDatagramMaxBytes);
    Check(datagram.starts_with("{\"timestamp\":") && datagram.ends_with("}"));
    std::size_t at = 0;
    for (const char* key : {"\"timestamp\":", ",\"speed\":", ",\"vertical_g\":", ",\"lateral_g\":",
                            ",\"acceleration_g\":"}) {
      const std::size_t found = datagram.find(key, at);
      Check(found != std::string::npos);
      at = found + std::strlen(key);
    }
  }
  return 0;
}
