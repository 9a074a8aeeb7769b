#include "storage/kept_ride_folder_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "storage/atomic_file.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

PathLook LookAt(const fs::file_status& status, const auto& size_of) {
  if (!fs::exists(status)) return {};
  if (!fs::is_regular_file(status)) return {PathKind::kOther, 0};
  std::error_code error;
  const std::uintmax_t size = size_of(error);
  return {PathKind::kFile, error ? 0 : size};
}

}  // namespace

std::string KeptRideFolderFiles::MakeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  return error ? error.message() : std::string();
}

std::vector<FolderEntry> KeptRideFolderFiles::ListFolder(const fs::path& folder) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code status_error;
    const fs::file_status status = it->status(status_error);
    entries.push_back({it->path(), LookAt(status, [&it](std::error_code& size_error) {
                         return it->file_size(size_error);
                       })});
  }
  return entries;
}

PathLook KeptRideFolderFiles::Look(const fs::path& path) {
  std::error_code error;
  return LookAt(fs::status(path, error),
                [&path](std::error_code& size_error) { return fs::file_size(path, size_error); });
}

bool KeptRideFolderFiles::SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

bool KeptRideFolderFiles::RemoveFile(const fs::path& path) {
  std::error_code error;
  return fs::remove(path, error);
}

void KeptRideFolderFiles::Rename(const fs::path& from, const fs::path& to) {
  std::error_code ignored;
  fs::rename(from, to, ignored);
}

SmallFileRead KeptRideFolderFiles::ReadSmallFile(const fs::path& path, std::uintmax_t max_bytes,
                                                 std::string& text) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (!fs::exists(status)) return SmallFileRead::kMissing;
  if (!fs::is_regular_file(status)) return SmallFileRead::kUnreadable;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size > max_bytes) return SmallFileRead::kUnreadable;
  std::ifstream in(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), {});
  return SmallFileRead::kRead;
}

bool KeptRideFolderFiles::WriteWholeFile(const fs::path& path, std::string_view text) {
  return WriteFileAtomically(path, text).ok;
}

}  // namespace kestrova
