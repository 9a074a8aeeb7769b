/*
 * Filters the checked stretches one after the other and writes their grid points as CSV lines,
 * gathered in a buffer that goes to the sink in pieces.
 */
#include "report/filtered_csv.h"

#include <string>

#include "acceptance/filtered_stretch.h"
#include "report/ride_acceptance.h"
#include "text/format.h"

namespace kestrova {

void WriteFilteredCsv(const SampleStore& store, const TimeRange& range,
                      const std::function<void(std::string_view)>& sink) {
  sink(std::string(kFilteredCsvHeader) + "\n");
  std::string chunk;
  for (std::span<const Sample> samples : CheckedStretches(store)) {
    const FilteredStretch stretch = FilterStretch(samples);
    for (std::size_t k = 0; k < stretch.points; ++k) {
      const double t = stretch.TimeMs(k);
      // The range is applied after the whole stretch is filtered, so a narrower range does not
      // change the values written.
      if (t < static_cast<double>(range.from_ms) || t > static_cast<double>(range.to_ms)) continue;
      AppendFormatted(chunk, "%.3f", {t});
      for (const std::vector<float>& axis : stretch.axes) {
        chunk += ',';
        if (!axis.empty()) AppendFloatText(chunk, axis[k]);
      }
      chunk += '\n';
      if (chunk.size() > 1 << 16) sink(chunk), chunk.clear();
    }
  }
  sink(chunk);
}

}  // namespace kestrova
