// kestrova-cli's subcommands on a full recording (1,000,000 samples, the 20 MB file Save writes),
// each timed as a user sees it: the whole process, from start to exit, output to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "recognition/strip_bmp.h"
#include "recognition/strip_image.h"
#include "recognition/strip_painter.h"
#include "recording/sample_store.h"
#include "storage/recording_file.h"

extern char** environ;

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// A ride sampled every 16 ms whose G values repeat in runs of four (compaction keeps about half).
struct Files {
  fs::path dir, recording, strip;
  // Writes both input files before any timing starts. A failed save of the recording aborts the
  // program, as the benchmarks would have nothing to read.
  Files() {
    dir = fs::temp_directory_path() / ("kestrova-cli-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    recording = dir / "full.ksv";
    auto store = std::make_unique<SampleStore>();
    for (std::int32_t k = 0; k <= kMaxSamples; ++k) {
      // Integer division comes first: k = 0 to 3 give step 0, k = 4 to 7 give 0.1, and k = 196 to
      // 199 give 4.9, after which the pattern restarts at 200. The first G value thus runs from 1
      // to 5.9 and the second from -2 to 2.9.
      const float step = static_cast<float>(k / 4 % 50) * 0.1f;
      store->slots[k] = Sample{k * 16, 1 + step, step - 2, 0.5f, static_cast<float>(k % 120)};
    }
    store->count = kMaxSamples;
    if (!SaveRecordingFile(recording, *store).ok) std::abort();
    StripImage image;
    PaintSpeedField(image.Surface(), 171, 64, kHudSpeed, kHudBackground);
    for (int x : {300, 400, 500}) PaintGField(image.Surface(), x, 1.5f, kHudGreen, kHudBackground);
    strip = dir / "strip.bmp";
    const std::vector<std::uint8_t> bmp = EncodeStripBmp(image.View());
    // The temporary stream closes at the end of this statement, so the bitmap is flushed before a
    // child process opens it.
    std::ofstream(strip, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  }
  ~Files() {
    // The error_code overload reports failure without throwing, which a destructor must not do; a
    // directory that cannot be removed is left behind.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

// The files are built on the first call, shared by the benchmarks that follow, and removed when
// the program exits normally.
const Files& TheFiles() {
  static const Files files;
  return files;
}

// Runs kestrova-cli with `args`, stdout and stderr to /dev/null; its exit status. Adds the
// process's own processor time (user and system) to `cpu_seconds`: on a busy machine the wall
// time says more about the other processes than about this one.
int RunCli(const std::vector<std::string>& args, double& cpu_seconds) {
  std::vector<char*> argv;
  std::string program = KESTROVA_CLI;
  argv.push_back(program.data());
  // posix_spawn takes non-const char pointers, so argv points into these copies. They must stay
  // alive and unresized until the spawn returns.
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number directly. The -1 cannot be mistaken for an exit status,
  // which is 0 to 255.
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  // wait4 reaps the child and reports the usage of that child, where RUSAGE_CHILDREN would
  // accumulate over the earlier runs.
  wait4(pid, &status, 0, &usage);
  // Seconds and microseconds are summed separately: 0.9 s of user time and 0.3 s of system time
  // add 1.2.
  cpu_seconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // A child ended by a signal has no exit status; -1 makes the crash show up as a mismatch.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Cli(benchmark::State& state, std::vector<std::string> args, int expected_status) {
  const Files& files = TheFiles();
  // `args` is this call's own copy, so the placeholders can be replaced in place. "REC" and
  // "STRIP" must match exactly, while anything starting with "OUT" becomes a file of that name in
  // the temporary directory, removed along with it.
  for (std::string& arg : args) {
    if (arg == "REC") arg = files.recording.string();
    if (arg == "STRIP") arg = files.strip.string();
    if (arg.starts_with("OUT")) arg = (files.dir / arg).string();
  }
  double cpu_seconds = 0;
  for (auto _ : state) {
    // Without this check, a command that failed early would be reported as a very fast one.
    if (RunCli(args, cpu_seconds) != expected_status) state.SkipWithError("unexpected exit status");
  }
  // The sum over the loop is divided by the iteration count: 0.5 s over 10 runs shows as 50 ms.
  state.counters["process_cpu_ms"] =
      benchmark::Counter(cpu_seconds * 1000, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_Cli, info, {"info", "REC"}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, info_json, {"info", "REC", "--json"}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, listing, {"listing", "REC"}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, distance, {"distance", "REC"}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, export_csv, {"export", "REC", "--csv", "OUT.csv"}, 0)
    ->Unit(benchmark::kMillisecond);
// The output name differs from that of the full export, so neither benchmark overwrites the
// other's file.
BENCHMARK_CAPTURE(BM_Cli, export_range,
                  {"export", "REC", "--csv", "OUT-range.csv", "--from", "4000000", "--to",
                   "8000000"},
                  0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, compact, {"compact", "REC", "OUT.ksv"}, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, plot, {"plot", "REC", "--png", "OUT.png"}, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, plot_fit_annotated,
                  {"plot", "REC", "--png", "OUT-fit.png", "--fit", "--size", "1600x600",
                   "--annotate", "--show", "vert,lat,acc,spd"},
                  0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Cli, decode_calibrate, {"decode", "STRIP", "--calibrate"}, 0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova
