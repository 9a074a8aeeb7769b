/*
 * Turns the recording's state and figures into short texts, and works out where the panel may lie.
 * The functions keep no state: each answers from its arguments, so the panel can ask again at
 * every refresh. The placing half works on plain rectangles, first choosing a place for a new
 * panel, then judging whether a remembered one can still be reached.
 */
#include "live/live_view.h"

#include <algorithm>
#include <array>

#include "report/ride_report_text.h"
#include "text/format.h"

namespace kestrova {

LiveLoopState ReadLoopState(const RunFlags& flags) {
  // The hold flag counts only while a recording is active; one still set after the stop reads as
  // stopped.
  if (!flags.recording_active) return LiveLoopState::kStopped;
  return flags.pause_hold ? LiveLoopState::kHolding : LiveLoopState::kRecording;
}

std::string_view LoopStateText(LiveLoopState state) {
  switch (state) {
    case LiveLoopState::kRecording:
      return "Recording: the figures below since Start";
    case LiveLoopState::kHolding:
      return "Holding after a limit: Ctrl+Alt+C goes on";
    default:
      return "Not recording: the ride in the store";
  }
}

bool BeyondLimit(Channel channel, float value, const PerChannel<ChannelLimits>& limits) {
  if (!kChannels[channel].HasLimits()) return false;
  // A value equal to a limit is not beyond it, and neither is NaN, which compares false both ways.
  return value > LimitValue(limits[channel].max) || value < LimitValue(limits[channel].min);
}

RideReport LiveRideReport(const SampleStore& store, const PerChannel<ChannelLimits>& limits) {
  RideReportOptions options;
  options.limits = limits;
  return ComputeRideReport(store, options);
}

namespace {

std::string PeakValue(const RidePeak& peak) {
  return peak.found ? FormatText("%.1f", {peak.reading}) : "-";
}

}  // namespace

std::string SinceStartText(const RideReport& report, bool mph) {
  const std::string speed_unit(ChannelUnit(kSpeed, mph));
  return "Top " + PeakValue(report.highest[kSpeed]) + " " + speed_unit + "  Vert " +
         PeakValue(report.highest[kVertical]) + "/" + PeakValue(report.lowest[kVertical]) +
         " G  Lat " + PeakValue(report.highest[kLateral]) + " G  Air " +
         FormatText("%.1f", {report.airtime.total_ms / 1000.0}) + " s  Riding " +
         FormatText("%.1f", {report.duration_ms / 1000.0}) + " s";
}

ScreenRect StripOf(const ScreenRect& window_in_front) {
  return {window_in_front.left, window_in_front.top, window_in_front.left + 640,
          window_in_front.top + 10};
}

namespace {

bool Clear(const ScreenRect& place, std::span<const ScreenRect> keep_clear) {
  for (const ScreenRect& kept : keep_clear) {
    if (place.Overlaps(kept)) return false;
  }
  return true;
}

ScreenRect At(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

}  // namespace

ScreenRect FirstPanelPlace(std::span<const ScreenRect> work_areas, const ScreenRect& main_window,
                           std::span<const ScreenRect> keep_clear, int width, int height) {
  constexpr int kGap = 8;
  // Each further screen is tried at one spot, its top left corner plus the gap; a screen too small
  // for the panel fails Inside and is passed over.
  for (std::size_t k = 1; k < work_areas.size(); ++k) {
    const ScreenRect& area = work_areas[k];
    const ScreenRect place = At(area.left + kGap, area.top + kGap, width, height);
    if (place.Inside(area) && Clear(place, keep_clear)) return place;
  }
  // With no work area there is nothing to fit into, so this place is returned unchecked.
  if (work_areas.empty()) return At(main_window.right + kGap, main_window.top, width, height);
  const ScreenRect& area = work_areas.front();
  // The order is the preference. With the main window from 100 to 500 and a panel 300 wide, the
  // right place starts at 508 and the left one at 100 - 8 - 300 = -208, which fails Inside on a
  // screen that begins at 0.
  const std::array<ScreenRect, 5> candidates = {
      At(main_window.right + kGap, main_window.top, width, height),         // beside it, right
      At(main_window.left, main_window.bottom + kGap, width, height),       // below it
      At(main_window.left - kGap - width, main_window.top, width, height),  // beside it, left
      At(area.right - width, area.bottom - height, width, height),          // the screen's corner
      At(area.left, area.bottom - height, width, height),                   // the other corner
  };
  for (const ScreenRect& place : candidates) {
    if (place.Inside(area) && Clear(place, keep_clear)) return place;
  }
  // A screen too small for any of them: the corner, where it covers least of the window.
  return candidates[3];
}

bool PlaceOnScreens(const ScreenRect& place, std::span<const ScreenRect> screens) {
  constexpr int kBand = 24;   // about a title bar
  constexpr int kReach = 48;  // enough of it to take hold of
  if (place.Width() <= 0 || place.Height() <= 0) return false;
  const ScreenRect band{place.left, place.top, place.right, place.top + kBand};
  for (const ScreenRect& screen : screens) {
    const int left = std::max(band.left, screen.left);
    const int right = std::min(band.right, screen.right);
    // One screen must hold the band's full height but only 48 pixels of its width. On a screen
    // from 0 to 1920, a wide panel at left 1872 passes and one at 1873 does not.
    if (right - left >= kReach && band.top >= screen.top && band.bottom <= screen.bottom) {
      return true;
    }
  }
  return false;
}

}  // namespace kestrova
