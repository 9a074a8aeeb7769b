// The ride report of a full recording (1,000,000 samples): the figures alone, the acceptance
// check alone, and everything `kestrova-cli report REC.ksv` does after it starts (load the 20 MB
// file, the distance series, the figures, the acceptance check, the printed table).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "acceptance/acceptance_check.h"
#include "acceptance/ride_alignment.h"
#include "recording/store_ops.h"
#include "report/ride_report.h"
#include "report/ride_report_text.h"
#include "storage/recording_file.h"

namespace kestrova {
namespace {

// A ride sampled every 16 ms with hills of airtime, crests beyond the vertical limit and swings
// from side to side, so that every run tracker opens and closes runs all the time.
void FillRide(SampleStore& store) {
  for (std::int32_t k = 0; k <= kMaxSamples; ++k) {
    const float phase = static_cast<float>(k % 600) / 600.0f * 6.2831853f;
    store.slots[k] = Sample{k * 16, 1.0f + 4.5f * std::sin(phase), 2.5f * std::cos(phase * 3),
                            std::sin(phase * 2), 40.0f + 20.0f * std::sin(phase)};
  }
  store.count = kMaxSamples;
}

void BM_ComputeRideReport(benchmark::State& state) {
  auto store = std::make_unique<SampleStore>();
  FillRide(*store);
  ComputeDistance(*store, true);
  for (auto _ : state) {
    const RideReport report = ComputeRideReport(*store);
    benchmark::DoNotOptimize(report.airtime.total_ms);
  }
  const RideReport report = ComputeRideReport(*store);
  state.counters["airtime_moments"] = report.airtime.runs;
}
BENCHMARK(BM_ComputeRideReport)->Unit(benchmark::kMillisecond);

// The whole recording as one stretch: resampled (about 1,024,000 grid values), filtered, cut into
// events on every axis side, the onsets and the time below 0 G.
void BM_AcceptanceCheck(benchmark::State& state) {
  auto store = std::make_unique<SampleStore>();
  FillRide(*store);
  const std::span<const Sample> stretches[] = {{store->slots.get(), kMaxSamples}};
  for (auto _ : state) {
    const AcceptanceReport report = CheckAcceptance(stretches);
    benchmark::DoNotOptimize(report.grid_points);
  }
  const AcceptanceReport report = CheckAcceptance(stretches);
  state.counters["grid_points"] = static_cast<double>(report.grid_points);
  state.counters["events_assessed"] = report.sides[0].assessed;
}
BENCHMARK(BM_AcceptanceCheck)->Unit(benchmark::kMillisecond);

// Two full recordings of the same ride, the second started 3.21 s earlier, lined up by speed (the
// search's whole cost: the ride repeats every 9.6 s, so many shifts match about as well).
void BM_BestSpeedShiftOfFullStores(benchmark::State& state) {
  auto first = std::make_unique<SampleStore>();
  auto later = std::make_unique<SampleStore>();
  FillRide(*first);
  FillRide(*later);
  for (std::int32_t k = 0; k < kMaxSamples; ++k) later->slots[k].time += 3210;
  later->slots[0].time = 0;
  const std::span<const Sample> a(first->slots.get(), kMaxSamples);
  const std::span<const Sample> b(later->slots.get(), kMaxSamples);
  for (auto _ : state) {
    const RideShift shift = BestSpeedShift(a, b);
    benchmark::DoNotOptimize(shift.correlation);
  }
}
BENCHMARK(BM_BestSpeedShiftOfFullStores)->Unit(benchmark::kMillisecond);

void BM_ReportCommandOnFullFile(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "kestrova_ride_report_bench.ksv";
  {
    auto full = std::make_unique<SampleStore>();
    FillRide(*full);
    if (!SaveRecordingFile(path, *full).ok) {
      state.SkipWithError("cannot write the recording");
      return;
    }
  }
  auto store = std::make_unique<SampleStore>();
  std::size_t printed = 0;
  for (auto _ : state) {
    LoadRecordingFile(path, *store);
    ComputeDistance(*store, true);
    RideColumn ride(path.string(), ComputeRideReport(*store), true);
    ride.acceptance = CheckRideAcceptance(*store, AcceptanceLimits{});
    const std::string text = RideReportText({ride});
    printed = text.size();
    benchmark::DoNotOptimize(printed);
  }
  state.counters["samples"] = store->count;
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReportCommandOnFullFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova
