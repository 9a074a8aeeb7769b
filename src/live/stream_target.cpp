/*
 * Reads a typed target into address bytes and a port, or into a message that tells the user what
 * to change. ParseStreamTarget trims the text, splits host from port, checks the port and only
 * then gives the host to the IPv6, localhost or IPv4 reader. The readers answer a bad form with an
 * empty optional or false; the wording of refusals stays in ParseStreamTarget.
 */
#include "live/stream_target.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kestrova {
namespace {

constexpr std::string_view kExample = " (for example 127.0.0.1:9870 or [::1]:9870)";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A decimal number of at most `max_digits` digits, nothing else.
std::optional<unsigned> Decimal(std::string_view text, std::size_t max_digits) {
  // The length cap also keeps the sum below from overflowing: the callers allow three or five
  // digits, at most 99999.
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// Four decimal parts 0 .. 255 separated by dots.
std::optional<std::array<std::uint8_t, 4>> IPv4(std::string_view text) {
  std::array<std::uint8_t, 4> bytes{};
  for (std::size_t part = 0; part < 4; ++part) {
    // The last part takes all that is left, so "1.2.3.4.5" hands "4.5" to Decimal, which refuses
    // the dot.
    const std::size_t dot = part < 3 ? text.find('.') : text.size();
    if (dot == std::string_view::npos) return std::nullopt;
    const auto value = Decimal(text.substr(0, dot), 3);
    if (!value || *value > 255) return std::nullopt;
    bytes[part] = static_cast<std::uint8_t>(*value);
    text.remove_prefix(part < 3 ? dot + 1 : dot);
  }
  return bytes;
}

// Groups of one to four hex digits separated by colons, one "::" standing for as many zero
// groups as are missing, optionally ending in an IPv4 address.
std::optional<std::array<std::uint8_t, 16>> IPv6(std::string_view text) {
  // Groups before "::" go to head, those after it to tail, because the place of the tail is known
  // only once all are counted.
  std::vector<std::uint16_t> head;
  std::vector<std::uint16_t> tail;
  bool gap = false;
  if (text.starts_with("::")) {
    gap = true;
    text.remove_prefix(2);
  } else if (text.starts_with(":")) {
    return std::nullopt;
  }
  while (!text.empty()) {
    std::vector<std::uint16_t>& groups = gap ? tail : head;
    // min turns "not found" into the text's length, so the last group needs no case of its own.
    const std::size_t colon = std::min(text.find(':'), text.size());
    const std::string_view group = text.substr(0, colon);
    if (colon == text.size() && group.find('.') != std::string_view::npos) {
      const auto v4 = IPv4(group);
      if (!v4) return std::nullopt;
      groups.push_back(static_cast<std::uint16_t>((*v4)[0] << 8 | (*v4)[1]));
      groups.push_back(static_cast<std::uint16_t>((*v4)[2] << 8 | (*v4)[3]));
      text = {};
      break;
    }
    // Also stops a third colon: after "::" is removed, the next one leaves an empty group. Four
    // digits at most keep the value within 16 bits.
    if (group.empty() || group.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : group) {
      const int digit = HexValue(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    groups.push_back(static_cast<std::uint16_t>(value));
    text.remove_prefix(colon);
    if (text.starts_with("::")) {
      // With a second "::" nothing would tell how many zero groups each stands for.
      if (gap) return std::nullopt;
      gap = true;
      text.remove_prefix(2);
    } else if (text.starts_with(":")) {
      text.remove_prefix(1);
      if (text.empty()) return std::nullopt;  // a trailing single colon
    }
  }
  const std::size_t groups = head.size() + tail.size();
  // With "::" at most seven groups may be written, so that it stands for at least one; without it
  // there must be exactly eight.
  if (gap ? groups > 7 : groups != 8) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  auto put = [&bytes](std::size_t index, std::uint16_t group) {
    bytes[2 * index] = static_cast<std::uint8_t>(group >> 8);
    bytes[2 * index + 1] = static_cast<std::uint8_t>(group & 0xFF);
  };
  for (std::size_t i = 0; i < head.size(); ++i) put(i, head[i]);
  // The tail is set against the end. For "fe80::1" head fills group 0, the single tail group lands
  // at 8 - 1 + 0 = 7, and groups 1 to 6 stay zero.
  for (std::size_t i = 0; i < tail.size(); ++i) put(8 - tail.size() + i, tail[i]);
  return bytes;
}

bool IsLocalhost(std::string_view host) {
  constexpr std::string_view kLocalhost = "localhost";
  // The form of equal with both ends compares lengths too, so "local" does not match; only the
  // typed side is lowered.
  return std::equal(host.begin(), host.end(), kLocalhost.begin(), kLocalhost.end(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

StreamTargetResult Refused(std::string message) {
  return {.ok = false, .target = {}, .message = std::move(message)};
}

}  // namespace

StreamTargetResult ParseStreamTarget(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) {
    return Refused("No target: type an address and a port" + std::string(kExample) + ".");
  }
  const std::string quoted = "'" + std::string(text) + "'";
  std::string_view host;
  std::string_view port_text;
  bool bracketed = false;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
      return Refused(quoted + ": an IPv6 address in brackets needs its closing ']'.");
    }
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    // Text that ends at the bracket, as "[::1]", is refused here too.
    if (!rest.starts_with(':')) {
      return Refused(quoted + ": a port must follow the address after a colon" +
                     std::string(kExample) + ".");
    }
    port_text = rest.substr(1);
    bracketed = true;
  } else {
    // Splitting at the last colon leaves any others in the host: "::1:9870" gives host "::1",
    // which the check below answers with the hint about brackets.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
      return Refused(quoted + ": a port must follow the address after a colon" +
                     std::string(kExample) + ".");
    }
    host = text.substr(0, colon);
    port_text = text.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) {
      return Refused(quoted + ": write an IPv6 address in brackets, as [::1]:9870.");
    }
  }
  const auto port = Decimal(port_text, 5);
  if (!port || *port == 0 || *port > 65535) {
    return Refused(quoted + ": the port must be a number from 1 to 65535.");
  }
  StreamTarget target;
  target.port = static_cast<std::uint16_t>(*port);
  if (bracketed) {
    const auto v6 = IPv6(host);
    if (!v6) return Refused(quoted + ": no IPv6 address inside the brackets.");
    target.family = StreamTarget::Family::kIPv6;
    target.address = *v6;
  } else if (IsLocalhost(host)) {
    // The family stays at its default, IPv4, here and in the next branch.
    target.address = {127, 0, 0, 1};
  } else if (const auto v4 = IPv4(host)) {
    std::copy(v4->begin(), v4->end(), target.address.begin());
  } else if (!host.empty() &&
             std::all_of(host.begin(), host.end(), [](char c) { return IsDigit(c) || c == '.'; })) {
    return Refused(quoted + ": no IPv4 address; each of its four numbers goes from 0 to 255.");
  } else {
    return Refused(quoted + ": only numeric addresses and localhost are taken, no names.");
  }
  return {.ok = true, .target = target, .message = {}};
}

}  // namespace kestrova
