#pragma once
// The record beside the kept rides of which files in the folder Kestrova wrote there itself, in
// the order it made them and with each ride's length, and of the folders Save wrote to. Only the
// rides it names are ever removed to make room: a file the user put in the folder, or saved over
// a kept ride, is the user's. A folder with no record yet is one of a Kestrova that kept none:
// its rides named by their date and time are Kestrova's.
//
// The record is a small text file, one entry a line:
//   Kestrova kept rides 1
//   ride<TAB>made<TAB>length_ms<TAB>file name      (made: 1, 2, 3, ... in the order made)
//   folder<TAB>path                                (UTF-8)

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

class KeptRidePlatform;

inline constexpr char kKeptRidesIndexName[] = "kept rides.index";
// Rides shorter than this (a Start pressed by mistake) go out first when room is made.
inline constexpr std::int32_t kShortRideMs = 5000;
// The folders Save wrote to that the record keeps, the latest.
inline constexpr std::size_t kRecordedFoldersMax = 20;

struct KeptRideEntry {
  std::string name;             // the file's name in the folder
  std::uint64_t made = 0;       // the order it was made in
  std::int32_t length_ms = -1;  // -1: not known (a ride kept before the record)
};

struct KeptRideIndex {
  std::vector<KeptRideEntry> rides;
  std::vector<std::string> folders;  // where Save wrote, the latest last

  const KeptRideEntry* Find(std::string_view name) const;
  // A new entry made after every other one, or the same one with its new length.
  void Record(const std::string& name, std::int32_t length_ms);
  void Forget(std::string_view name);
  void RecordFolder(const std::string& folder);
};

std::string KeptRideIndexText(const KeptRideIndex& index);
// Nothing when the text is no record of kept rides.
std::optional<KeptRideIndex> ParseKeptRideIndex(std::string_view text);

// The folder's record: read from its file, or, when there is none yet, made of the rides named
// by their date and time, oldest first (the numbered ones of a second in their number's order).
KeptRideIndex ReadKeptRideIndex(KeptRidePlatform& platform, const std::filesystem::path& folder);
// Replaces the folder's record once the whole of it is written; false when it could not be.
bool WriteKeptRideIndex(KeptRidePlatform& platform, const std::filesystem::path& folder,
                        const KeptRideIndex& index);

}  // namespace kestrova
