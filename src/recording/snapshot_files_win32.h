#pragma once
// Snapshot files on Windows: written with the file calls, a failure told with the full path the
// system resolved and its own reason.

#include "recording/strip_snapshot.h"

namespace kestrova {

class SnapshotFilesWin32 final : public SnapshotFiles {
 public:
  std::optional<Failure> Write(const std::string& name,
                               std::span<const std::uint8_t> bytes) override;
};

}  // namespace kestrova
