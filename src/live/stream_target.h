#pragma once
// Where the live stream goes: `host:port` as the user types it. Only numeric addresses and
// `localhost` are taken, so that no name lookup ever runs (or waits) on the recording's path and
// no name can steer the stream somewhere else: "127.0.0.1:9870", "localhost:9870",
// "[::1]:9870", "[fe80::1]:9000".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

inline constexpr std::string_view kDefaultStreamTarget = "127.0.0.1:9870";  // PlotJuggler's port

struct StreamTarget {
  enum class Family { kIPv4, kIPv6 };
  Family family = Family::kIPv4;
  std::array<std::uint8_t, 16> address{};  // network order; an IPv4 address in the first four
  std::uint16_t port = 0;
  bool operator==(const StreamTarget&) const = default;
};

struct StreamTargetResult {
  bool ok = false;
  StreamTarget target;
  std::string message;  // why the text names no target, for the user; "" when ok
};

StreamTargetResult ParseStreamTarget(std::string_view text);

}  // namespace kestrova
