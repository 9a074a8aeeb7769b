// kestrova-cli remote: what a serial remote sends, as the program decodes it, so that a rider can
// check a remote before a ride. Replayed from a file of received bytes, or live from a port.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli_command.h"
#include "remote_line.h"
#include "serial/arrived_bytes.h"
#include "serial/line_settings.h"
#include "serial/serial_mouse.h"
#include "text/format.h"
#include "text/utf8_path.h"

namespace kestrova::cli {
namespace {

#ifdef _WIN32
// Decodes what a serial remote sends and prints each event on its own line of stdout. The bytes
// come from a file, decoded in a single scan, or from an open line that is scanned again and
// again. Both paths build a SerialMouse, attach the same printing handlers before the first scan
// and let Scan raise the events. The live source is a COM port number on Windows and a device path
// elsewhere.
constexpr int kMaxPortNumber = 255;
const OptionSpec kLiveOption = {
    "--port", "N",
    FormatText("listen live on COM port N (1 .. %d) at the remote's settings", {kMaxPortNumber})};
constexpr const char* kLiveExample = "kestrova-cli.exe remote --port 2";
#else
const OptionSpec kLiveOption = {"--device", "PATH",
                                "listen live on a serial device file at the remote's settings"};
constexpr const char* kLiveExample = "kestrova-cli remote --device /dev/ttyUSB0";
#endif
const OptionSpec kReplayOption = {"--replay", "BYTES.bin", "decode the bytes of a file"};

const CommandSyntax kSyntax = {
    .name = "remote",
    .operands = "",
    .min_operands = 0,
    .max_operands = 0,
    .summary = "prints what a serial remote sends (key N, buttons N, move DX DY)",
    .details =
        "Decodes the bytes of a serial remote as the window does and prints every event on a line "
        "of its own: \"key N\" for a control byte (17 starts and 18 stops a recording), "
        "\"buttons N\" and \"move DX DY\" for mouse packets. --replay decodes a file of received "
        "bytes as if they had all arrived before one scan (a packet cut off at the end raises "
        "nothing); the live option listens at 1200 baud, 7 data bits, no parity, 1 stop bit, RTS "
        "on, DTR off until interrupted. A port that cannot be opened ends with status 2.",
    .options = {&kReplayOption, &kLiveOption},
    .examples = {"kestrova-cli remote --replay received.bin", kLiveExample},
};

// Checked against the file's size before the buffer is allocated, so an oversized file costs no
// memory.
constexpr std::streamoff kMaxReplayBytes = std::streamoff{64} * 1024 * 1024;

// Fills in kSyntax for the callers here. The qualified call reaches the two-argument function,
// whose name this one hides inside the unnamed namespace.
int UsageError(const std::string& why) {
  return cli::UsageError(kSyntax, why);
}

// Every event on its own line of stdout, as it is raised.
void PrintEvents(SerialMouse& mouse) {
  auto line = [](const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
    // Flushed per line so that events show up at once when stdout is a pipe or a file, where
    // output is otherwise held back in blocks.
    std::fflush(stdout);
  };
  // The handlers run during later scans, after PrintEvents has returned, so they capture the local
  // lambda by value.
  mouse.on_key_press = [line](std::int32_t code) { line("key " + std::to_string(code)); };
  mouse.on_mouse_button = [line](std::int32_t b) { line("buttons " + std::to_string(b)); };
  mouse.on_mouse_move = [line](std::int32_t dx, std::int32_t dy) {
    line("move " + std::to_string(dx) + " " + std::to_string(dy));
  };
}

int Replay(const std::string& path) {
  // Opening at the end makes tellg give the file's size, so the read further down needs the seek
  // back to 0. A file that does not open counts as size -1 and shares the error message below.
  std::ifstream in(PathFromUtf8(path), std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0 || size > kMaxReplayBytes) {
    std::fprintf(stderr, "kestrova-cli remote: cannot read %s%s\n", path.c_str(),
                 size > kMaxReplayBytes ? ": far too large for received bytes" : "");
    return kExitBadInput;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    std::fprintf(stderr, "kestrova-cli remote: cannot read %s\n", path.c_str());
    return kExitBadInput;
  }
  ArrivedBytes arrived(bytes);
  NoTimer timer;
  // The same object serves as both the byte source and the clock.
  SerialMouse mouse(arrived, arrived, timer);
  PrintEvents(mouse);
  mouse.Scan();  // everything has arrived before this one scan
  return kExitOk;
}

class SteadyClock final : public MillisecondClock {
 public:
  std::uint32_t TickCount() override {
    // Cast to 32 bits, the count wraps after 2^32 ms, about 49.7 days; intervals stay right across
    // the wrap when taken as unsigned differences. The steady clock does not jump when the system
    // time is set.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
};

// Scans as the window's timer does, every 10 ms, until interrupted or the line fails.
int Listen(LiveLine& line, const std::string& name, const LineSettings& settings) {
  std::fprintf(stderr, "kestrova-cli remote: %s open at %s; Ctrl+C ends\n", name.c_str(),
               DescribeLineSettings(settings).c_str());
  SteadyClock clock;
  NoTimer timer;
  SerialMouse mouse(line, clock, timer);
  PrintEvents(mouse);
  for (;;) {
    mouse.Scan();
    // Tested after the scan, so the events it raised are printed before a failure ends the loop.
    if (const std::string failure = line.Failure(); !failure.empty()) {
      std::fprintf(stderr, "kestrova-cli remote: %s\n", failure.c_str());
      return kExitBadInput;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kDefaultScanIntervalMs));
  }
}

#ifdef _WIN32
std::optional<int> ParsePort(const std::string& text) {
  // With at most three digits std::stoi cannot overflow, and signs or spaces are refused before
  // it. "007" gives 7, while "256" fails the range check below.
  if (text.empty() || text.size() > 3 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int port = std::stoi(text);
  return port >= 1 && port <= kMaxPortNumber ? std::optional<int>(port) : std::nullopt;
}
#endif

int RunRemote(const ParsedArgs& parsed) {
  const std::string* replay = parsed.Value(kReplayOption);
  const std::string* live = parsed.Value(kLiveOption);
  // Equal results mean that both options or neither were given; exactly one must be present to go
  // on.
  if ((replay == nullptr) == (live == nullptr)) {
    return UsageError("give either --replay or " + std::string(kLiveOption.name));
  }
  if (replay != nullptr) return Replay(*replay);
  const LineSettings settings = RemoteLineSettings();
  std::string error;
#ifdef _WIN32
  const auto port = ParsePort(*live);
  if (!port) {
    return UsageError(
        FormatText("--port takes a COM port number from 1 to %d, e.g. 2", {kMaxPortNumber}));
  }
  auto line = OpenComPort(*port, settings, error);
  const std::string name = ComPortTitle(*port);
#else
  auto line = OpenDevice(*live, settings, error);
  const std::string& name = *live;
#endif
  if (!line) {
    std::fprintf(stderr, "kestrova-cli remote: %s\n", error.c_str());
    return kExitBadInput;
  }
  return Listen(*line, name, settings);
}

const bool kRegistered = Register({&kSyntax, RunRemote});
}  // namespace
}  // namespace kestrova::cli
