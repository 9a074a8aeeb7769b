#pragma once
// The acceptance check in the report's table: for each axis side pass or beyond, the events
// assessed and the worst one; the largest onset per axis; the time below 0 G with the restraint
// remark; how the rides line up.

#include <string>
#include <string_view>
#include <vector>

#include "report/ride_report_text.h"

namespace kestrova {

// What an acceptance event is, and why its G is not the peak's: one sentence for a rider.
inline constexpr std::string_view kAcceptanceEventMeaning =
    "an event is a force held at or beyond a level of G, measured on the readings smoothed by a "
    "5 Hz filter as the limits intend, so its G can be below the peak reading";

// "+Gz (into the seat)", "-Gy (lateral, negative)".
std::string SideTitle(AxisSide side);

// "4.5 G for 1.453 s from 3.391 s: limit 5.09 G, margin 0.59 G".
std::string EventText(const AcceptanceEvent& event);

// The rows, one cell per ride ("-" for a ride without the check); none when no ride has it.
std::vector<RideRow> AcceptanceRows(const std::vector<RideColumn>& rides);

// The row that says how each ride lines up with the first; none for a single ride.
std::vector<RideRow> LineUpRows(const std::vector<RideColumn>& rides);

}  // namespace kestrova
