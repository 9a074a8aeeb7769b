#include "storage/ride_journal.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <utility>

#include "storage/recording_file.h"

namespace kestrova {

std::int32_t ReadJournal(std::istream& in, SampleStore& store) {
  char count_field[kCountFieldBytes];
  std::int32_t count = 0;
  if (in.read(count_field, kCountFieldBytes)) {
    char record[kSampleRecordBytes];
    while (count < kMaxSamples && in.read(record, kSampleRecordBytes)) {
      store.slots[count++] = DecodeSample(std::span<const std::uint8_t, kSampleRecordBytes>(
          reinterpret_cast<const std::uint8_t*>(record), kSampleRecordBytes));
    }
  }
  EndAtWholeSamples(store, count);
  return count;
}

JournalWriter::JournalWriter(std::unique_ptr<JournalFile> file,
                             std::chrono::milliseconds flush_interval)
    : file_(std::move(file)), flush_interval_(flush_interval) {
  Work header;
  header.bytes.assign(kCountFieldBytes, 0);
  queue_.push_back(std::move(header));
  thread_ = std::thread([this] { Run(); });
}

JournalWriter::~JournalWriter() {
  Finish();
}

void JournalWriter::Append(std::span<const Sample> samples) {
  if (samples.empty()) return;
  Work work;
  work.bytes.resize(samples.size() * kSampleRecordBytes);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EncodeSample(samples[i], std::span<std::uint8_t, kSampleRecordBytes>(
                                 work.bytes.data() + i * kSampleRecordBytes, kSampleRecordBytes));
  }
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void JournalWriter::TruncateTo(std::uint64_t records) {
  Work work;
  work.truncate = true;
  work.truncate_records = records;
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

std::string JournalWriter::Finish() {
  if (thread_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      finishing_ = true;
    }
    wake_.notify_one();
    thread_.join();
    file_.reset();
  }
  return fault_;
}

void JournalWriter::Run() {
  auto last_flush = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  for (;;) {
    // Asleep until there is work, the end, or a flush falls due.
    wake_.wait_until(lock, last_flush + flush_interval_,
                     [this] { return finishing_ || !queue_.empty(); });
    std::vector<Work> work;
    work.swap(queue_);
    const bool finishing = finishing_;
    lock.unlock();
    for (Work& piece : work) Write(piece);
    const auto now = std::chrono::steady_clock::now();
    if (finishing || now - last_flush >= flush_interval_) {
      Flush();
      last_flush = now;
    }
    if (finishing) return;
    lock.lock();
  }
}

void JournalWriter::Write(Work& work) {
  if (!fault_.empty()) return;
  if (work.truncate) {
    fault_ = file_->Truncate(kCountFieldBytes + work.truncate_records * kSampleRecordBytes);
  } else {
    fault_ = file_->Append(work.bytes);
  }
  unflushed_ = true;
}

void JournalWriter::Flush() {
  if (!fault_.empty() || !unflushed_) return;
  const auto started = std::chrono::steady_clock::now();
  fault_ = file_->FlushToDisk();
  const long long took = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
  if (took > longest_flush_us_.load()) longest_flush_us_.store(took);
  ++flushes_;
  unflushed_ = false;
}

}  // namespace kestrova
