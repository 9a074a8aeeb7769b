#pragma once
// Kept rides: every ride recorded and never saved is kept as a recording file in a folder of the
// program's own, named by the date and time its recording started ("2024-05-06 14-03-22.ksv"),
// the last kKeptRidesMax of them or kKeptRidesMaxBytes, whichever is reached first, the oldest
// going first. While a ride is recorded its samples go to a journal beside them
// ("2024-05-06 14-03-22.journal"), which becomes the kept ride when the recording ends; a journal
// found at start-up is a ride the program was recording when it ended, and becomes a kept ride
// then.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "recording/recording_ports.h"
#include "recording/sample_store.h"
#include "storage/ride_journal.h"

namespace kestrova {

inline constexpr int kKeptRidesMax = 20;
inline constexpr std::uintmax_t kKeptRidesMaxBytes = 200'000'000;
inline constexpr char kKeptRideExtension[] = ".ksv";
inline constexpr char kJournalExtension[] = ".journal";
// The longest time between a pass and the hand-over of its sample to the journal's writer.
inline constexpr std::uint32_t kJournalHandOverMs = 250;

struct RideDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "2024-05-06 14-03-22": sorts as the times do. `number` above 1 adds " 2", " 3", ...
std::string RideFileStem(const RideDateTime& when, int number = 1);
// The date and time at the start of such a name, when it has one.
bool ParseRideFileStem(const std::string& stem, RideDateTime& when);
// "2024-05-06 14:03:22", for messages.
std::string RideDateTimeText(const RideDateTime& when);

// The kept rides of `folder`, oldest first (by name, which is by date and time).
std::vector<std::filesystem::path> ListKeptRides(const std::filesystem::path& folder);
// Removes the oldest kept rides until at most `max_rides` are left whose sizes add up to at most
// `max_bytes`; `keep` is never removed.
void TrimKeptRides(const std::filesystem::path& folder, const std::filesystem::path& keep,
                   int max_rides = kKeptRidesMax, std::uintmax_t max_bytes = kKeptRidesMaxBytes);

// What the kept rides need of the system.
class KeptRidePlatform {
 public:
  virtual ~KeptRidePlatform() = default;
  virtual RideDateTime Now() = 0;  // the local date and time
  // A new journal at `path` that no other program can open while this one holds it; null, and
  // why in `error`, when it cannot be made (it exists, the disk is full, ...).
  virtual std::unique_ptr<JournalFile> CreateJournal(const std::filesystem::path& path,
                                                     std::string& error) = 0;
  // Reads a journal left behind (ReadJournal), opened for this program alone; false when another
  // program holds it or it cannot be opened.
  virtual bool ReadLeftJournal(const std::filesystem::path& path, SampleStore& store) = 0;
  // Writes the store's count and slots 0 .. count as a recording file, replacing `path` only
  // once the whole file is on the disk. Empty on success, otherwise why it failed.
  virtual std::string WriteKeptRide(const std::filesystem::path& path,
                                    const SampleStore& store) = 0;
};

// A ride that was being recorded when the program ended, found at start-up and kept.
struct LeftRide {
  std::filesystem::path file;  // the kept ride it became
  RideDateTime started;
  std::int32_t samples = 0;
  std::int32_t length_ms = 0;  // the time of its last sample
};

// Keeps the rides of one window's store: journals its recordings as they are made and keeps
// every ride of the store that was not saved.
class RideKeeper final : public RecordingJournal {
 public:
  RideKeeper(std::filesystem::path folder, KeptRidePlatform& platform);
  ~RideKeeper() override;

  const std::filesystem::path& folder() const { return folder_; }

  // RecordingJournal: a recording's journal, which becomes a kept ride at its end.
  void Begin() override;
  void Update(const SampleStore& store, std::uint32_t tick) override;
  void End(const SampleStore& store) override;

  // The store's ride changed from its kept copy (Cut End): it is unsaved.
  void StoreChanged();
  // Before the store's ride goes (Start, Load, closing): an unsaved ride that differs from its
  // kept copy is kept anew.
  void KeepUnsaved(const SampleStore& store);
  // The store now holds a file's ride (a load): nothing of it is unsaved. `kept_ride` is the
  // kept ride it came from, if it did, whose copy a save makes needless.
  void StoreReplaced(const std::filesystem::path& kept_ride = {});
  // The store's ride was saved: its kept copy goes.
  void StoreSaved();
  // Why rides were not kept since the last call, one message, or empty.
  std::string TakeFault();

  // Start-up: every journal that no running program holds becomes a kept ride (one with no
  // samples is removed). `scratch` is a store to read them into.
  std::vector<LeftRide> KeepLeftJournals(SampleStore& scratch);

 private:
  std::string MakeFolder();
  // A name in the folder for a file of that date and time that is not taken yet.
  std::filesystem::path FreePath(const RideDateTime& when, const char* extension) const;
  void NoteFault(const std::string& why);
  // Writes the store as a kept ride at `path`; true when it was kept.
  bool Keep(const std::filesystem::path& path, const SampleStore& store);

  std::filesystem::path folder_;
  KeptRidePlatform& platform_;
  std::string fault_;

  // The running recording's journal.
  std::unique_ptr<JournalWriter> writer_;
  std::filesystem::path journal_path_;
  RideDateTime started_;
  std::int32_t handed_ = 0;  // samples handed to the writer
  std::uint32_t last_hand_over_ = 0;
  bool ticking_ = false;  // last_hand_over_ holds a tick of this recording

  // The store's ride.
  std::filesystem::path kept_;  // its kept copy, if it has one
  bool unsaved_ = false;        // recorded or cut since the last load or save
  bool changed_ = false;        // unlike its kept copy
};

}  // namespace kestrova
