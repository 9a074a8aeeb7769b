// Times Save and Load of a full store (a 20,000,024-byte recording file) in a folder given on the
// command line: the portable writer and reader natively, the Win32 file commands (temporary file,
// flush to disk, replace) in the Windows build. Prints the median, lowest and highest of each.
//
//   recording_file_timing DIR [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "storage/recording_file.h"
#ifdef _WIN32
#include "storage/atomic_file_system_win32.h"
#include "storage/recording_file_win32.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

void FillRide(kestrova::SampleStore& store) {
  for (std::int32_t k = 0; k < kestrova::kStoreSlots; ++k) {
    const float step = static_cast<float>(k % 50) * 0.1f;
    store.slots[k] =
        kestrova::Sample{k * 16, 1 + step, step - 2, 0.5f, static_cast<float>(k % 120)};
  }
  store.count = kestrova::kMaxSamples;
}

bool Save(const std::filesystem::path& path, const kestrova::SampleStore& store) {
#ifdef _WIN32
  return kestrova::SaveRecordingFile(path, store, kestrova::Win32FileSystem()).ok;
#else
  return kestrova::SaveRecordingFile(path, store).ok;
#endif
}

bool Load(const std::filesystem::path& path, kestrova::SampleStore& store) {
#ifdef _WIN32
  return kestrova::LoadRecordingFileWin32(path.wstring(), store).outcome ==
         kestrova::LoadOutcome::kLoaded;
#else
  return kestrova::LoadRecordingFile(path, store).outcome == kestrova::LoadOutcome::kLoaded;
#endif
}

void Print(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s: median %.1f ms, lowest %.1f ms, highest %.1f ms (%zu runs)\n", what,
              ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: recording_file_timing DIR [RUNS]\n");
    return 1;
  }
  const std::filesystem::path path = std::filesystem::path(argv[1]) / "timing.ksv";
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  auto store = std::make_unique<kestrova::SampleStore>();
  auto loaded = std::make_unique<kestrova::SampleStore>();
  FillRide(*store);
  std::vector<double> save_ms, load_ms;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    if (!Save(path, *store)) {
      std::fprintf(stderr, "save failed\n");
      return 2;
    }
    save_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    start = Clock::now();
    if (!Load(path, *loaded) || loaded->count != store->count) {
      std::fprintf(stderr, "load failed\n");
      return 2;
    }
    load_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  Print("save", save_ms);
  Print("load", load_ms);
  std::filesystem::remove(path);
  return 0;
}
