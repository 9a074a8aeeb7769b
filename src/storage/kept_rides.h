#pragma once
// Kept rides: every ride recorded and never saved is kept as a recording file in a folder of the
// program's own, named by the date and time its recording started ("2024-05-06 14-03-22.ksv"),
// the last kKeptRidesMax of them or kKeptRidesMaxBytes, whichever is reached first, rides of a
// few seconds going first, then the oldest; only the rides Kestrova wrote there go
// (kept_ride_index.h). While a ride is recorded its samples go to a journal beside them
// ("2024-05-06 14-03-22.journal"), which becomes the kept ride when the recording ends; a journal
// found at start-up is a ride the program was recording when it ended, and becomes a kept ride
// then.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording/recording_ports.h"
#include "recording/sample_store.h"
#include "storage/ride_journal.h"

namespace kestrova {

inline constexpr int kKeptRidesMax = 20;
inline constexpr std::uintmax_t kKeptRidesMaxBytes = 200'000'000;
inline constexpr char kKeptRideExtension[] = ".ksv";
// The most rides numbered within one second ("... 14-03-22 2", " 3", ...) a name is sought among.
inline constexpr int kMostRidesOfOneSecond = 10'000;
inline constexpr char kJournalExtension[] = ".journal";
// A journal of which nothing checks is kept aside under its name and this, never offered again.
inline constexpr char kUnreadableJournalExtension[] = ".unreadable";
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

class KeptRidePlatform;

// The recording files of `folder`, by name (which is by date and time for the kept rides).
std::vector<std::filesystem::path> ListKeptRides(KeptRidePlatform& platform,
                                                 const std::filesystem::path& folder);
// Removes kept rides that Kestrova wrote (kept_ride_index.h) until at most `max_rides` are left
// whose sizes, with those of writes cut short, add up to at most `max_bytes`: rides shorter than
// kShortRideMs first, then the oldest made. `keep` and the user's own files are never removed.
void TrimKeptRides(KeptRidePlatform& platform, const std::filesystem::path& folder,
                   const std::filesystem::path& keep, int max_rides = kKeptRidesMax,
                   std::uintmax_t max_bytes = kKeptRidesMaxBytes);

// What a look at a path found: nothing, a plain file of `size` bytes, or something else.
enum class PathKind { kNone, kFile, kOther };
struct PathLook {
  PathKind kind = PathKind::kNone;
  std::uintmax_t size = 0;
};
struct FolderEntry {
  std::filesystem::path path;
  PathLook look;
};
// How reading a small file went: nothing is there, it was read, or it cannot be (a link, a
// folder, a file larger than asked for, a fault).
enum class SmallFileRead { kMissing, kRead, kUnreadable };

// What the kept rides need of the system.
class KeptRidePlatform {
 public:
  virtual ~KeptRidePlatform() = default;
  // The folders: empty when `folder` is there or was made, otherwise why not.
  virtual std::string MakeFolder(const std::filesystem::path& folder) = 0;
  // What is directly in `folder`; nothing when it cannot be read.
  virtual std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) = 0;
  // What is at `path`, links looked through.
  virtual PathLook Look(const std::filesystem::path& path) = 0;
  // Whether both name the same file; false when either cannot be looked at.
  virtual bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
  // True when the file was there and is removed.
  virtual bool RemoveFile(const std::filesystem::path& path) = 0;
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Reads the whole of a file of at most `max_bytes` into `text`; a link is not followed.
  virtual SmallFileRead ReadSmallFile(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                      std::string& text) = 0;
  // Writes `text` as the whole of the file, replacing it only once it is whole; false on failure.
  virtual bool WriteWholeFile(const std::filesystem::path& path, std::string_view text) = 0;

  virtual RideDateTime Now() = 0;  // the local date and time
  // A new journal at `path` that no other program can open while this one holds it; null, and
  // why in `error`, when it cannot be made (it exists, the disk is full, ...).
  virtual std::unique_ptr<JournalFile> CreateJournal(const std::filesystem::path& path,
                                                     std::string& error) = 0;
  // Reads a journal left behind (ReadJournal, at most kJournalMostBytes of it), opened for this
  // program alone; nothing when another program holds it or it cannot be opened.
  virtual std::optional<JournalReading> ReadLeftJournal(const std::filesystem::path& path,
                                                        SampleStore& store) = 0;
  // Writes the store's count and slots 0 .. count as a recording file, replacing `path` only
  // once the whole file is on the disk. Empty on success, otherwise why it failed.
  virtual std::string WriteKeptRide(const std::filesystem::path& path,
                                    const SampleStore& store) = 0;
  // Removes the temporary file of a write cut short, unless a running program still holds it.
  virtual void RemoveLeftTemporary(const std::filesystem::path& path) = 0;
};

// A ride that was being recorded when the program ended, found at start-up and kept.
struct LeftRide {
  std::filesystem::path file;  // the kept ride it became
  RideDateTime started;
  std::int32_t samples = 0;
  std::int32_t length_ms = 0;  // the time of its last sample
  bool dropped = false;        // what followed the samples in the journal did not check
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
  // The store's ride was saved as `saved`: its kept copy goes, unless it is the file saved, which
  // is then the user's. The folder saved to is recorded for RemoveCutShortWrites.
  void StoreSaved(const std::filesystem::path& saved);
  // True when `file` is a kept ride Kestrova wrote in its folder (Load passes it to
  // StoreReplaced, so that a save moves it out of the kept rides).
  bool IsKeptRide(const std::filesystem::path& file) const;
  // Why rides were not kept since the last call, one message, or empty.
  std::string TakeFault();

  // Start-up: every journal that no running program holds becomes a kept ride (one with no
  // samples is removed), and the temporary files of writes cut short are removed from the kept
  // rides' folder and the folders saved to. `scratch` is a store to read them into.
  std::vector<LeftRide> KeepLeftJournals(SampleStore& scratch);

 private:
  std::string MakeFolder();
  // A name in the folder for a file of that date and time that is not taken yet; empty when
  // every one of kMostRidesOfOneSecond is.
  std::filesystem::path FreePath(const RideDateTime& when, const char* extension) const;
  void NoteFault(const std::string& why);
  void NoteWrittenFolder(const std::filesystem::path& folder);
  // Every "NAME.N.writing" left in the folders Kestrova writes to that no one holds open.
  void RemoveCutShortWrites();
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
