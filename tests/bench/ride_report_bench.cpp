// The ride report of a full recording (1,000,000 samples): the figures alone, and everything
// `kestrova-cli report REC.ksv` does after it starts (load the 20 MB file, the distance series,
// the figures, the printed table).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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
    const std::string text =
        cli::RideReportText({{path.string(), ComputeRideReport(*store), true}});
    printed = text.size();
    benchmark::DoNotOptimize(printed);
  }
  state.counters["samples"] = store->count;
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReportCommandOnFullFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova
