#pragma once
// Doubles of the kept rides' system side: journals that are plain files of the test's folder
// (one may stand for the disk filling up after so many bytes), journals that another program
// holds, kept rides written as the recording file's image, and a clock the test sets.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "storage/kept_ride_folder_files.h"
#include "storage/kept_rides.h"
#include "storage/recording_file.h"

namespace kestrova::testing {

inline constexpr char kDiskFull[] = "There is not enough space on the disk.";

class FileJournal final : public JournalFile {
 public:
  FileJournal(const std::filesystem::path& path, std::uint64_t room)
      : path_(path), out_(path, std::ios::binary), room_(room) {}
  std::string Append(std::span<const std::uint8_t> bytes) override {
    if (written_ + bytes.size() > room_) return kDiskFull;
    out_.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    out_.flush();  // as WriteFile, it is in the system's hands at once (a kill loses none of it)
    written_ += bytes.size();
    return out_ ? std::string() : std::string("write failed");
  }
  std::string FlushToDisk() override { return {}; }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  std::uint64_t room_;
  std::uint64_t written_ = 0;
};

class FakeKeptRidePlatform final : public KeptRideFolderFiles {
 public:
  RideDateTime now{2024, 5, 6, 14, 3, 22};
  std::uint64_t journal_room = UINT64_MAX;  // bytes a journal takes before the disk is full
  std::string create_error;                 // a journal that cannot be made, and why
  std::string write_error;                  // a kept ride that cannot be written, and why
  std::set<std::filesystem::path> held;     // journals and temporary files another program holds
  int kept_writes = 0;

  RideDateTime Now() override { return now; }
  std::unique_ptr<JournalFile> CreateJournal(const std::filesystem::path& path,
                                             std::string& error) override {
    if (!create_error.empty()) {
      error = create_error;
      return nullptr;
    }
    return std::make_unique<FileJournal>(path, journal_room);
  }
  std::optional<JournalReading> ReadLeftJournal(const std::filesystem::path& path,
                                                SampleStore& store) override {
    if (held.count(path) != 0) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return ReadJournal(in, store);
  }
  std::string WriteKeptRide(const std::filesystem::path& path, const SampleStore& store) override {
    if (!write_error.empty()) return write_error;
    ++kept_writes;
    std::ofstream out(path, std::ios::binary);
    ForEachRecordingChunk(
        store,
        [&out](std::span<const std::uint8_t> chunk) {
          out.write(reinterpret_cast<const char*>(chunk.data()),
                    static_cast<std::streamsize>(chunk.size()));
          return true;
        },
        RecordingSlots(store));
    return out ? std::string() : std::string("write failed");
  }
  void RemoveLeftTemporary(const std::filesystem::path& path) override {
    std::error_code ignored;
    if (held.count(path) == 0) std::filesystem::remove(path, ignored);
  }
};

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The recording file image of the store's count and slots 0 .. count, as Save writes them.
inline std::vector<std::uint8_t> KeptImage(const SampleStore& store) {
  std::vector<std::uint8_t> image;
  ForEachRecordingChunk(
      store,
      [&image](std::span<const std::uint8_t> chunk) {
        image.insert(image.end(), chunk.begin(), chunk.end());
        return true;
      },
      RecordingSlots(store));
  return image;
}

}  // namespace kestrova::testing
