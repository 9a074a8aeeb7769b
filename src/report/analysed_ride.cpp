/*
 * Gathers the results of one pass of analysis over each recording and then ties the rides of a
 * report together. AnalyseRide fills a ride on its own, aligned at its first sample; MakeRideSet
 * does this for each input and, with several, replaces that alignment by the line-up's.
 */
#include "report/analysed_ride.h"

namespace kestrova {

AnalysedRide AnalyseRide(const SampleStore& store, std::string name,
                         const RideAnalysisOptions& options, std::string load_note) {
  const bool may_be_compacted = MayBeCompacted(store);
  AnalysedRide ride{
      .store = &store,
      .may_be_compacted = may_be_compacted,
      .stretches = RidingStretches(store, may_be_compacted),
      .airtime_moments = AirtimeMoments(store, options.figures.airtime_below, may_be_compacted),
      .column =
          RideColumn(std::move(name), ComputeRideReport(store, options.figures, may_be_compacted),
                     options.mph),
      .load_note = std::move(load_note),
  };
  // The order matters: the check reads the stretches found above, and the verdict reads the
  // check's result.
  ride.column.acceptance = CheckRideAcceptance(store, ride.stretches, options.acceptance);
  ride.column.verdict = JudgeRide(ride.column.report.samples, *ride.column.acceptance);
  ride.align_ms = ride.column.report.first_time_ms;
  return ride;
}

std::vector<RideColumn> RideSet::Columns() const {
  std::vector<RideColumn> columns;
  columns.reserve(rides.size());
  for (const AnalysedRide& ride : rides) columns.push_back(ride.column);
  return columns;
}

RideSet MakeRideSet(const std::vector<RideInput>& inputs, const RideAnalysisOptions& options,
                    const std::vector<std::int32_t>& align_at) {
  RideSet set{options, {}};
  set.rides.reserve(inputs.size());
  for (const RideInput& input : inputs) {
    set.rides.push_back(AnalyseRide(*input.store, input.name, options, input.load_note));
  }
  if (set.rides.size() > 1) {
    std::vector<const SampleStore*> stores;
    stores.reserve(inputs.size());
    for (const RideInput& input : inputs) stores.push_back(input.store);
    // The stores are listed in the order of the inputs, so line_ups[k] belongs to rides[k]. A
    // non-empty align_at needs an entry for each ride, as LineUpRides indexes it by ride.
    const std::vector<RideLineUp> line_ups = LineUpRides(stores, align_at);
    for (std::size_t k = 0; k < set.rides.size(); ++k) {
      set.rides[k].column.line_up = line_ups[k];
      set.rides[k].align_ms = line_ups[k].align_ms;
    }
  }
  return set;
}

}  // namespace kestrova
