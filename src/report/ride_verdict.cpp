/*
 * Reduces an acceptance check to one verdict with a sentence to show: false when a side went
 * beyond its limit, true when a side was assessed and none went beyond, and no value when nothing
 * could be judged. The sentence for a breach describes only the worst one.
 */
#include "report/ride_verdict.h"

#include <cmath>

#include "text/format.h"

namespace kestrova {
namespace {

// A limit in G to the hundredth, without a trailing 0: "2.0", "5.09".
std::string LimitG(double g) {
  std::string text = FormatText("%.2f", {g});
  if (text.ends_with('0')) text.pop_back();
  return text;
}

}  // namespace

std::string SideDirection(AxisSide side) {
  const bool plus = side.side == Side::kPositive;
  switch (side.axis) {
    case kVertical:
      return plus ? "into the seat" : "out of the seat";
    case kAcceleration:
      return plus ? "speeding up" : "braking";
    default:
      return plus ? "positive" : "negative";
  }
}

std::string LimitsName(const AcceptanceLimits& limits) {
  return limits.file.empty() ? "the published ride limits" : "the limits in " + limits.file;
}

std::string BreachText(AxisSide side, const AcceptanceEvent& e) {
  // Level and limit are written without their sign, since the direction words carry it.
  return FormatText(
      "%s %.1f G %s for %.1f s from %.1f s, where %s G is the limit for that long",
      {kChannels[side.axis].name, std::fabs(e.level_g),
       side.axis == kLateral ? "to the " + SideDirection(side) + " side" : SideDirection(side),
       e.duration_s, e.start_ms / 1000, LimitG(std::fabs(e.limit_g))});
}

RideVerdict JudgeRide(std::int32_t samples, const RideAcceptance& acceptance) {
  const std::string limits = LimitsName(acceptance.limits);
  if (samples == 0) return {std::nullopt, "not judged: the recording holds no samples"};
  const AcceptanceEvent* worst = nullptr;
  AxisSide worst_side;
  bool any_assessed = false;
  for (int s = 0; s < kAcceptanceSides; ++s) {
    const SideAssessment& side = acceptance.check.sides[static_cast<std::size_t>(s)];
    any_assessed = any_assessed || side.worst.has_value();
    // The smallest margin is the worst, so -0.5 G beats -0.2 G; on a tie the side met first stays.
    if (side.Beyond() && (worst == nullptr || side.worst->margin_g < worst->margin_g)) {
      worst = &*side.worst;
      worst_side = SideAt(s);
    }
  }
  if (worst != nullptr) return {false, "beyond " + limits + ": " + BreachText(worst_side, *worst)};
  // Must come before the final return: without it a ride with no assessed side would pass as
  // within the limits.
  if (!any_assessed) {
    return {std::nullopt,
            FormatText("not judged: no force beyond rest lasted %.1f s, the shortest the limits "
                       "cover",
                       {kShortestAssessedS})};
  }
  return {true, "within " + limits};
}

}  // namespace kestrova
