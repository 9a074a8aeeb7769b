#pragma once
// The verdict a rider reads first: whether the ride stayed within the acceleration limits it was
// checked against, and if not, its worst breach in plain words.

#include <cstdint>
#include <optional>
#include <string>

#include "acceptance/acceptance_check.h"
#include "report/ride_acceptance.h"

namespace kestrova {

struct RideVerdict {
  std::optional<bool> within;  // none: the ride had nothing to judge
  std::string text;            // "within the published ride limits", ...
};

// Which way a side's force pushes the rider: "into the seat", "out of the seat", "speeding up",
// "braking"; lateral G has no such words, only "positive" and "negative".
std::string SideDirection(AxisSide side);

// "the published ride limits", or "the limits in prone.csv" for a user's curve file.
std::string LimitsName(const AcceptanceLimits& limits);

// An event beyond its curve as a rider reads it: "lateral 2.2 G to the positive side for 3.2 s
// from 30.8 s, where 2.0 G is the limit for that long".
std::string BreachText(AxisSide side, const AcceptanceEvent& event);

// "within LIMITS", "beyond LIMITS: " and the breach with the least margin (the worst events the
// acceptance rows show), or "not judged: " and why, for a ride of `samples` samples.
RideVerdict JudgeRide(std::int32_t samples, const RideAcceptance& acceptance);

}  // namespace kestrova
