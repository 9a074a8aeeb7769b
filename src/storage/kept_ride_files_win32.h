#pragma once
// The kept rides' files on Win32: the folder under the user's local application data, journals
// opened for one program alone, and kept rides written whole before they replace anything.

#include <filesystem>
#include <memory>
#include <string>

#include "storage/kept_ride_folder_files.h"
#include "storage/kept_rides.h"
#include "win32/win32_api.h"

namespace kestrova {

// <local application data>\Kestrova\Kept rides (FOLDERID_LocalAppData); empty when the system
// names no such folder.
std::filesystem::path KeptRidesFolder();

class KeptRidePlatformWin32 final : public KeptRideFolderFiles {
 public:
  RideDateTime Now() override;
  std::unique_ptr<JournalFile> CreateJournal(const std::filesystem::path& path,
                                             std::string& error) override;
  std::optional<JournalReading> ReadLeftJournal(const std::filesystem::path& path,
                                                SampleStore& store) override;
  std::string WriteKeptRide(const std::filesystem::path& path, const SampleStore& store) override;
  void RemoveLeftTemporary(const std::filesystem::path& path) override;
};

}  // namespace kestrova
