#include "serial/serial_mouse.h"

#include <utility>

namespace kestrova {
namespace {

constexpr std::uint8_t kLastControlByte = 31;
constexpr std::uint8_t kMiddleUp = 0;
constexpr std::uint8_t kMiddleDown = 32;
constexpr std::uint8_t kFirstPacketByte = 64;  // bit 6 marks a packet's first byte

// The low eight bits of `value` as a signed byte.
std::int32_t SignedByte(std::uint32_t value) {
  const std::int32_t low = static_cast<std::int32_t>(value & 0xFF);
  return low >= 128 ? low - 256 : low;
}

}  // namespace

SerialMouse::SerialMouse(ByteSource& source, MillisecondClock& clock, IntervalTimer& timer)
    : source_(source), clock_(clock), timer_(timer) {
  UpdateTimer();
}

SerialMouse::~SerialMouse() {
  timer_.Stop();
}

void SerialMouse::Tick() {
  Scan();
  if (on_scan_) on_scan_();
}

void SerialMouse::Scan() {
  // One remembered state serves the whole scan: a change is reported with every packet after it.
  const std::int32_t buttons_at_scan_start = button_state_;
  const std::uint32_t scan_start = clock_.TickCount();
  for (;;) {
    if (packet_) {
      if (!ContinuePacket(scan_start, buttons_at_scan_start)) return;
      continue;
    }
    // Bytes that keep coming (noise, a flood through a pseudo-terminal) must not hold the window.
    if (clock_.TickCount() - scan_start > kPacketWaitMs) return;
    const int byte = source_.ReadByte();
    if (byte < 0) return;
    TakeByte(static_cast<std::uint8_t>(byte));
  }
}

void SerialMouse::TakeByte(std::uint8_t byte) {
  if (byte >= kFirstPacketByte) {
    packet_ = Packet{byte, std::nullopt, clock_.TickCount()};
    return;
  }
  if (byte == kMiddleUp) button_state_ &= ~kMiddleButton;
  if (byte == kMiddleDown) button_state_ |= kMiddleButton;
  // The handler may run a whole recording, with nested scans, before it returns.
  if (byte >= 1 && byte <= kLastControlByte && on_key_press) on_key_press(byte);
  // Bytes 33 to 63 mean nothing.
}

bool SerialMouse::ContinuePacket(std::uint32_t scan_start, std::int32_t buttons_at_scan_start) {
  for (;;) {
    const int byte = source_.ReadByte();
    if (byte >= 0) {
      if (!packet_->second) {
        packet_->second = static_cast<std::uint8_t>(byte);
        continue;
      }
      const Packet packet = *std::exchange(packet_, std::nullopt);
      FinishPacket(packet, static_cast<std::uint8_t>(byte), buttons_at_scan_start);
      return true;
    }
    const std::uint32_t now = clock_.TickCount();
    if (now - packet_->start_tick > kPacketWaitMs) {
      packet_.reset();  // a broken packet: its first byte's buttons are not taken either
      return true;
    }
    if (now - scan_start > kPacketWaitMs) return false;
  }
}

void SerialMouse::FinishPacket(const Packet& packet, std::uint8_t third,
                               std::int32_t buttons_at_scan_start) {
  button_state_ = (button_state_ & kMiddleButton) | ((packet.first & 0x20) ? kLeftButton : 0) |
                  ((packet.first & 0x10) ? kRightButton : 0);
  const std::int32_t dx = SignedByte(((packet.first & 0x03u) << 6) | *packet.second);
  const std::int32_t dy = SignedByte(((packet.first & 0x0Cu) << 4) | third);
  if (button_state_ != buttons_at_scan_start && on_mouse_button) on_mouse_button(button_state_);
  if ((dx != 0 || dy != 0) && on_mouse_move) on_mouse_move(dx, dy);
}

void SerialMouse::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateTimer();
}

void SerialMouse::SetInterval(std::uint32_t interval_ms) {
  if (interval_ms == interval_ms_) return;
  interval_ms_ = interval_ms;
  UpdateTimer();
}

void SerialMouse::SetOnScan(std::function<void()> on_scan) {
  on_scan_ = std::move(on_scan);
  UpdateTimer();
}

void SerialMouse::UpdateTimer() {
  timer_.Stop();
  if (interval_ms_ != 0 && enabled_ && !timer_.Start(interval_ms_)) throw TimerUnavailable();
}

}  // namespace kestrova
