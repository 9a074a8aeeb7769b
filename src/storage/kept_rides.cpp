#include "storage/kept_rides.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "storage/free_name.h"
#include "storage/kept_ride_index.h"
#include "text/format.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// A journal that cannot be made or written costs only the protection against a crash; a ride
// that cannot be kept at the end is worth a message.
std::string PathText(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string NotKept(const fs::path& folder, const std::string& why) {
  return "The ride just recorded was not kept in\n" + PathText(folder) + "\n\n" + why +
         "\n\nIt is still shown: press Save to keep it.";
}

// `value` in `digits` digits at least, zeros in front.
std::string Digits(int value, std::size_t digits) {
  std::string text = std::to_string(value);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

std::string DateText(const RideDateTime& when) {
  return Digits(when.year, 4) + "-" + Digits(when.month, 2) + "-" + Digits(when.day, 2);
}

bool HasExtension(const fs::path& path, const char* extension) {
  return PathText(path.extension()) == extension;
}

// A name in a folder, from its UTF-8 text.
fs::path InFolder(const std::string& name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

// The length of the store's ride, first sample to last.
std::int32_t RideLengthMs(const SampleStore& store) {
  if (store.count <= 0) return 0;
  const std::int64_t length = std::int64_t{store.slots[store.count - 1].time} - store.slots[0].time;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(length, 0, INT32_MAX));
}

}  // namespace

std::string RideFileStem(const RideDateTime& when, int number) {
  std::string stem = DateText(when) + " " + Digits(when.hour, 2) + "-" + Digits(when.minute, 2) +
                     "-" + Digits(when.second, 2);
  if (number > 1) stem += FormatText(" %d", {number});
  return stem;
}

bool ParseRideFileStem(const std::string& stem, RideDateTime& when) {
  // "YYYY-MM-DD HH-MM-SS": digits everywhere but at the separators.
  constexpr std::string_view kShape = "0000-00-00 00-00-00";
  if (stem.size() < kShape.size()) return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = stem[i] >= '0' && stem[i] <= '9';
    if (digit != (kShape[i] == '0') || (!digit && stem[i] != kShape[i])) return false;
  }
  const auto number = [&stem](std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (stem[i] - '0');
    return value;
  };
  when = RideDateTime{number(0, 4),  number(5, 2),  number(8, 2),
                      number(11, 2), number(14, 2), number(17, 2)};
  return true;
}

std::string RideDateTimeText(const RideDateTime& when) {
  return DateText(when) + " " + Digits(when.hour, 2) + ":" + Digits(when.minute, 2) + ":" +
         Digits(when.second, 2);
}

std::vector<fs::path> ListKeptRides(KeptRidePlatform& platform, const fs::path& folder) {
  std::vector<fs::path> rides;
  for (const FolderEntry& entry : platform.ListFolder(folder)) {
    if (entry.look.kind == PathKind::kFile && HasExtension(entry.path, kKeptRideExtension)) {
      rides.push_back(entry.path);
    }
  }
  std::sort(rides.begin(), rides.end());
  return rides;
}

namespace {

// A temporary file of a write cut short: "NAME.N.writing", as AtomicFile names them.
bool IsCutShortWrite(const fs::path& path) {
  if (!HasExtension(path, ".writing")) return false;
  const std::string number = PathText(path.stem().extension());
  return number.size() > 1 && number.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The order rides go in to make room: short ones first, then the oldest made.
bool GoesBefore(const KeptRideEntry& a, const KeptRideEntry& b) {
  const bool a_short = a.length_ms >= 0 && a.length_ms < kShortRideMs;
  const bool b_short = b.length_ms >= 0 && b.length_ms < kShortRideMs;
  if (a_short != b_short) return a_short;
  return a.made < b.made;
}

}  // namespace

void TrimKeptRides(KeptRidePlatform& platform, const fs::path& folder, const fs::path& keep,
                   int max_rides, std::uintmax_t max_bytes) {
  KeptRideIndex index = ReadKeptRideIndex(platform, folder);
  const std::size_t recorded = index.rides.size();
  // A ride the record names that is gone is forgotten; the user's files count for nothing.
  std::vector<KeptRideEntry> present;
  std::vector<std::uintmax_t> sizes;
  for (KeptRideEntry& entry : index.rides) {
    const PathLook look = platform.Look(folder / InFolder(entry.name));
    if (look.kind != PathKind::kFile) continue;
    present.push_back(std::move(entry));
    sizes.push_back(look.size);
  }
  index.rides = std::move(present);
  bool changed = index.rides.size() != recorded;
  std::uintmax_t total = 0;
  for (const std::uintmax_t size : sizes) total += size;
  // What writes cut short left behind takes room too, until the next start removes it.
  for (const FolderEntry& entry : platform.ListFolder(folder)) {
    if (IsCutShortWrite(entry.path) && entry.look.kind == PathKind::kFile) {
      total += entry.look.size;
    }
  }
  std::vector<std::size_t> order(index.rides.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&index](std::size_t a, std::size_t b) {
    return GoesBefore(index.rides[a], index.rides[b]);
  });
  std::size_t left = index.rides.size();
  std::vector<std::string> removed;
  for (const std::size_t i : order) {
    if (left <= static_cast<std::size_t>(max_rides) && total <= max_bytes) break;
    const fs::path ride = folder / InFolder(index.rides[i].name);
    if (!keep.empty() && ride == keep) continue;
    if (platform.RemoveFile(ride)) {
      --left;
      total -= sizes[i];
      removed.push_back(index.rides[i].name);
    }
  }
  for (const std::string& name : removed) index.Forget(name);
  changed = changed || !removed.empty() ||
            platform.Look(folder / kKeptRidesIndexName).kind == PathKind::kNone;
  if (changed) WriteKeptRideIndex(platform, folder, index);
}

RideKeeper::RideKeeper(fs::path folder, KeptRidePlatform& platform)
    : folder_(std::move(folder)), platform_(platform) {}

RideKeeper::~RideKeeper() = default;

std::string RideKeeper::MakeFolder() {
  const std::string why = platform_.MakeFolder(folder_);
  if (!why.empty()) return "The folder cannot be made: " + why + ".";
  return {};
}

fs::path RideKeeper::FreePath(const RideDateTime& when, const char* extension) const {
  // A journal's name stays free for the kept ride it becomes, and the other way round.
  const auto is_free = [&](int number) {
    const std::string stem = RideFileStem(when, number);
    return platform_.Look(folder_ / (stem + kKeptRideExtension)).kind == PathKind::kNone &&
           platform_.Look(folder_ / (stem + kJournalExtension)).kind == PathKind::kNone;
  };
  const std::optional<int> number = FirstFreeNumber(kMostRidesOfOneSecond, is_free);
  if (!number) return {};  // nothing is written over: the keep says so
  return folder_ / (RideFileStem(when, *number) + extension);
}

void RideKeeper::NoteFault(const std::string& why) {
  if (!fault_.empty()) fault_ += "\n\n";
  fault_ += why;
}

std::string RideKeeper::TakeFault() {
  return std::exchange(fault_, {});
}

void RideKeeper::Begin() {
  started_ = platform_.Now();
  handed_ = 0;
  ticking_ = false;
  kept_.clear();
  unsaved_ = changed_ = false;
  journal_path_.clear();
  // Without a journal the recording goes on in memory; its end tries to keep it all the same.
  if (!MakeFolder().empty()) return;
  journal_path_ = FreePath(started_, kJournalExtension);
  if (journal_path_.empty()) return;
  std::string why;
  std::unique_ptr<JournalFile> file = platform_.CreateJournal(journal_path_, why);
  if (file) {
    writer_ = std::make_unique<JournalWriter>(std::move(file));
  } else {
    journal_path_.clear();
  }
}

void RideKeeper::Update(const SampleStore& store, std::uint32_t tick) {
  if (!writer_) return;
  const std::int32_t count = store.CountInStore();
  if (count < handed_) {
    // A load or a cut lowered the count under the recording: the journal follows the store.
    writer_->TruncateTo(static_cast<std::uint64_t>(count));
    handed_ = count;
  }
  if (!ticking_) {
    last_hand_over_ = tick;
    ticking_ = true;
  }
  if (count > handed_ && tick - last_hand_over_ >= kJournalHandOverMs) {
    writer_->Append(std::span<const Sample>(store.slots.get() + handed_,
                                            static_cast<std::size_t>(count - handed_)));
    handed_ = count;
    last_hand_over_ = tick;
  }
}

bool RideKeeper::Keep(const fs::path& path, const SampleStore& store) {
  std::string why = MakeFolder();
  if (why.empty() && path.empty()) why = "Every name for a ride of that second is taken.";
  if (why.empty()) why = platform_.WriteKeptRide(path, store);
  if (!why.empty()) {
    NoteFault(NotKept(folder_, why));
    return false;
  }
  // Recorded as Kestrova's before room is made, so that the ride just kept counts.
  KeptRideIndex index = ReadKeptRideIndex(platform_, folder_);
  index.Record(PathText(path.filename()), RideLengthMs(store));
  WriteKeptRideIndex(platform_, folder_, index);
  TrimKeptRides(platform_, folder_, path);
  return true;
}

void RideKeeper::End(const SampleStore& store) {
  if (writer_) {
    // A journal that failed cost only the protection against a crash.
    writer_->Finish();
    writer_.reset();
  }
  // The kept ride is the store as Save would write it; the journal served only a crash. A ride
  // with no samples is not worth keeping.
  bool kept = false;
  if (store.count > 0) {
    // The journal's name was chosen free for the kept ride too.
    fs::path path = journal_path_;
    if (path.empty()) {
      path = FreePath(started_, kKeptRideExtension);
    } else {
      path.replace_extension(kKeptRideExtension);
    }
    kept = Keep(path, store);
    if (kept) kept_ = path;
  }
  if (!journal_path_.empty()) {
    platform_.RemoveFile(journal_path_);
    journal_path_.clear();
  }
  unsaved_ = store.count > 0;
  changed_ = unsaved_ && !kept;
}

void RideKeeper::StoreChanged() {
  unsaved_ = changed_ = true;
}

void RideKeeper::KeepUnsaved(const SampleStore& store) {
  if (!unsaved_ || !changed_ || store.count <= 0) return;
  const fs::path path = kept_.empty() ? FreePath(platform_.Now(), kKeptRideExtension) : kept_;
  if (Keep(path, store)) {
    kept_ = path;
    changed_ = false;
  }
}

void RideKeeper::StoreReplaced(const fs::path& kept_ride) {
  kept_ = kept_ride;
  unsaved_ = !kept_ride.empty();
  changed_ = false;
}

void RideKeeper::StoreSaved(const fs::path& saved) {
  if (!kept_.empty()) {
    const bool same_file = kept_ == saved || platform_.SameFile(kept_, saved);
    // Saved over its own kept copy, the file is the user's now: it stays, and is no longer
    // Kestrova's to remove.
    if (!same_file) platform_.RemoveFile(kept_);
    KeptRideIndex index = ReadKeptRideIndex(platform_, folder_);
    index.Forget(PathText(kept_.filename()));
    WriteKeptRideIndex(platform_, folder_, index);
  }
  kept_.clear();
  unsaved_ = changed_ = false;
  NoteWrittenFolder(saved.parent_path());
}

bool RideKeeper::IsKeptRide(const fs::path& file) const {
  if (!platform_.SameFile(file.parent_path(), folder_)) return false;
  return ReadKeptRideIndex(platform_, folder_).Find(PathText(file.filename())) != nullptr;
}

void RideKeeper::NoteWrittenFolder(const fs::path& folder) {
  if (folder.empty() || platform_.SameFile(folder, folder_)) return;
  if (!MakeFolder().empty()) return;
  KeptRideIndex index = ReadKeptRideIndex(platform_, folder_);
  index.RecordFolder(PathText(folder));
  WriteKeptRideIndex(platform_, folder_, index);
}

void RideKeeper::RemoveCutShortWrites() {
  std::vector<fs::path> folders{folder_};
  for (const std::string& folder : ReadKeptRideIndex(platform_, folder_).folders) {
    folders.push_back(InFolder(folder));
  }
  for (const fs::path& folder : folders) {
    std::vector<fs::path> left;
    for (const FolderEntry& entry : platform_.ListFolder(folder)) {
      if (IsCutShortWrite(entry.path)) left.push_back(entry.path);
    }
    // One that another running Kestrova still writes is held open by it and stays.
    for (const fs::path& temporary : left) platform_.RemoveLeftTemporary(temporary);
  }
}

std::vector<LeftRide> RideKeeper::KeepLeftJournals(SampleStore& scratch) {
  RemoveCutShortWrites();
  std::vector<fs::path> journals;
  for (const FolderEntry& entry : platform_.ListFolder(folder_)) {
    if (HasExtension(entry.path, kJournalExtension)) journals.push_back(entry.path);
  }
  std::sort(journals.begin(), journals.end());
  std::vector<LeftRide> left;
  for (const fs::path& journal : journals) {
    const std::optional<JournalReading> reading = platform_.ReadLeftJournal(journal, scratch);
    if (!reading) continue;  // held by a running program
    LeftRide ride;
    if (!ParseRideFileStem(PathText(journal.stem()), ride.started)) ride.started = platform_.Now();
    ride.samples = reading->samples;
    ride.dropped = reading->dropped;
    if (ride.samples == 0 && ride.dropped) {
      // Nothing of it checks: no ride is made of it, and it is not removed either.
      fs::path aside = journal;
      aside += kUnreadableJournalExtension;
      platform_.Rename(journal, aside);
      NoteFault("A ride's journal could not be read back and was set aside as\n" + PathText(aside));
      continue;
    }
    if (ride.samples > 0) {
      ride.length_ms = scratch.slots[ride.samples - 1].time;
      ride.file = journal;
      ride.file.replace_extension(kKeptRideExtension);
      if (!Keep(ride.file, scratch)) continue;  // the journal stays for the next start
    }
    platform_.RemoveFile(journal);
    if (ride.samples > 0) left.push_back(ride);
  }
  return left;
}

}  // namespace kestrova
