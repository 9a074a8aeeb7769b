// Feeds arbitrary byte streams to the serial remote's decoder. The first byte chooses how they
// arrive: all at once before one scan (checked against a plain reading of the protocol), or
// spread out in time with the scans a timer makes (every scan must end within the packet wait,
// every byte must be read, and only control bytes may raise key events).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "serial/arrived_bytes.h"
#include "serial/serial_mouse.h"

namespace {

using kestrova::SerialMouse;

struct Event {
  char kind;  // 'k' key, 'b' buttons, 'm' move
  int a, b;
  bool operator==(const Event&) const = default;
};

void Collect(SerialMouse& mouse, std::vector<Event>& events) {
  mouse.on_key_press = [&](std::int32_t code) { events.push_back({'k', code, 0}); };
  mouse.on_mouse_button = [&](std::int32_t b) { events.push_back({'b', b, 0}); };
  mouse.on_mouse_move = [&](std::int32_t dx, std::int32_t dy) { events.push_back({'m', dx, dy}); };
}

int Signed(unsigned v) {
  return static_cast<int>(v & 0xFF) - ((v & 0x80) ? 256 : 0);
}

// The protocol read plainly, for bytes that have all arrived before one scan.
std::vector<Event> Expected(std::span<const std::uint8_t> bytes) {
  std::vector<Event> out;
  int buttons = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned b = bytes[i];
    if (b < 64) {
      if (b == 0) buttons &= ~2;
      if (b == 32) buttons |= 2;
      if (b >= 1 && b <= 31) out.push_back({'k', static_cast<int>(b), 0});
      continue;
    }
    if (i + 2 >= bytes.size()) break;  // cut short: nothing
    buttons = (buttons & 2) | ((b & 0x20) ? 4 : 0) | ((b & 0x10) ? 1 : 0);
    const int dx = Signed(((b & 3) << 6) | bytes[i + 1]);
    const int dy = Signed(((b & 0x0C) << 4) | bytes[i + 2]);
    i += 2;
    if (buttons != 0) out.push_back({'b', buttons, 0});  // the scan began with buttons 0
    if (dx != 0 || dy != 0) out.push_back({'m', dx, dy});
  }
  return out;
}

// Bytes that arrive over time: each input pair is (gap, byte). The clock moves in steps of
// 16 ms, as the tick count does on Windows.
constexpr std::uint32_t kTickStepMs = 16;
class TimedLine final : public kestrova::ByteSource, public kestrova::MillisecondClock {
 public:
  std::vector<std::pair<std::uint32_t, std::uint8_t>> arrivals;
  std::size_t next = 0;
  std::uint32_t now = 0;
  int ReadByte() override {
    if (next < arrivals.size() && arrivals[next].first <= now) return arrivals[next++].second;
    now += kTickStepMs;
    return -1;
  }
  std::uint32_t TickCount() override { return now; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  kestrova::NoTimer timer;
  std::vector<Event> events;
  if ((data[0] & 1) == 0) {
    kestrova::ArrivedBytes arrived(bytes);
    SerialMouse mouse(arrived, arrived, timer);
    Collect(mouse, events);
    mouse.Scan();
    if (!arrived.all_read() || events != Expected(bytes)) std::abort();
    return 0;
  }

  TimedLine line;
  std::uint32_t at = 0;
  std::size_t control_bytes = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    at += bytes[i] * 8u;  // up to about two seconds between bytes
    line.arrivals.emplace_back(at, bytes[i + 1]);
    if (bytes[i + 1] >= 1 && bytes[i + 1] <= 31) ++control_bytes;
  }
  SerialMouse mouse(line, line, timer);
  Collect(mouse, events);
  while (line.next < line.arrivals.size() || line.now <= at + kestrova::kPacketWaitMs + 1) {
    const std::uint32_t start = line.now;
    mouse.Scan();
    if (line.now - start > kestrova::kPacketWaitMs + kTickStepMs) std::abort();  // held the window
    // The next timer event; a quiet line is skipped over to its next byte, as when the window
    // was busy elsewhere for a while.
    line.now += 10;
    if (line.next < line.arrivals.size() && line.arrivals[line.next].first > line.now) {
      line.now = line.arrivals[line.next].first;
    }
  }
  std::size_t keys = 0;
  for (const Event& e : events) {
    if (e.kind == 'k' && (e.a < 1 || e.a > 31)) std::abort();
    if (e.kind == 'b' && (e.a < 0 || e.a > 7)) std::abort();
    if (e.kind == 'm' &&
        ((e.a == 0 && e.b == 0) || e.a < -128 || e.a > 127 || e.b < -128 || e.b > 127)) {
      std::abort();
    }
    keys += e.kind == 'k';
  }
  if (keys > control_bytes) std::abort();
  return 0;
}
