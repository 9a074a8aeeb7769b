#pragma once
// The series the acceptance check uses, as CSV: each checked stretch of the recording resampled
// to 64 values a second and filtered (FilteredStretch), one line per grid time, so that a user
// can check it with their own tools.

#include <functional>
#include <string_view>

#include "recording/sample_store.h"
#include "report/recording_summary.h"

namespace kestrova {

inline constexpr std::string_view kFilteredCsvHeader =
    "time_ms,vertical_g,lateral_g,acceleration_g";

// The header, then one line per grid time in `range`: the time in ms with three decimals (grid
// times are 1/64 s apart, so the text is exact) and each axis as the shortest text that reads
// back as the same float, empty where the stretch held no readable value of it.
void WriteFilteredCsv(const SampleStore& store, const TimeRange& range,
                      const std::function<void(std::string_view)>& sink);

}  // namespace kestrova
