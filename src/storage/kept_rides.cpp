#include "storage/kept_rides.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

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

std::vector<fs::path> ListKeptRides(const fs::path& folder) {
  std::vector<fs::path> rides;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && HasExtension(it->path(), kKeptRideExtension)) {
      rides.push_back(it->path());
    }
  }
  std::sort(rides.begin(), rides.end());
  return rides;
}

void TrimKeptRides(const fs::path& folder, const fs::path& keep, int max_rides,
                   std::uintmax_t max_bytes) {
  std::vector<fs::path> rides = ListKeptRides(folder);
  std::vector<std::uintmax_t> sizes;
  std::uintmax_t total = 0;
  for (const fs::path& ride : rides) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(ride, error);
    sizes.push_back(error ? 0 : size);
    total += sizes.back();
  }
  std::size_t left = rides.size();
  for (std::size_t i = 0; i < rides.size(); ++i) {
    if (left <= static_cast<std::size_t>(max_rides) && total <= max_bytes) break;
    if (rides[i] == keep) continue;
    std::error_code error;
    if (fs::remove(rides[i], error)) {
      --left;
      total -= sizes[i];
    }
  }
}

RideKeeper::RideKeeper(fs::path folder, KeptRidePlatform& platform)
    : folder_(std::move(folder)), platform_(platform) {}

RideKeeper::~RideKeeper() = default;

std::string RideKeeper::MakeFolder() {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) return "The folder cannot be made: " + error.message() + ".";
  return {};
}

fs::path RideKeeper::FreePath(const RideDateTime& when, const char* extension) const {
  for (int number = 1;; ++number) {
    const std::string stem = RideFileStem(when, number);
    std::error_code error;
    // A journal's name stays free for the kept ride it becomes, and the other way round.
    if (!fs::exists(folder_ / (stem + kKeptRideExtension), error) &&
        !fs::exists(folder_ / (stem + kJournalExtension), error)) {
      return folder_ / (stem + extension);
    }
  }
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
  if (why.empty()) why = platform_.WriteKeptRide(path, store);
  if (!why.empty()) {
    NoteFault(NotKept(folder_, why));
    return false;
  }
  TrimKeptRides(folder_, path);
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
    std::error_code ignored;
    fs::remove(journal_path_, ignored);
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

void RideKeeper::StoreSaved() {
  if (!kept_.empty()) {
    std::error_code ignored;
    fs::remove(kept_, ignored);
  }
  kept_.clear();
  unsaved_ = changed_ = false;
}

std::vector<LeftRide> RideKeeper::KeepLeftJournals(SampleStore& scratch) {
  std::vector<fs::path> journals;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    if (HasExtension(it->path(), kJournalExtension)) journals.push_back(it->path());
  }
  std::sort(journals.begin(), journals.end());
  std::vector<LeftRide> left;
  for (const fs::path& journal : journals) {
    if (!platform_.ReadLeftJournal(journal, scratch)) continue;  // held by a running program
    LeftRide ride;
    if (!ParseRideFileStem(PathText(journal.stem()), ride.started)) ride.started = platform_.Now();
    ride.samples = scratch.count;
    if (ride.samples > 0) {
      ride.length_ms = scratch.slots[ride.samples - 1].time;
      ride.file = journal;
      ride.file.replace_extension(kKeptRideExtension);
      if (!Keep(ride.file, scratch)) continue;  // the journal stays for the next start
    }
    std::error_code ignored;
    fs::remove(journal, ignored);
    if (ride.samples > 0) left.push_back(ride);
  }
  return left;
}

}  // namespace kestrova
