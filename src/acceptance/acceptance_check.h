#pragma once
// Would the ride be allowed? Each stretch of a recording, on the check's grid and filtered
// (FilteredStretch), is cut at levels 0.1 G apart: every continuous run at or beyond a level is an
// event, with its duration, compared with the axis side's limit curve. Events shorter than 0.2 s
// are counted and not assessed.
//
// The levels of a side lie beyond its rest value, 0.1 G apart: +Gz from 1.1 G (1.0 G is at rest),
// -Gz at -0.1, -0.2 ... (the vertical value itself at or below the level), and both sides of Gy
// and Gx from 0.1 G of their magnitude outward. A filtered value within 0.0001 G of a level counts
// as at it (the strip's tenths are not exact in binary); values beyond 20 G count at 20 G. Each
// grid value holds for one grid step, so an event of n grid values lasts n x 15.625 ms.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "acceptance/filtered_stretch.h"
#include "acceptance/limit_curves.h"
#include "recording/sample_store.h"

namespace kestrova {

inline constexpr double kLevelStepG = 0.1;
inline constexpr double kShortestAssessedS = 0.2;
inline constexpr int kMaxLevelTenths = 200;
// The onset is the least-squares slope of the filtered trace over 7 grid values (0.09375 s, the
// grid's nearest to 0.1 s). The guidance for it (G/s): the design aim, the most advised, the
// most a measured test should show.
inline constexpr int kOnsetWindowPoints = 7;
inline constexpr double kOnsetDesignAim = 5;
inline constexpr double kOnsetMostAdvised = 10;
inline constexpr double kOnsetMostMeasured = 15;

struct AcceptanceEvent {
  double level_g = 0;  // negative on the negative side
  double duration_s = 0;
  double start_ms = 0;  // on the recording's clock
  double limit_g = 0;   // the curve at the duration
  double margin_g = 0;  // how far inside the curve the level lies; negative: beyond it
  bool Beyond() const { return margin_g < -1e-9; }
};

struct SideAssessment {
  std::optional<AcceptanceEvent> worst;  // the smallest margin; of equal ones the earliest
  std::int32_t assessed = 0;
  std::int32_t too_short = 0;  // shorter than 0.2 s: not assessed
  // The worst assessed event at each level reached, by tenths of a G from 0 outward.
  std::vector<std::optional<AcceptanceEvent>> by_level;
  bool Beyond() const { return worst && worst->Beyond(); }
};

struct AxisOnset {
  bool found = false;  // false when no stretch had 7 grid values of the axis
  double g_per_s = 0;  // the steepest slope, with its sign
  double time_ms = 0;  // the middle of its window
};

struct AcceptanceReport {
  std::array<SideAssessment, kAcceptanceSides> sides{};
  std::array<AxisOnset, kAcceptanceAxes.size()> onset{};
  // Filtered vertical below 0 G: in total, and the longest stretch with its start.
  double below_zero_ms = 0;
  double longest_below_zero_ms = 0;
  double longest_below_zero_start_ms = 0;
  std::int32_t stretches = 0;
  std::int64_t grid_points = 0;

  // Any stretch of vertical below 0 G lasting 0.2 s or longer calls for the highest restraint
  // class.
  bool NeedsHighestRestraint() const {
    return longest_below_zero_ms >= kShortestAssessedS * 1000 - 1e-9;
  }
  bool AnyBeyond() const {
    for (const SideAssessment& side : sides) {
      if (side.Beyond()) return true;
    }
    return false;
  }
};

// Checks stretches one after another against `curves`, keeping the worst of all of them.
class AcceptanceCheck {
 public:
  explicit AcceptanceCheck(const LimitCurves& curves) : curves_(curves) {}
  void Add(const FilteredStretch& stretch);
  const AcceptanceReport& Report() const { return report_; }

 private:
  void AddSide(AxisSide side, std::span<const float> values, const FilteredStretch& stretch);
  void AddOnset(std::size_t axis, std::span<const float> values, const FilteredStretch& stretch);
  void AddBelowZero(std::span<const float> vertical, const FilteredStretch& stretch);

  const LimitCurves& curves_;
  AcceptanceReport report_;
};

// The check of the given stretches of samples (each between two holds or gaps).
AcceptanceReport CheckAcceptance(std::span<const std::span<const Sample>> stretches,
                                 const LimitCurves& curves = PublishedLimitCurves());

}  // namespace kestrova
