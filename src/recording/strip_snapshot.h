#pragma once
// Snapshots of the capture strip: clip0.bmp, clip1.bmp, ... in the current directory, numbered
// afresh from 0 in every run of the program (so the first one overwrites an earlier run's
// clip0.bmp). A snapshot that cannot be written keeps its number for the next try.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pixels/capture_strip.h"

namespace kestrova {

// Writes whole files, replacing any file of the name.
class SnapshotFiles {
 public:
  struct Failure {
    std::string full_path;  // the name as the system resolved it
    std::string reason;     // the system's own words
  };
  virtual ~SnapshotFiles() = default;
  virtual std::optional<Failure> Write(const std::string& name,
                                       std::span<const std::uint8_t> bytes) = 0;
};

class StripSnapshots {
 public:
  explicit StripSnapshots(SnapshotFiles& files) : files_(files) {}

  // Saves `strip` as a 640 x 10, 24-bit BMP under NextName(). On failure returns the message
  // "Cannot create file "<full path>". <reason>" and the number stays.
  std::optional<std::string> Save(const CaptureStrip& strip);

  std::string NextName() const;
  std::int32_t counter() const { return counter_; }

 private:
  SnapshotFiles& files_;
  std::int32_t counter_ = 0;
};

}  // namespace kestrova
