#pragma once
// The serial remote's decoder: the serial-mouse protocol (three-byte packets whose first byte has
// bit 6 set, 1200 baud, 7 data bits), its middle-button extension (a byte 32 when the middle
// button goes down, 0 when it goes up) and single control bytes 1 to 31. A timer calls Tick; each
// Tick reads what has arrived and raises the events.
//
// Waiting: a packet's second and third bytes must both come within kPacketWaitMs of its first; a
// packet whose bytes do not come raises nothing and changes nothing. A scan never runs longer
// than kPacketWaitMs: what is left is read by the next one, and a packet still waiting for its
// bytes goes on waiting there.
//
// Event handlers may pump messages, so that further Ticks run nested inside them (a recording
// started by a control byte runs inside its handler): a nested scan goes on reading, and the
// interrupted one carries on when its handler returns.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kestrova {

// The port the decoder reads: the next received byte (0..255), or -1 when none has arrived. It
// never waits.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int ReadByte() = 0;
};

// The system's millisecond tick count, wrapping at 2^32.
class MillisecondClock {
 public:
  virtual ~MillisecondClock() = default;
  virtual std::uint32_t TickCount() = 0;
};

// A periodic timer that calls SerialMouse::Tick.
class IntervalTimer {
 public:
  virtual ~IntervalTimer() = default;
  virtual void Stop() = 0;
  // False when the system has no timer to give.
  [[nodiscard]] virtual bool Start(std::uint32_t interval_ms) = 0;
};

// Raised when the timer cannot be armed.
class TimerUnavailable : public std::runtime_error {
 public:
  TimerUnavailable() : std::runtime_error("Not enough timers available") {}
};

// Button bits of SerialMouse::button_state().
inline constexpr std::int32_t kLeftButton = 4;
inline constexpr std::int32_t kMiddleButton = 2;
inline constexpr std::int32_t kRightButton = 1;

inline constexpr std::uint32_t kPacketWaitMs = 1000;
inline constexpr std::uint32_t kDefaultScanIntervalMs = 10;

class SerialMouse {
 public:
  std::function<void(std::int32_t code)> on_key_press;        // a control byte 1..31
  std::function<void(std::int32_t buttons)> on_mouse_button;  // the button state changed
  std::function<void(std::int32_t dx, std::int32_t dy)> on_mouse_move;

  // Arms the timer (kDefaultScanIntervalMs); throws TimerUnavailable when it cannot.
  SerialMouse(ByteSource& source, MillisecondClock& clock, IntervalTimer& timer);
  ~SerialMouse();
  SerialMouse(const SerialMouse&) = delete;
  SerialMouse& operator=(const SerialMouse&) = delete;

  // The timer's event: Scan, then on_scan.
  void Tick();
  // Reads and decodes whatever has arrived.
  void Scan();

  // Each setter re-arms the timer when the value changes (on_scan: always); false or 0 stops it.
  // They throw TimerUnavailable when the timer cannot be armed.
  void SetEnabled(bool enabled);
  void SetInterval(std::uint32_t interval_ms);
  void SetOnScan(std::function<void()> on_scan);

  bool enabled() const { return enabled_; }
  std::uint32_t interval() const { return interval_ms_; }
  std::int32_t button_state() const { return button_state_; }

 private:
  struct Packet {
    std::uint8_t first = 0;
    std::optional<std::uint8_t> second;
    std::uint32_t start_tick = 0;
  };
  void UpdateTimer();
  // Handles one byte outside a packet.
  void TakeByte(std::uint8_t byte);
  // Waits for the rest of the packet in hand, until it is complete or dropped (true) or the scan
  // that began at `scan_start` has run out of time (false).
  bool ContinuePacket(std::uint32_t scan_start, std::int32_t buttons_at_scan_start);
  void FinishPacket(const Packet& packet, std::uint8_t third, std::int32_t buttons_at_scan_start);

  ByteSource& source_;
  MillisecondClock& clock_;
  IntervalTimer& timer_;
  std::function<void()> on_scan_;
  bool enabled_ = true;
  std::uint32_t interval_ms_ = kDefaultScanIntervalMs;
  std::int32_t button_state_ = 0;
  std::optional<Packet> packet_;  // a packet whose bytes have not all come yet
};

}  // namespace kestrova
