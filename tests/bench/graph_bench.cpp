// Redraw and listing costs on a full store: the redraw at the widest time scale (some 130,000
// samples of each series on screen) and at the default one, and the "Show" listing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "graph/graph_render.h"
#include "graph/listing.h"
#include "graph/software_canvas.h"

namespace kestrova {
namespace {

// A full store at 61 samples a second: smooth rides with a little noise.
const SampleStore& FullStore() {
  static const std::unique_ptr<SampleStore> store = [] {
    auto s = std::make_unique<SampleStore>();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
    for (std::int32_t i = 0; i < kStoreSlots; ++i) {
      const double t = i * 16.0;
      s->slots[i] = Sample{i * 16, static_cast<float>(1 + 2 * std::sin(t / 3000)) + noise(rng),
                           static_cast<float>(1.5 * std::sin(t / 1700)) + noise(rng),
                           static_cast<float>(0.5 * std::cos(t / 900)) + noise(rng),
                           static_cast<float>(40 + 30 * std::sin(t / 5000))};
    }
    s->count = kMaxSamples;
    return s;
  }();
  return *store;
}

// Counts calls without drawing: the renderer's own cost.
class NullCanvas : public Canvas {
 public:
  void SetBrushColor(Color) override {}
  void FillRect(int, int, int, int) override {}
  void SetPenColor(Color) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override { ++lines; }
  void PutText(int, int, std::string_view) override {}
  long lines = 0;
};

template <typename CanvasType>
void Redraw(benchmark::State& state, int time_scale_position, SeriesDrawing drawing) {
  const SampleStore& store = FullStore();
  GraphInputs in;
  in.time_scale_position = time_scale_position;
  in.time_position = 100'000;
  in.shown[kAcceleration] = in.shown[kSpeed] = true;
  CanvasType canvas;
  GraphView view;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RenderGraph(store, in, canvas, view, {}, drawing));
  }
}

void BM_RedrawWidestScale(benchmark::State& state) {
  Redraw<SoftwareCanvas>(state, 200, SeriesDrawing::kReduced);
}
void BM_RedrawWidestScaleEverySample(benchmark::State& state) {
  Redraw<SoftwareCanvas>(state, 200, SeriesDrawing::kEverySample);
}
void BM_RedrawDefaultScale(benchmark::State& state) {
  Redraw<SoftwareCanvas>(state, 150, SeriesDrawing::kReduced);
}
void BM_RendererOnlyWidestScale(benchmark::State& state) {
  Redraw<NullCanvas>(state, 200, SeriesDrawing::kReduced);
}

void BM_ShowListingFullStore(benchmark::State& state) {
  const SampleStore& store = FullStore();
  ListLines list;
  for (auto _ : state) {
    ShowListing(store, list);
    benchmark::DoNotOptimize(list.size());
  }
}

BENCHMARK(BM_RedrawWidestScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWidestScaleEverySample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawDefaultScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererOnlyWidestScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowListingFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova
