#pragma once
// The recording file (.ksv): a 4-byte count followed by every slot of the sample store, 20 bytes
// each, all little-endian and written field by field. Saving always writes all 1,000,001 slots;
// loading reads the count and then count + 1 records into the store from slot 0.
//
// The byte work is done by RecordingReader and ForEachRecordingChunk, which know nothing of files,
// so that the portable stream functions below and the Win32 file commands share them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>

#include "recording/sample_store.h"
#include "storage/atomic_file.h"

namespace kestrova {

inline constexpr std::size_t kCountFieldBytes = 4;
inline constexpr std::size_t kSampleRecordBytes = 20;
// Length of every file the program writes: 20,000,024 bytes.
inline constexpr std::uint64_t kRecordingFileBytes =
    kCountFieldBytes + std::uint64_t{kStoreSlots} * kSampleRecordBytes;

// One sample as its 20 bytes in the file.
void EncodeSample(const Sample& sample, std::span<std::uint8_t, kSampleRecordBytes> out);
Sample DecodeSample(std::span<const std::uint8_t, kSampleRecordBytes> in);

enum class LoadOutcome {
  kLoaded,  // count and records 0 .. count read in full
  kShort,   // the file ended inside records 0 .. count: read as far as it went, the rest zero
  kTooShortForCount,  // fewer than 4 bytes: count and store unchanged
  kCountOutOfRange,   // count outside 0 .. 1,000,000: count and store unchanged
  kCannotOpen,        // the file could not be opened: count and store unchanged
  kNotAFile,          // a device or a pipe (NUL, a COM port), never read: count and store unchanged
};

struct LoadResult {
  LoadOutcome outcome = LoadOutcome::kCannotOpen;
  std::int32_t count = 0;          // the count the file holds (when it had 4 bytes)
  std::uint64_t record_bytes = 0;  // bytes of records 0 .. count that were read into the store
};

// True when the store took the file's count (loaded or short).
inline bool CountTaken(LoadOutcome outcome) {
  return outcome == LoadOutcome::kLoaded || outcome == LoadOutcome::kShort;
}

// What a file shorter than its count is taken as: the one rule for short files.
//   kAsLoadReadsIt  the window's Load: the count is the file's, and what the file lacks of
//                   records 0 .. count reads as zero (the graph, the listing, the distance, Save
//                   and Cut End work on that store).
//   kSamplesHeld    every analysis (the window's Report, the whole command line): the recording
//                   is the samples the file holds, whole, and nothing in place of the rest.
enum class ShortFileUse { kAsLoadReadsIt, kSamplesHeld };

// How many samples the file really held: the count, or fewer when it ended inside the records
// (a sample counts only when its whole record was read); 0 when it is no recording.
std::int32_t SamplesHeld(const LoadResult& result);

// Makes a store just read as `result` says what `use` takes a short file as.
void ApplyShortFileUse(SampleStore& store, const LoadResult& result, ShortFileUse use);

// A one-line description for messages: "loaded 12 samples", "the file holds only 3 of the 12
// samples it announces; ..." (with what `use` makes of the rest); for a file that is no
// recording, what is wrong with it.
std::string DescribeLoad(const LoadResult& result, ShortFileUse use = ShortFileUse::kAsLoadReadsIt);

// For as long as it lives, the store of a short file Load read is the samples the file held,
// as kSamplesHeld takes it: the window's Report uses it over the store Load keeps.
class SamplesHeldView {
 public:
  SamplesHeldView(SampleStore& store, std::int32_t held);
  ~SamplesHeldView();
  SamplesHeldView(const SamplesHeldView&) = delete;
  SamplesHeldView& operator=(const SamplesHeldView&) = delete;

 private:
  SampleStore& store_;
  std::int32_t count_;  // as Load left them
  std::int32_t held_;
  Sample slot_;  // the slot after the held samples, which the view's pending slot covers
  bool active_;
};

// Reads a recording from bytes that arrive in pieces of any size. Records go into the store as
// they arrive; a partial last record replaces only the bytes it has of its slot. The count is
// written to the store once it has been read and found in range, never before; nothing is ever
// written past the store's last slot.
class RecordingReader {
 public:
  explicit RecordingReader(SampleStore& store) : store_(store) {}

  // How many more bytes the reader can use: 0 once the count was out of range or records
  // 0 .. count are complete. Feeding more than this is allowed; the excess is ignored.
  std::uint64_t BytesWanted() const;
  void Feed(std::span<const std::uint8_t> bytes);
  // The end of the input: reports what happened. When the input ended inside records 0 .. count,
  // what it lacked of them is set to zero.
  LoadResult Finish();

 private:
  void TakeCount();
  void TakeRecordBytes(std::span<const std::uint8_t> bytes);
  void ZeroUnreadRecords();

  SampleStore& store_;
  std::uint8_t count_bytes_[kCountFieldBytes] = {};
  std::size_t count_bytes_read_ = 0;
  bool count_valid_ = false;
  bool count_rejected_ = false;
  std::int32_t count_ = 0;
  std::uint64_t record_bytes_read_ = 0;
};

// The file image of the store (count, then its first `slots` slots: all 1,000,001 for Save),
// handed to `sink` in consecutive pieces of at most a few hundred kilobytes. Stops early and
// returns false when the sink returns false.
bool ForEachRecordingChunk(const SampleStore& store,
                           const std::function<bool(std::span<const std::uint8_t>)>& sink,
                           std::size_t slots = kStoreSlots);

// Makes the store's recording its first `whole` samples (fewer than its count): a file that
// ended early is used as far as it holds whole samples. The pending slot repeats the last of them
// (zero when there is none), a pass at its time that moves neither the time nor the distance on.
void EndAtWholeSamples(SampleStore& store, std::int32_t whole);

// The slots of a recording file that holds the store's samples and pending slot and nothing
// after them, which Load reads as it reads the full file.
inline std::size_t RecordingSlots(const SampleStore& store) {
  return static_cast<std::size_t>(store.CountInStore()) + 1;
}

// Reads a recording the way the Load command does, from a stream or from a file.
LoadResult ReadRecording(std::istream& in, SampleStore& store);
LoadResult LoadRecordingFile(const std::filesystem::path& path, SampleStore& store);

// Writes the full file image to a stream; false when the stream failed.
bool WriteRecording(std::ostream& out, const SampleStore& store);

// Saves the file image (the full one unless `slots` says fewer) through AtomicFile, so that a
// failure loses nothing: an existing
// file at `path` is replaced only once the whole image is written, and is left as it was on any
// failure, with no temporary file behind. The window saves through the Win32 file system
// (atomic_file_system_win32.h), which flushes the file to the disk before it replaces the old one.
SaveResult SaveRecordingFile(const std::filesystem::path& path, const SampleStore& store,
                             const AtomicFileSystem& system = PortableFileSystem(),
                             std::size_t slots = kStoreSlots);

}  // namespace kestrova
