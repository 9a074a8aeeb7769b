/*
 * Encodes the strip in memory, hands the bytes over in one call and turns a failure into message
 * text.
 */
#include "recording/strip_snapshot.h"

#include <vector>

#include "recognition/strip_bmp.h"
#include "text/format.h"
#include "text/kept_names.h"

namespace kestrova {

std::string StripSnapshots::NextName() const {
  return std::string(kSnapshotPrefix) + std::to_string(counter_) + std::string(kSnapshotExtension);
}

std::optional<std::string> StripSnapshots::Save(const CaptureStrip& strip) {
  const std::vector<std::uint8_t> bytes = EncodeStripBmp(strip);
  if (const auto failure = files_.Write(NextName(), bytes)) {
    return FormatText("Cannot create file \"%s\". %s", {failure->full_path, failure->reason});
  }
  // Reached only after a successful write: a failed clip3.bmp is tried again as clip3.bmp.
  ++counter_;
  return std::nullopt;
}

}  // namespace kestrova
