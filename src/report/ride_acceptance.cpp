/*
 * Connects a recording to the acceptance check and finds the moments at which several rides line
 * up. CheckedStretches turns the riding stretches into views of the store's samples, which
 * CheckRideAcceptance passes on with the limit curves. LineUpRides settles for each ride a moment
 * and how it was found, and LineUpText puts that into words for the table.
 */
#include "report/ride_acceptance.h"

#include <cmath>

#include "acceptance/filtered_stretch.h"
#include "report/ride_report.h"
#include "report/ride_report_text.h"
#include "text/format.h"

namespace kestrova {

std::vector<std::span<const Sample>> CheckedStretches(const SampleStore& store) {
  return CheckedStretches(store, RidingStretches(store));
}

std::vector<std::span<const Sample>> CheckedStretches(const SampleStore& store,
                                                      std::span<const RidingStretch> between) {
  std::vector<std::span<const Sample>> stretches;
  for (const RidingStretch& s : between) {
    // The span looks into the store's own slots, so the store must outlive the result. Both ends
    // of a stretch belong to it, hence the + 1: slots 10 to 14 are 5 samples.
    const std::span<const Sample> riding(store.slots.get() + s.first,
                                         static_cast<std::size_t>(s.last - s.first + 1));
    for (std::span<const Sample> piece : SplitLongStretch(riding)) stretches.push_back(piece);
  }
  return stretches;
}

RideAcceptance CheckRideAcceptance(const SampleStore& store, const AcceptanceLimits& limits) {
  return CheckRideAcceptance(store, RidingStretches(store), limits);
}

RideAcceptance CheckRideAcceptance(const SampleStore& store, std::span<const RidingStretch> riding,
                                   const AcceptanceLimits& limits) {
  // The limits travel with the result so that the report can say which curves were used and where
  // they came from.
  return {CheckAcceptance(CheckedStretches(store, riding), limits.curves), limits};
}

std::string LimitsSourceText(const AcceptanceLimits& limits) {
  std::string text(kLimitsSourceLine);
  if (limits.file.empty()) return text;
  std::string sides;
  for (int s = 0; s < kAcceptanceSides; ++s) {
    if (limits.from_file[static_cast<std::size_t>(s)]) {
      sides += (sides.empty() ? "" : ", ") + SideName(SideAt(s));
    }
  }
  return text + "; the curves of " + sides + " are the user's, from " + limits.file;
}

std::vector<RideLineUp> LineUpRides(const std::vector<const SampleStore*>& stores,
                                    const std::vector<std::int32_t>& chosen) {
  std::vector<RideLineUp> line_ups;
  const auto samples = [](const SampleStore& store) {
    return std::span<const Sample>(store.slots.get(),
                                   static_cast<std::size_t>(store.CountInStore()));
  };
  const auto first_time = [](const SampleStore& store) {
    return store.CountInStore() > 0 ? store.slots[0].time : 0;
  };
  for (std::size_t k = 0; k < stores.size(); ++k) {
    RideLineUp line_up;
    // Chosen times replace the matching for all rides, the first included, so the list must hold
    // one time per store.
    if (!chosen.empty()) {
      line_up.how = k == 0 ? RideLineUp::How::kLead : RideLineUp::How::kChosen;
      line_up.align_ms = chosen[k];
    } else if (k == 0) {
      line_up.align_ms = first_time(*stores[0]);
    } else {
      // Each ride is matched against the first one, not its neighbour, so an error in one match
      // does not carry over to the next.
      line_up.shift = BestSpeedShift(samples(*stores[0]), samples(*stores[k]));
      line_up.how = line_up.shift.matched ? RideLineUp::How::kSpeed : RideLineUp::How::kStarts;
      // The shift counts from the ride's own first sample: a ride that starts at 2000 ms with a
      // shift of 350.4 ms lines up at 2350 ms.
      line_up.align_ms =
          first_time(*stores[k]) + static_cast<std::int32_t>(std::lround(line_up.shift.shift_ms));
    }
    line_ups.push_back(line_up);
  }
  return line_ups;
}

std::string LineUpText(const RideLineUp& line_up) {
  const RideShift& shift = line_up.shift;
  switch (line_up.how) {
    case RideLineUp::How::kLead:
      return "";
    case RideLineUp::How::kSpeed:
      return FormatText("by speed, shifted by %.3f s (r %.3f)",
                        {shift.shift_ms / 1000, shift.correlation});
    case RideLineUp::How::kStarts:
      // Two cases share kStarts: either no shift could be tried, and there is no correlation to
      // quote, or the best one found was too weak, and its r is shown.
      if (!shift.tried) return "at its start: the speed traces are too short or too even to match";
      return FormatText(
          "at its start: no shift within %d s matches the first ride's speed well (best r %.2f)",
          {static_cast<int>(kMaxRideShiftMs / 1000), shift.correlation});
    case RideLineUp::How::kChosen:
      // Leaves the switch for the text below, which gives the chosen time itself instead of a
      // shift.
      break;
  }
  return "at " + SecondsText(line_up.align_ms) + " s (--align-at)";
}

}  // namespace kestrova
