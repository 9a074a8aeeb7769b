#pragma once
// The ride report: the figures a rider asks of a recording (duration, top speed, distance, the G
// peaks, airtime, the time spent beyond each limit), each with the time it happened.
//
// The samples are slots 0 .. count - 1; the pending slot is no sample. A sample's reading holds
// from its time until the next sample's time, so every duration is a sum of sample intervals and
// the last sample lasts 0. An interval whose time goes backwards lasts 0 as well, and so does a
// hold or a gap (IsHoldOrGap), which is counted apart. A peak's time is
// that of the first sample reaching it. A value that is not finite is unreadable: it is counted,
// and takes part in no peak, no airtime and no limit.

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "channels/channels.h"
#include "recording/sample_store.h"

namespace kestrova {

struct RidePeak {
  bool found = false;        // false when no sample had a readable value
  float value = 0;           // for a ReportPeaks::kMagnitude channel the absolute value
  float reading = 0;         // the value as stored (the sign of a magnitude peak is its side)
  std::int32_t time_ms = 0;  // of the first sample that reaches the value
  std::int32_t sample = 0;   // its slot
};

// Runs of consecutive samples that meet a condition (below the airtime threshold, beyond a limit).
struct RideStretches {
  std::int64_t total_ms = 0;  // the summed intervals of every sample in a run
  std::int32_t runs = 0;
  std::int64_t longest_ms = 0;        // the first of the longest runs
  std::int32_t longest_start_ms = 0;  // time of its first sample
  std::int32_t longest_first = 0;     // slot of its first sample
  std::int32_t longest_last = 0;      // slot of its last sample
};

struct RideLimit {
  Channel channel = kVertical;
  bool upper = true;        // beyond means above the value, else below it
  std::int16_t tenths = 0;  // as the window's up-down holds it
  float value = 0;          // tenths / 10, the value a recording pauses beyond
  RideStretches beyond;
};

// Each channel's upper, then lower limit, for the channels with limits in channel order.
inline constexpr int kRideLimits = LimitValueCount();

struct RideReportOptions {
  float airtime_below = 0.0f;  // vertical G strictly below this is airtime
  // In tenths of a G, for the channels with limits: the window's.
  PerChannel<ChannelLimits> limits = DefaultLimits();
};

struct RideReport {
  std::int32_t samples = 0;
  std::int32_t first_time_ms = 0;
  std::int32_t last_time_ms = 0;
  std::int64_t duration_ms = 0;           // the sum of every sample's interval
  std::int32_t backward_steps = 0;        // intervals whose time goes backwards (counted as 0)
  std::int32_t holds = 0;                 // holds and gaps (IsHoldOrGap), counted as 0
  std::int64_t held_ms = 0;               // their intervals, summed
  PerChannel<std::int32_t> unreadable{};  // non-finite values
  bool distance_found = false;            // false without samples or when not finite
  float distance = 0;                     // the distance series up to the last sample
  // Each channel's peaks as kChannels[c].peaks asks for them: the highest reading (the largest
  // absolute value for kMagnitude), and for kExtremes the lowest; `lowest` of the others stays
  // not found.
  PerChannel<RidePeak> highest{};
  PerChannel<RidePeak> lowest{};
  float airtime_below = 0;
  RideStretches airtime;
  std::array<RideLimit, kRideLimits> limits{};

  std::int32_t UnreadableTotal() const {
    return std::accumulate(unreadable.begin(), unreadable.end(), std::int32_t{0});
  }
};

// A hold or a gap: two consecutive samples more than kHoldGapMs apart that compaction cannot have
// left. Nothing was recorded then: an automatic pause held the recording until it went on, or no
// reading could be read. "Optimize Data" drops only samples whose G readings equal both
// neighbours' (SameG), so it never leaves three samples in a row with the same G readings: a
// recording that holds such three was not compacted, and each long interval in it is a hold or a
// gap. In one that may have been compacted, a long interval between two samples whose readings
// are equal is a stretch that held one value, and counts as ride time at it; one whose readings
// differ compaction cannot have made. The sample before a hold or gap lasts nothing, like the last
// sample, and a run of samples (airtime, beyond a limit) ends there.
inline constexpr std::int32_t kHoldGapMs = 500;
// Whether "Optimize Data" may have compacted the recording (see above).
bool MayBeCompacted(const SampleStore& store);
bool IsHoldOrGap(const Sample& sample, const Sample& next, bool may_be_compacted);

// A stretch of riding between holds and gaps: slots `first` .. `last`, both included.
struct RidingStretch {
  std::int32_t first = 0;
  std::int32_t last = 0;
};
// The stretches of the store's samples between its holds and gaps, in order; together they hold
// every sample (none without samples).
std::vector<RidingStretch> RidingStretches(const SampleStore& store);
// The same for a store whose MayBeCompacted is already known.
std::vector<RidingStretch> RidingStretches(const SampleStore& store, bool may_be_compacted);

// The channel whose readings below the threshold are airtime.
inline constexpr Channel kAirtimeChannel = kVertical;

// Whether a reading of kAirtimeChannel is airtime: readable and strictly below the threshold.
inline bool IsAirtime(float reading, float below) {
  return std::isfinite(reading) && reading < below;
}

// The runs of the store's samples below the airtime threshold, each from its first sample's time
// to the time of the sample after its last (its own time for the recording's last sample and for
// a sample before a hold or gap).
std::vector<std::pair<std::int32_t, std::int32_t>> AirtimeMoments(const SampleStore& store,
                                                                  float below);
std::vector<std::pair<std::int32_t, std::int32_t>> AirtimeMoments(const SampleStore& store,
                                                                  float below,
                                                                  bool may_be_compacted);

// One pass over the samples. The store's distance series must have been computed
// (ComputeDistance) in the unit wanted.
RideReport ComputeRideReport(const SampleStore& store, const RideReportOptions& options = {});
RideReport ComputeRideReport(const SampleStore& store, const RideReportOptions& options,
                             bool may_be_compacted);

}  // namespace kestrova
