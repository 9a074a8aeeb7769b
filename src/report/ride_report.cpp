/*
 * Turns a recording's samples into the ride's figures in one forward pass, and cuts the same
 * samples into stretches and airtime moments. Each sample is weighted with the time to the next
 * one, except where IsHoldOrGap sees a pause, which adds no ride time and ends the open runs. That
 * test needs MayBeCompacted, which may scan the whole recording; the overloads without the flag
 * compute it and pass it on, so a caller wanting several results can scan once and must hand the
 * same answer to each.
 */
#include "report/ride_report.h"

#include <algorithm>
#include <cmath>

#include "recording/store_ops.h"

namespace kestrova {
namespace {

// Follows runs of consecutive samples that meet a condition; the first of the longest runs wins.
class StretchTracker {
 public:
  void Add(bool meets, std::int32_t slot, std::int32_t time_ms, std::int64_t interval_ms) {
    if (!meets) {
      Close();
      return;
    }
    if (!in_run_) {
      in_run_ = true;
      ++out_.runs;
      run_ms_ = 0;
      run_start_ms_ = time_ms;
      run_first_ = slot;
    }
    run_ms_ += interval_ms;
    run_last_ = slot;
    out_.total_ms += interval_ms;
  }

  // Ends the running run, if any; called after the last sample too.
  void Close() {
    if (!in_run_) return;
    in_run_ = false;
    // The first run is taken even at 0 ms, as when only the last sample meets the condition;
    // otherwise its start and slots would stay unset. The strict comparison keeps the earlier of
    // two equal runs.
    if (out_.runs == 1 || run_ms_ > out_.longest_ms) {
      out_.longest_ms = run_ms_;
      out_.longest_start_ms = run_start_ms_;
      out_.longest_first = run_first_;
      out_.longest_last = run_last_;
    }
  }

  const RideStretches& Result() const { return out_; }

 private:
  RideStretches out_;
  bool in_run_ = false;
  std::int64_t run_ms_ = 0;
  std::int32_t run_start_ms_ = 0;
  std::int32_t run_first_ = 0;
  std::int32_t run_last_ = 0;
};

// Keeps the first sample that reaches the highest (or lowest) key.
void TakePeak(RidePeak& peak, bool highest, float key, float reading, std::int32_t slot,
              std::int32_t time_ms) {
  // An equal key does not replace the peak, so its time stays that of the first sample to reach
  // it.
  if (peak.found && (highest ? !(key > peak.value) : !(key < peak.value))) return;
  peak = RidePeak{true, key, reading, time_ms, slot};
}

bool Beyond(const RideLimit& limit, float value) {
  return limit.upper ? value > limit.value : value < limit.value;
}

}  // namespace

RideReport ComputeRideReport(const SampleStore& store, const RideReportOptions& options) {
  return ComputeRideReport(store, options, MayBeCompacted(store));
}

RideReport ComputeRideReport(const SampleStore& store, const RideReportOptions& options,
                             bool may_be_compacted) {
  RideReport report;
  const std::int32_t count = store.CountInStore();
  report.samples = count;
  report.airtime_below = options.airtime_below;
  int next = 0;
  for (Channel c : kAllChannels) {
    if (!kChannels[c].HasLimits()) continue;
    for (bool upper : {true, false}) {
      // Filled before the return for an empty recording, because the report's row labels read
      // channel, side and value from here even for a ride without samples.
      RideLimit& limit = report.limits[next++];
      limit.channel = c;
      limit.upper = upper;
      limit.tenths = upper ? options.limits[c].max : options.limits[c].min;
      limit.value = LimitValue(limit.tenths);  // as a recording's limits are read
    }
  }
  if (count == 0) return report;

  const Sample* slots = store.slots.get();
  report.first_time_ms = slots[0].time;
  report.last_time_ms = slots[count - 1].time;
  if (std::isfinite(store.distance[count - 1])) {
    report.distance_found = true;
    report.distance = store.distance[count - 1];
  }

  StretchTracker airtime;
  StretchTracker beyond[kRideLimits];
  for (std::int32_t i = 0; i < count; ++i) {
    const Sample& s = slots[i];
    std::int64_t interval = 0;
    if (i + 1 < count) {
      // Widened before subtracting, since the difference of two 32-bit times may not fit in 32
      // bits.
      interval = std::int64_t{slots[i + 1].time} - s.time;
      if (interval < 0) {
        ++report.backward_steps;
        interval = 0;
      }
    }
    const bool hold = i + 1 < count && IsHoldOrGap(s, slots[i + 1], may_be_compacted);
    // The interval moves from ride time to held time. With samples at 0, 100 and 5000 ms and a
    // hold before the last, duration_ms is 100 and held_ms 4900.
    if (hold) {
      ++report.holds;
      report.held_ms += interval;
      interval = 0;
    }
    report.duration_ms += interval;

    PerChannel<float> values{};
    PerChannel<bool> readable{};
    for (Channel c : kAllChannels) {
      values[c] = ChannelValue(s, c);
      readable[c] = std::isfinite(values[c]);
      // Only this channel drops out; the sample's other channels still count.
      if (!readable[c]) {
        ++report.unreadable[c];
        continue;
      }
      const ReportPeaks peaks = kChannels[c].peaks.kind;
      // For a magnitude channel -1.4 beats 1.2: the key is 1.4, while the reading keeps the sign
      // from which the side is told.
      const float highest_key = peaks == ReportPeaks::kMagnitude ? std::fabs(values[c]) : values[c];
      TakePeak(report.highest[c], true, highest_key, values[c], i, s.time);
      if (peaks == ReportPeaks::kExtremes) {
        TakePeak(report.lowest[c], false, values[c], values[c], i, s.time);
      }
    }

    airtime.Add(IsAirtime(values[kAirtimeChannel], options.airtime_below), i, s.time, interval);
    for (int k = 0; k < kRideLimits; ++k) {
      const RideLimit& limit = report.limits[k];
      const Channel c = limit.channel;
      // Without the readable test an infinite reading would count as beyond an upper limit.
      beyond[k].Add(readable[c] && Beyond(limit, values[c]), i, s.time, interval);
    }
    // Closed only after the sample was added: the sample before a hold still belongs to its run,
    // with 0 ms, and the next one starts a new run.
    if (hold) {
      airtime.Close();
      for (StretchTracker& tracker : beyond) tracker.Close();
    }
  }
  airtime.Close();
  report.airtime = airtime.Result();
  for (int k = 0; k < kRideLimits; ++k) {
    beyond[k].Close();
    report.limits[k].beyond = beyond[k].Result();
  }
  return report;
}

bool MayBeCompacted(const SampleStore& store) {
  const std::int32_t count = store.CountInStore();
  // One run of three equal samples settles the answer as false. With fewer than three samples the
  // loop never runs and the answer is true.
  for (std::int32_t i = 2; i < count; ++i) {
    const Sample& middle = store.slots[i - 1];
    if (SameG(middle, store.slots[i - 2]) && SameG(middle, store.slots[i])) return false;
  }
  return true;
}

bool IsHoldOrGap(const Sample& sample, const Sample& next, bool may_be_compacted) {
  // An interval of exactly kHoldGapMs is no hold, and a time going backwards never is one, as its
  // difference is negative.
  return std::int64_t{next.time} - sample.time > kHoldGapMs &&
         (!may_be_compacted || !SameG(sample, next));
}

std::vector<RidingStretch> RidingStretches(const SampleStore& store) {
  return RidingStretches(store, MayBeCompacted(store));
}

std::vector<RidingStretch> RidingStretches(const SampleStore& store, bool may_be_compacted) {
  std::vector<RidingStretch> stretches;
  const std::int32_t count = store.CountInStore();
  std::int32_t first = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    // The last sample closes the final stretch, so no slot is left over. Ten samples with one hold
    // after slot 3 give {0, 3} and {4, 9}.
    if (i + 1 == count || IsHoldOrGap(store.slots[i], store.slots[i + 1], may_be_compacted)) {
      stretches.push_back({first, i});
      first = i + 1;
    }
  }
  return stretches;
}

std::vector<std::pair<std::int32_t, std::int32_t>> AirtimeMoments(const SampleStore& store,
                                                                  float below) {
  return AirtimeMoments(store, below, MayBeCompacted(store));
}

std::vector<std::pair<std::int32_t, std::int32_t>> AirtimeMoments(const SampleStore& store,
                                                                  float below,
                                                                  bool may_be_compacted) {
  std::vector<std::pair<std::int32_t, std::int32_t>> moments;
  const std::int32_t count = store.CountInStore();
  const auto is_airtime = [&](std::int32_t i) {
    return IsAirtime(ChannelValue(store.slots[i], kAirtimeChannel), below);
  };
  for (std::int32_t i = 0; i < count;) {
    if (!is_airtime(i)) {
      ++i;
      continue;
    }
    const std::int32_t first = i;
    bool held = false;
    // `held` is set on the sample before a hold and stops the loop after that sample is taken in,
    // so airtime on both sides of a hold gives two moments. Afterwards `i` is the slot after the
    // run.
    while (i < count && is_airtime(i) && !held) {
      held = i + 1 < count && IsHoldOrGap(store.slots[i], store.slots[i + 1], may_be_compacted);
      ++i;
    }
    // A moment that a hold ends lasts to its last sample's own time, as the recording's last.
    const std::int32_t end = i < count && !held ? store.slots[i].time : store.slots[i - 1].time;
    // With samples at 0, 100 and 200 ms, the first two below the threshold and no hold, the moment
    // is {0, 200}; were the recording to end at 100, it would be {0, 100}.
    moments.emplace_back(store.slots[first].time, end);
  }
  return moments;
}

}  // namespace kestrova
