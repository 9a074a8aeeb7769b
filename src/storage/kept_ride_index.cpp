#include "storage/kept_ride_index.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <tuple>

#include "storage/kept_rides.h"
#include "text/format.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFirstLine = "Kestrova kept rides 1";
// A record is a few kilobytes; anything much larger is no record of ours.
constexpr std::uintmax_t kIndexMaxBytes = 1 << 20;

std::string PathText(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A plain name within the folder: no separator, nothing that would leave it.
bool IsFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:\r\n") == std::string_view::npos;
}

// The number a date-and-time name carries after its second (" 2", " 3", ...); 1 without one.
int StemNumber(const std::string& stem) {
  constexpr std::size_t kDateTimeLength = 19;  // "2024-05-06 14-03-22"
  int number = 1;
  if (stem.size() > kDateTimeLength + 1 && stem[kDateTimeLength] == ' ') {
    if (!ReadNumber(std::string_view(stem).substr(kDateTimeLength + 1), number)) number = 1;
  }
  return number;
}

KeptRideIndex AdoptDateTimeNames(KeptRidePlatform& platform, const fs::path& folder) {
  struct Named {
    std::string date_time;
    int number;
    std::string name;
  };
  std::vector<Named> named;
  for (const fs::path& ride : ListKeptRides(platform, folder)) {
    const std::string stem = PathText(ride.stem());
    RideDateTime when;
    if (!ParseRideFileStem(stem, when)) continue;
    named.push_back({RideFileStem(when), StemNumber(stem), PathText(ride.filename())});
  }
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    return std::tie(a.date_time, a.number, a.name) < std::tie(b.date_time, b.number, b.name);
  });
  KeptRideIndex index;
  for (const Named& ride : named) index.Record(ride.name, -1);
  return index;
}

}  // namespace

const KeptRideEntry* KeptRideIndex::Find(std::string_view name) const {
  const auto it = std::find_if(rides.begin(), rides.end(),
                               [name](const KeptRideEntry& entry) { return entry.name == name; });
  return it == rides.end() ? nullptr : &*it;
}

void KeptRideIndex::Record(const std::string& name, std::int32_t length_ms) {
  for (KeptRideEntry& entry : rides) {
    if (entry.name == name) {
      entry.length_ms = length_ms;
      return;
    }
  }
  std::uint64_t last = 0;
  for (const KeptRideEntry& entry : rides) last = std::max(last, entry.made);
  rides.push_back({name, last + 1, length_ms});
}

void KeptRideIndex::Forget(std::string_view name) {
  std::erase_if(rides, [name](const KeptRideEntry& entry) { return entry.name == name; });
}

void KeptRideIndex::RecordFolder(const std::string& folder) {
  std::erase(folders, folder);
  folders.push_back(folder);
  if (folders.size() > kRecordedFoldersMax) {
    folders.erase(folders.begin(), folders.begin() + static_cast<std::ptrdiff_t>(
                                                         folders.size() - kRecordedFoldersMax));
  }
}

std::string KeptRideIndexText(const KeptRideIndex& index) {
  std::string text = std::string(kFirstLine) + "\n";
  for (const KeptRideEntry& entry : index.rides) {
    text +=
        FormatText("ride\t%s\t%d\t%s\n", {std::to_string(entry.made), entry.length_ms, entry.name});
  }
  for (const std::string& folder : index.folders) text += "folder\t" + folder + "\n";
  return text;
}

std::optional<KeptRideIndex> ParseKeptRideIndex(std::string_view text) {
  const std::size_t first_end = text.find('\n');
  if (text.substr(0, first_end) != kFirstLine) return std::nullopt;
  text.remove_prefix(first_end == std::string_view::npos ? text.size() : first_end + 1);
  KeptRideIndex index;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::vector<std::string_view> fields = SplitText(line, '\t');
    // A line that does not read is dropped alone: its ride is then the user's, never removed.
    KeptRideEntry entry;
    if (fields.size() == 4 && fields[0] == "ride" && ReadNumber(fields[1], entry.made) &&
        ReadNumber(fields[2], entry.length_ms) && IsFileName(fields[3]) &&
        index.Find(fields[3]) == nullptr) {
      entry.name = std::string(fields[3]);
      index.rides.push_back(entry);
    } else if (fields.size() == 2 && fields[0] == "folder" && !fields[1].empty()) {
      index.RecordFolder(std::string(fields[1]));
    }
  }
  std::stable_sort(index.rides.begin(), index.rides.end(),
                   [](const KeptRideEntry& a, const KeptRideEntry& b) { return a.made < b.made; });
  return index;
}

KeptRideIndex ReadKeptRideIndex(KeptRidePlatform& platform, const fs::path& folder) {
  std::string text;
  switch (platform.ReadSmallFile(folder / kKeptRidesIndexName, kIndexMaxBytes, text)) {
    case SmallFileRead::kMissing:
      return AdoptDateTimeNames(platform, folder);
    case SmallFileRead::kUnreadable:
      return {};  // a record that cannot be read names no ride: none is removed
    case SmallFileRead::kRead:
      break;
  }
  return ParseKeptRideIndex(text).value_or(KeptRideIndex{});
}

bool WriteKeptRideIndex(KeptRidePlatform& platform, const fs::path& folder,
                        const KeptRideIndex& index) {
  return platform.WriteWholeFile(folder / kKeptRidesIndexName, KeptRideIndexText(index));
}

}  // namespace kestrova
