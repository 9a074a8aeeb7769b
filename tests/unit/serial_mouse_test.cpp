// The serial remote's decoder over scripted bytes and a scripted clock: control bytes, the middle
// button, packets and their signs, packets whose bytes come late or never, scans that must end,
// scans nested inside a handler, and its timer.

#include "serial/serial_mouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "serial/arrived_bytes.h"

namespace kestrova {
namespace {

// A line whose bytes arrive at given times. A look that finds no byte lets `idle_ms` pass, and
// every look takes `read_ms`, so that a scan spinning on the port sees time go by.
class ScriptedLine final : public ByteSource, public MillisecondClock, public IntervalTimer {
 public:
  // ReadByte looks no further than the entry at next_, so a byte listed ahead of an earlier one
  // would hold that one back.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> arrivals;  // (time, byte), in time order
  std::uint32_t now = 0;
  // The clock moves only in ReadByte or when a test sets it. With idle_ms and read_ms both 0, a
  // scan waiting for a missing byte would never see its wait run out.
  std::uint32_t idle_ms = 1;
  std::uint32_t read_ms = 0;
  bool timer_available = true;
  std::vector<std::string> timer_calls;

  void Arrive(std::uint32_t at, std::vector<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) arrivals.emplace_back(at, b);
  }
  // The cost of the look is charged before the comparison: with read_ms 1 and now at 0, a byte due
  // at 1 is returned by this call. A byte is handed out once, and an empty look adds idle_ms on
  // top.
  int ReadByte() override {
    now += read_ms;
    // Times compare as the tick count does: across its wrap.
    if (next_ < arrivals.size() && static_cast<std::int32_t>(now - arrivals[next_].first) >= 0) {
      return arrivals[next_++].second;
    }
    now += idle_ms;
    return -1;
  }
  std::uint32_t TickCount() override { return now; }
  void Stop() override { timer_calls.push_back("stop"); }
  bool Start(std::uint32_t ms) override {
    timer_calls.push_back("start " + std::to_string(ms));
    return timer_available;
  }
  std::size_t unread() const { return arrivals.size() - next_; }

 private:
  std::size_t next_ = 0;
};

// All three handlers append to one vector, so a test also checks the order between keys, buttons
// and moves. They hold it by reference, so it must live as long as the handlers can be called.
void Listen(SerialMouse& mouse, std::vector<std::string>& events) {
  mouse.on_key_press = [&](std::int32_t code) { events.push_back("key " + std::to_string(code)); };
  mouse.on_mouse_button = [&](std::int32_t b) { events.push_back("buttons " + std::to_string(b)); };
  mouse.on_mouse_move = [&](std::int32_t dx, std::int32_t dy) {
    events.push_back("move " + std::to_string(dx) + " " + std::to_string(dy));
  };
}

// The order of the members matters: the line is built before the mouse that refers to it and
// destroyed after it, because the mouse stops its timer on destruction. Building a Rig already
// records "stop" and "start 10" in timer_calls.
struct Rig {
  ScriptedLine line;
  SerialMouse mouse{line, line, line};
  std::vector<std::string> events;
  Rig() { Listen(mouse, events); }
};

TEST(SerialMouseDecoder, BytesThatHaveArrivedDecodeInOneScan) {
  using Bytes = std::vector<std::uint8_t>;
  using Events = std::vector<std::string>;
  // In a packet the low two bits of the first byte are the top bits of dx and the next two those
  // of dy; the following bytes give six bits each. So 0x43, 0x3F makes 0xFF, which is -1, and 0x48
  // with a last byte of 0x01 makes 0x81, which is -127. Bit 0x20 is the left button (4) and 0x10
  // the right (1). In the row with two 0x60 packets the second changes nothing, yet "buttons 4" is
  // expected again.
  const struct {
    const char* what;
    Bytes bytes;
    Events events;
    std::int32_t buttons_after;
  } kCases[] = {
      {"start and stop codes", {17, 18}, {"key 17", "key 18"}, 0},
      {"every control byte 1..31", {1, 31}, {"key 1", "key 31"}, 0},
      {"middle button down: state only", {32}, {}, 2},
      {"middle button down and up", {32, 0}, {}, 0},
      {"33..63 mean nothing", {33, 40, 63}, {}, 0},
      {"right one", {0x40, 0x01, 0x00}, {"move 1 0"}, 0},
      {"left one: high bits give the sign", {0x43, 0x3F, 0x00}, {"move -1 0"}, 0},
      {"up 127", {0x48, 0x00, 0x01}, {"move 0 -127"}, 0},
      {"left button", {0x60, 0x00, 0x00}, {"buttons 4"}, 4},
      {"right button", {0x50, 0x00, 0x00}, {"buttons 1"}, 1},
      {"middle reported with the next packet", {32, 0x40, 0x00, 0x00}, {"buttons 2"}, 2},
      {"a change is reported after each packet of the scan",
       {0x60, 0, 0, 0x60, 0, 1},
       {"buttons 4", "buttons 4", "move 0 1"},
       4},
      {"control bytes inside a packet are movement", {0x40, 17, 18}, {"move 17 18"}, 0},
      {"both buttons and full movement", {0xFF, 0x3F, 0x3F}, {"buttons 5", "move -1 -1"}, 5},
      {"a packet cut short raises nothing, takes no buttons", {17, 0x60, 0x05}, {"key 17"}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ArrivedBytes bytes(c.bytes);
    NoTimer timer;
    // A new mouse for each row, so that buttons held at the end of one row do not count as the
    // starting state of the next.
    SerialMouse mouse(bytes, bytes, timer);
    Events events;
    Listen(mouse, events);
    mouse.Scan();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(mouse.button_state(), c.buttons_after);
    // Holds for the packet cut short too: its bytes are consumed although they raise nothing.
    EXPECT_TRUE(bytes.all_read());
  }
}

// Byte 32 sets 2 and 0x60 adds 4, giving 6. The next packet, 0x50, swaps the 4 for 1 but keeps the
// 2, giving 3. The lone 0 then clears the 2 without an event, which leaves 1.
TEST(SerialMouseDecoder, MiddleButtonKeepsThroughPacketsAndOtherButtonsFollowEachPacket) {
  Rig rig;
  rig.line.Arrive(0, {32, 0x60, 0, 0});
  rig.mouse.Scan();
  // Stamped with the current time, so the bytes are due at once and the list stays in time order.
  rig.line.Arrive(rig.line.now, {0x50, 0, 0});
  rig.mouse.Scan();
  rig.line.Arrive(rig.line.now, {0});
  rig.mouse.Scan();
  EXPECT_EQ(rig.events, (std::vector<std::string>{"buttons 6", "buttons 3"}));
  EXPECT_EQ(rig.mouse.button_state(), 1);
}

// The wait runs from the first byte, not from the one before: with bytes at 500 and 1001 the gap
// is just 501 ms, but the packet is dropped. A last byte at exactly 1000 still counts.
TEST(SerialMouseDecoder, PacketBytesMustAllComeWithinTheWaitOfItsFirst) {
  const struct {
    std::uint32_t second_at, third_at;
    std::vector<std::string> events;
  } kCases[] = {
      {15, 25, {"buttons 4", "move 33 34"}},  // 1200 baud: about 8 ms a byte
      {999, 1000, {"buttons 4", "move 33 34"}},
      // Dropped; the late bytes, when they come, are bytes of their own (33..63: nothing).
      {500, 1001, {}},
      {1001, 1002, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.third_at);
    Rig rig;
    rig.line.Arrive(0, {0x60});
    rig.line.Arrive(c.second_at, {0x21});
    rig.line.Arrive(c.third_at, {0x22});
    rig.mouse.Scan();
    // A second scan gives bytes that came after the wait a chance to be decoded by themselves.
    rig.mouse.Scan();
    EXPECT_EQ(rig.events, c.events);
    // Buttons are taken from a whole packet, so a dropped one leaves the state at 0 although its
    // first byte had the left button set.
    EXPECT_EQ(rig.mouse.button_state(), c.events.empty() ? 0 : 4);
  }
}

TEST(SerialMouseDecoder, ByteAfterABrokenPacketIsReadAfresh) {
  Rig rig;
  rig.line.Arrive(0, {0x40, 0x01});
  rig.line.Arrive(1500, {17});
  rig.mouse.Scan();  // waits the packet out: the window is held for no longer than that
  // Each empty look costs 1 ms, so the wait is seen to be over at 1001; one more look is allowed
  // for.
  EXPECT_LE(rig.line.now, 1001u + 1);
  EXPECT_TRUE(rig.events.empty());
  rig.line.now = 1500;
  rig.mouse.Scan();
  // Were the half packet still held, 17 would be taken as its third byte and give a move instead
  // of a key.
  EXPECT_EQ(rig.events, (std::vector<std::string>{"key 17"}));
}

// Each look takes 1 ms and one byte falls due each ms, so the line never runs dry until the end.
// The bytes run from 33 to 63, which mean nothing, so no event may appear.
TEST(SerialMouseDecoder, ScanEndsWithinTheWaitWhileBytesKeepComing) {
  Rig rig;
  rig.line.read_ms = 1;
  rig.line.idle_ms = 0;
  for (std::uint32_t t = 0; t < 5000; ++t)
    rig.line.Arrive(t, {static_cast<std::uint8_t>(33 + t % 31)});
  int scans = 0;
  // The limit of 100 ends the loop should a scan stop taking bytes.
  while (rig.line.unread() > 0 && scans < 100) {
    const std::uint32_t start = rig.line.now;
    rig.mouse.Scan();
    EXPECT_LE(rig.line.now - start, kPacketWaitMs + 2);
    ++scans;
  }
  EXPECT_EQ(rig.line.unread(), 0u);
  // A scan may last 1002 ms at 1 ms a look, so four scans read at most 4008 of the 5000 bytes.
  EXPECT_GE(scans, 5);
  EXPECT_TRUE(rig.events.empty());
}

// The 999 filler bytes use up nearly all of the first scan, so 0x40 is read at about 1000, just as
// that scan must end. The rest comes 500 and 600 ms later, within the packet's own wait, and the
// next scan has to join it to the byte already held.
TEST(SerialMouseDecoder, PacketStillWaitingWhenTheScanEndsIsFinishedByTheNext) {
  Rig rig;
  rig.line.read_ms = 1;
  rig.line.idle_ms = 0;
  for (std::uint32_t t = 0; t < 999; ++t) rig.line.Arrive(t, {33});
  rig.line.Arrive(999, {0x40});
  rig.line.Arrive(1500, {0x02});
  rig.line.Arrive(1600, {0x03});
  rig.mouse.Scan();
  EXPECT_LE(rig.line.now, kPacketWaitMs + 2);
  EXPECT_TRUE(rig.events.empty());
  rig.line.now += 10;  // the next timer event
  rig.mouse.Scan();
  EXPECT_EQ(rig.events, (std::vector<std::string>{"move 2 3"}));
  EXPECT_EQ(rig.line.unread(), 0u);
}

// Unsigned subtraction gives 0x20 - 0xFFFFFFF0 = 48. Comparing against a deadline would fail here:
// 0xFFFFFFF0 + 1000 wraps to 0x3D8, which the clock would seem to have passed at the start.
TEST(SerialMouseDecoder, WaitIsMeasuredAcrossTheWrapOfTheTickCount) {
  Rig rig;
  rig.line.now = 0xFFFFFFF0u;
  rig.line.Arrive(0xFFFFFFF0u, {0x40});
  rig.line.Arrive(0xFFFFFFF8u, {0x01});
  rig.line.Arrive(0x20u, {0x00});  // 48 ms after the first
  rig.mouse.Scan();
  EXPECT_EQ(rig.events, (std::vector<std::string>{"move 1 0"}));
}

// A start code's handler runs a whole recording whose message pumps run further scans, as the
// window's recording loop does: the stop code that comes meanwhile is seen by a nested scan.
TEST(SerialMouseDecoder, NestedScansInsideAHandlerKeepReading) {
  Rig rig;
  rig.line.Arrive(0, {17});
  rig.line.Arrive(100, {0x40, 0x05, 0x00});
  rig.line.Arrive(3000, {18});
  bool recording = false;
  // Replaces the handler Rig installed, so this one records the key itself.
  rig.mouse.on_key_press = [&](std::int32_t code) {
    rig.events.push_back("key " + std::to_string(code));
    if (code == 18) recording = false;
    // The stop code arrives in a nested call of this same handler; it must return here and not
    // start a second loop.
    if (code != 17 || recording) return;
    recording = true;
    // The stop code is due at 3000 and each pump adds at least 10 ms, so about 300 pumps suffice;
    // the limit turns a lost stop code into a failed test instead of an endless loop.
    for (int pump = 0; recording && pump < 1000; ++pump) {
      rig.line.now += 10;
      rig.mouse.Tick();
    }
    rig.events.push_back(recording ? "still recording" : "recording ended");
  };
  rig.mouse.Tick();
  EXPECT_EQ(rig.events,
            (std::vector<std::string>{"key 17", "move 5 0", "key 18", "recording ended"}));
  EXPECT_EQ(rig.line.unread(), 0u);
}

TEST(SerialMouseDecoder, TickScansThenRaisesOnScan) {
  Rig rig;
  rig.line.Arrive(0, {17});
  rig.mouse.SetOnScan([&] { rig.events.push_back("scan"); });
  rig.mouse.Tick();
  // No byte is left for this tick, yet on-scan is raised again.
  rig.mouse.Tick();
  EXPECT_EQ(rig.events, (std::vector<std::string>{"key 17", "scan", "scan"}));
}

TEST(SerialMouseTimer, SettersRearmOnlyOnChange) {
  Rig rig;
  using Calls = std::vector<std::string>;
  EXPECT_EQ(rig.line.timer_calls, (Calls{"stop", "start 10"}));
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(SerialMouse&);
    Calls calls;
  } kSteps[] = {
      {"disable", [](SerialMouse& m) { m.SetEnabled(false); }, {"stop"}},
      {"disable again", [](SerialMouse& m) { m.SetEnabled(false); }, {}},
      {"interval while disabled", [](SerialMouse& m) { m.SetInterval(25); }, {"stop"}},
      {"enable", [](SerialMouse& m) { m.SetEnabled(true); }, {"stop", "start 25"}},
      {"same interval", [](SerialMouse& m) { m.SetInterval(25); }, {}},
      {"on-scan always", [](SerialMouse& m) { m.SetOnScan(nullptr); }, {"stop", "start 25"}},
      {"interval 0 stops", [](SerialMouse& m) { m.SetInterval(0); }, {"stop"}},
  };
  // The steps share one mouse and build on each other: the 25 set while disabled is what "enable"
  // later starts with. A rearm stops the timer first and starts it again only when enabled with a
  // nonzero interval.
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.what);
    rig.line.timer_calls.clear();
    step.change(rig.mouse);
    EXPECT_EQ(rig.line.timer_calls, step.calls);
  }
}

TEST(SerialMouseTimer, NoTimerToArmIsAnErrorWithItsMessage) {
  ScriptedLine line;
  line.timer_available = false;
  try {
    SerialMouse mouse(line, line, line);
    // Reached only if the constructor returns without throwing.
    FAIL() << "no error";
  } catch (const TimerUnavailable& e) {
    EXPECT_STREQ(e.what(), "Not enough timers available");
  }
  line.timer_available = true;
  {
    // The inner scope makes the destructor run before the last check, and the calls are cleared
    // just before it so that its "stop" stands alone.
    SerialMouse mouse(line, line, line);
    line.timer_available = false;
    EXPECT_THROW(mouse.SetInterval(50), TimerUnavailable);
    line.timer_calls.clear();
  }
  EXPECT_EQ(line.timer_calls, (std::vector<std::string>{"stop"}));  // destruction stops it
}

}  // namespace
}  // namespace kestrova
