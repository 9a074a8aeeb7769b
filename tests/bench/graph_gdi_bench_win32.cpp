// Times the graph redraw on GDI (a 640 x 480, 24-bit DIB section in a memory DC) for a full
// store, and checks that GDI draws the same pixels as the software canvas. Run under Wine:
//   wine graph_gdi_bench.exe
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "graph/canvas_win32.h"
#include "graph/graph_render.h"
#include "graph/software_canvas.h"

namespace kestrova {
namespace {

constexpr int kWidth = SoftwareCanvas::kWidth;
constexpr int kHeight = SoftwareCanvas::kHeight;

// Forwards everything but text: the labels use different fonts on the two canvases.
class WithoutText : public Canvas {
 public:
  // Holds only a reference, so the wrapped canvas must outlive this one.
  explicit WithoutText(Canvas& inner) : inner_(inner) {}
  void SetBrushColor(Color c) override { inner_.SetBrushColor(c); }
  void FillRect(int l, int t, int r, int b) override { inner_.FillRect(l, t, r, b); }
  void SetPenColor(Color c) override { inner_.SetPenColor(c); }
  void MoveTo(int x, int y) override { inner_.MoveTo(x, y); }
  void LineTo(int x, int y) override { inner_.LineTo(x, y); }
  void PutText(int, int, std::string_view) override {}

 private:
  Canvas& inner_;
};

// Overwrites every slot and reseeds with the same constant, so a run is repeatable and nothing
// from an earlier fill remains. The hostile fill draws extra random numbers per sample, so its
// noise also departs from the smooth fill's.
void FillStore(SampleStore& store, bool hostile) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
  for (std::int32_t i = 0; i < kStoreSlots; ++i) {
    const double t = i * 16.0;
    Sample& s = store.slots[i];
    s.time = i * 16;
    s.vertical = static_cast<float>(1 + 2 * std::sin(t / 3000)) + noise(rng);
    s.lateral = static_cast<float>(1.5 * std::sin(t / 1700)) + noise(rng);
    s.acceleration = static_cast<float>(0.5 * std::cos(t / 900)) + noise(rng);
    s.speed = static_cast<float>(40 + 30 * std::sin(t / 5000)) + noise(rng) * 10;
    // Tested after `hostile`, so a smooth fill draws no number here. On average one sample in 500
    // becomes NaN or 1e30, about half each, values that cannot be turned into a pixel row
    // directly.
    if (hostile && rng() % 500 == 0) s.vertical = rng() % 2 ? NAN : 1e30f;
    // Moves about one sample in 2000 back by up to 99,999 ms, so times stop ascending and early
    // ones can turn negative: slot 10, at 160 ms, can drop to -99,839.
    if (hostile && rng() % 2000 == 0) s.time -= static_cast<std::int32_t>(rng() % 100000);
  }
  store.count = kMaxSamples;
}

// Counter ticks divided by ticks per second. Only the difference between two calls means anything.
double Seconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace
}  // namespace kestrova

int main() {
  using namespace kestrova;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dc == nullptr || bitmap == nullptr) return 1;
  HGDIOBJ original = SelectObject(dc, bitmap);
  const int stride = (kWidth * 3 + 3) & ~3;

  auto store = std::make_unique<SampleStore>();
  int status = 0;
  for (bool hostile : {false, true}) {
    FillStore(*store, hostile);
    for (int scale : {200, 150}) {
      GraphInputs in;
      in.time_scale_position = scale;
      in.shown[kAcceleration] = in.shown[kSpeed] = true;
      {
        GdiCanvas gdi(dc);
        for (SeriesDrawing drawing : {SeriesDrawing::kReduced, SeriesDrawing::kEverySample}) {
          const int runs = drawing == SeriesDrawing::kReduced ? 20 : 3;
          GraphView view;
          const double start = Seconds();
          for (int r = 0; r < runs; ++r) RenderGraph(*store, in, gdi, view, {}, drawing);
          GdiFlush();
          const double ms = (Seconds() - start) * 1000 / runs;
          std::printf("%s store, time scale %d, %s: %.2f ms per redraw\n",
                      hostile ? "hostile" : "smooth", scale,
                      drawing == SeriesDrawing::kReduced ? "reduced" : "every sample", ms);
        }
      }
      // Same pixels as the software canvas (text left out on both).
      {
        GdiCanvas gdi(dc);
        WithoutText gdi_lines(gdi);
        SoftwareCanvas software;
        WithoutText software_lines(software);
        GraphView view_gdi, view_software;
        RenderGraph(*store, in, gdi_lines, view_gdi);
        RenderGraph(*store, in, software_lines, view_software);
        GdiFlush();
        long mismatches = 0;
        for (int y = 0; y < kHeight; ++y) {
          const auto* row = static_cast<const unsigned char*>(bits) + y * stride;
          for (int x = 0; x < kWidth; ++x) {
            const Color gdi_pixel = row[3 * x + 2] | (row[3 * x + 1] << 8) | (row[3 * x] << 16);
            if (gdi_pixel != software.Pixel(x, y)) ++mismatches;
          }
        }
        std::printf("  pixels differing from the software canvas: %ld\n", mismatches);
        if (mismatches != 0) status = 2;
      }
    }
  }
  SelectObject(dc, original);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return status;
}
