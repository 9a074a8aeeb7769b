#pragma once
// The kept rides' folder calls on the file system of the standard library: listing, looks,
// removal, renaming and the index's small file. The platforms derive from it and add the rest.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "storage/kept_rides.h"

namespace kestrova {

class KeptRideFolderFiles : public KeptRidePlatform {
 public:
  std::string MakeFolder(const std::filesystem::path& folder) override;
  std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) override;
  PathLook Look(const std::filesystem::path& path) override;
  bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) override;
  bool RemoveFile(const std::filesystem::path& path) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  SmallFileRead ReadSmallFile(const std::filesystem::path& path, std::uintmax_t max_bytes,
                              std::string& text) override;
  bool WriteWholeFile(const std::filesystem::path& path, std::string_view text) override;
};

}  // namespace kestrova
