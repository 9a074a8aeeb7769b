// Compaction and the distance series over a full store of 1,000,000 samples.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "recording/sample_store.h"
#include "recording/store_ops.h"

namespace kestrova {
namespace {

// A ride sampled every 16 ms whose G values repeat in runs of four, so compaction keeps about
// half of the samples and moves most of them.
void FillRide(SampleStore& store) {
  for (std::int32_t k = 0; k <= kMaxSamples; ++k) {
    const float step = static_cast<float>(k / 4 % 50) * 0.1f;
    store.slots[k] = Sample{k * 16, 1 + step, step - 2, 0.5f, static_cast<float>(k % 120)};
  }
  store.count = kMaxSamples;
}

void BM_CompactSamples(benchmark::State& state) {
  auto store = std::make_unique<SampleStore>();
  for (auto _ : state) {
    state.PauseTiming();
    FillRide(*store);
    state.ResumeTiming();
    CompactSamples(*store);
    benchmark::DoNotOptimize(store->count);
  }
  state.counters["kept"] = store->count;
}
BENCHMARK(BM_CompactSamples)->Unit(benchmark::kMillisecond);

void BM_ComputeDistance(benchmark::State& state) {
  auto store = std::make_unique<SampleStore>();
  FillRide(*store);
  const bool mph = state.range(0) != 0;
  for (auto _ : state) {
    ComputeDistance(*store, mph);
    benchmark::DoNotOptimize(store->distance[kMaxSamples]);
  }
}
BENCHMARK(BM_ComputeDistance)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova
