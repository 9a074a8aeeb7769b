#pragma once
// The acceptance check as the report gives it: each stretch of a recording checked on its own
// against the published limit curves or a user's, and how the rides of a report line up.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "acceptance/acceptance_check.h"
#include "acceptance/limit_curves.h"
#include "acceptance/ride_alignment.h"
#include "recording/sample_store.h"
#include "report/ride_report.h"

namespace kestrova {

// The curves a report checks against: the published ones, or those of a user's file in place of
// the ones it names.
struct AcceptanceLimits {
  LimitCurves curves = PublishedLimitCurves();
  std::string file;  // the user's curve file, "" for none
  std::array<bool, kAcceptanceSides> from_file{};
};

struct RideAcceptance {
  AcceptanceReport check;
  AcceptanceLimits limits;
};

// The stretches of the store's samples that the check takes one by one: its riding stretches
// between holds and gaps (RidingStretches), where no samples arrived and the strip showed
// nothing the check could bridge, each in pieces of at most 12 hours (SplitLongStretch).
std::vector<std::span<const Sample>> CheckedStretches(const SampleStore& store);
// The same from the store's riding stretches, already found.
std::vector<std::span<const Sample>> CheckedStretches(const SampleStore& store,
                                                      std::span<const RidingStretch> between);

RideAcceptance CheckRideAcceptance(const SampleStore& store, const AcceptanceLimits& limits);
RideAcceptance CheckRideAcceptance(const SampleStore& store, std::span<const RidingStretch> riding,
                                   const AcceptanceLimits& limits);

// Where the limits come from: kLimitsSourceLine, and the sides whose curves came from the user's
// file ("...; the curves of +Gy are the user's, from prone.csv").
std::string LimitsSourceText(const AcceptanceLimits& limits);

// How a ride of a report lines up with the first one.
struct RideLineUp {
  enum class How { kLead, kSpeed, kStarts, kChosen };
  How how = How::kLead;
  std::int32_t align_ms = 0;  // the ride's moment that lines up with the others'
  RideShift shift;            // the speed match tried (kSpeed, kStarts)
};

// Each ride lined up with the first: at `chosen` (one time per ride) when given, else by the best
// match of its speed trace with the first ride's, or at its start when none matches well.
std::vector<RideLineUp> LineUpRides(const std::vector<const SampleStore*>& stores,
                                    const std::vector<std::int32_t>& chosen);

// "by speed, shifted by 3.210 s (r 0.998)" (its moment 3.210 s after its first sample lines up
// with the first ride's first sample), "at its start: no shift within 60 s matches the first
// ride's speed well (best r 0.12)", "at 12.000 s (--align-at)"; "" for the lead ride.
std::string LineUpText(const RideLineUp& line_up);

}  // namespace kestrova
