#pragma once
// Bytes that have all arrived before the decoder looks: a recorded stream replayed, or a test's
// or fuzzer's input. Time stands still while bytes remain; each look that finds none lets one
// millisecond pass, so a packet cut off at the end waits out its time and is dropped.

#include <cstddef>
#include <cstdint>
#include <span>

#include "serial/serial_mouse.h"

namespace kestrova {

class ArrivedBytes final : public ByteSource, public MillisecondClock {
 public:
  explicit ArrivedBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  int ReadByte() override {
    if (next_ < bytes_.size()) return bytes_[next_++];
    ++now_;
    return -1;
  }
  std::uint32_t TickCount() override { return now_; }

  bool all_read() const { return next_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
  std::uint32_t now_ = 0;
};

// A timer that is never armed: the caller runs the scans itself.
class NoTimer final : public IntervalTimer {
 public:
  void Stop() override {}
  bool Start(std::uint32_t) override { return true; }
};

}  // namespace kestrova
