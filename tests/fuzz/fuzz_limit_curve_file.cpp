// Feeds arbitrary bytes to the limit curve file parser: it must never crash, a refusal names its
// line, and whatever it accepts must be curves the check can use (points in rising durations, on
// the right side of 0) that a ride can be checked against.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "acceptance/acceptance_check.h"
#include "acceptance/curve_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CurveFileResult result = ParseLimitCurveFile(text, "fuzz.csv");
  if (!result.ok) {
    if (result.message.empty() || result.line < 0) std::abort();
    if (result.line > 0 && !result.message.starts_with("line ")) std::abort();
    return 0;
  }
  for (int s = 0; s < kAcceptanceSides; ++s) {
    const LimitCurve& curve = result.curves[static_cast<std::size_t>(s)];
    if (curve.points.empty()) std::abort();
    for (std::size_t k = 0; k < curve.points.size(); ++k) {
      const CurvePoint& p = curve.points[k];
      if (!std::isfinite(p.duration_s) || !std::isfinite(p.g) || p.duration_s < 0) std::abort();
      if ((p.g > 0) != (SideAt(s).side == Side::kPositive)) std::abort();
      if (k > 0 && p.duration_s <= curve.points[k - 1].duration_s) std::abort();
    }
    if (!std::isfinite(LimitAt(curve, 0.7))) std::abort();
  }
  // A short ride with one hill, checked against the file's curves.
  std::vector<Sample> ride;
  for (std::int32_t k = 0; k < 64 * 4; ++k) {
    const float hill = (k > 64 && k < 160) ? 4.0f : 1.0f;
    ride.push_back({k * 16, hill, hill - 1, 1 - hill, 30});
  }
  const std::span<const Sample> stretches[] = {ride};
  const AcceptanceReport report = CheckAcceptance(stretches, result.curves);
  for (const SideAssessment& side : report.sides) {
    if (side.worst && !std::isfinite(side.worst->margin_g)) std::abort();
  }
  return 0;
}
