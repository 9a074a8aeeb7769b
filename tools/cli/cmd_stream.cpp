// kestrova-cli stream REC.ksv [--to HOST:PORT] [--pace real|none]: the recording sent as the live
// stream sends a ride, one UDP datagram per sample, so that a receiver (PlotJuggler, a motion
// rig) can be set up without the simulator.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "cli_command.h"
#include "live/live_datagram.h"
#include "live/stream_target.h"
#include "load_recording.h"
#include "output_file.h"
#include "stream_sender.h"
#include "text/format.h"

namespace kestrova::cli {
namespace {

// At the ride's own pace a pause longer than this is cut to it, so that a ride held for minutes
// does not keep the command waiting.
constexpr std::int64_t kLongestGapMs = 1000;
// Without pacing, datagrams go out in bursts this large with this pause between them: a
// receiver on the same machine reading in a plain loop keeps up without losing any (a
// burst stays well inside a socket's default receive buffer), and a ride of an hour still goes
// out in a few seconds.
constexpr int kBurstDatagrams = 32;
constexpr auto kBurstPause = std::chrono::milliseconds(1);

const OptionSpec kToOption = {
    "--to", "HOST:PORT",
    "where to send: a numeric IPv4 address, localhost or an IPv6 address in brackets "
    "([::1]:9870), and a port; default " +
        std::string(kDefaultStreamTarget)};
const OptionSpec kPaceOption = {
    "--pace", "real|none",
    "real: each sample at its own time, a gap over " + std::to_string(kLongestGapMs / 1000) +
        " s shortened to " + std::to_string(kLongestGapMs / 1000) +
        " s (default); none: as fast as a receiver on the same machine takes them"};

const CommandSyntax kSyntax = {
    .name = "stream",
    .operands = "REC.ksv",
    .summary = "send a recording as the live stream sends a ride: one UDP datagram per sample",
    .details =
        "Sends every sample of the recording as one UDP datagram holding one JSON object, "
        "{\"timestamp\":T,\"speed\":S,\"vertical_g\":V,\"lateral_g\":L,\"acceleration_g\":A}, as "
        "Kestrova's live stream sends a ride while it records: T is the sample's time in seconds "
        "(three decimals), the values as stored, null for one that is not a number. Nothing is "
        "received.\n"
        "Prints how many datagrams it sent, and each gap it shortened. Exits with 4 when the "
        "system refused a send.",
    .options = {&kToOption, &kPaceOption},
    .examples = {"kestrova-cli stream ride.ksv", "kestrova-cli stream ride.ksv --to [::1]:9870",
                 "kestrova-cli stream ride.ksv --pace none"},
};

constexpr int kExitNotAllSent = 4;

int RunStream(const ParsedArgs& parsed, LoadedRecording& recording) {
  const std::string* to = parsed.Value(kToOption);
  const std::string target_text = to ? *to : std::string(kDefaultStreamTarget);
  const StreamTargetResult target = ParseStreamTarget(target_text);
  if (!target.ok) return UsageError(kSyntax, "--to: " + target.message);
  const std::string* pace = parsed.Value(kPaceOption);
  if (pace && *pace != "real" && *pace != "none") {
    return UsageError(kSyntax, "--pace takes real or none, not '" + *pace + "'");
  }
  const bool real_pace = !pace || *pace == "real";

  auto sender = MakeUdpSender();
  std::string error;
  if (!sender->Open(target.target, error)) {
    return UsageError(kSyntax, "no socket for " + target_text + ": " + error);
  }
  const SampleStore& store = *recording.store;
  const std::int32_t count = SamplesHeld(recording.result);
  std::string lines;
  std::string datagram;
  std::int64_t sent = 0;
  std::int64_t failed = 0;
  std::int64_t skipped_ms = 0;  // taken out of the ride's own pace by shortened gaps
  const auto start = std::chrono::steady_clock::now();
  for (std::int32_t i = 0; i < count; ++i) {
    const Sample& sample = store.slots[i];
    if (real_pace) {
      if (i > 0) {
        const std::int64_t gap = static_cast<std::int64_t>(sample.time) - store.slots[i - 1].time;
        if (gap > kLongestGapMs) {
          skipped_ms += gap - kLongestGapMs;
          lines += FormatText("gap of %.3f s before %.3f s shortened to %d s\n",
                              {gap / 1000.0, sample.time / 1000.0, kLongestGapMs / 1000});
        }
      }
      const std::int64_t due_ms = sample.time - std::int64_t{store.slots[0].time} - skipped_ms;
      std::this_thread::sleep_until(start + std::chrono::milliseconds(due_ms));
    } else if (i > 0 && i % kBurstDatagrams == 0) {
      std::this_thread::sleep_for(kBurstPause);
    }
    WriteLiveDatagram(sample, datagram);
    if (sender->Send(datagram)) {
      ++sent;
    } else {
      ++failed;
    }
  }
  lines += FormatText("sent %d datagrams to %s", {static_cast<long long>(sent), target_text});
  if (failed > 0)
    lines += FormatText(", %d refused by the system", {static_cast<long long>(failed)});
  lines += "\n";
  const int printed = PrintToStdout(lines);
  if (printed != kExitOk) return printed;
  return failed > 0 ? kExitNotAllSent : kExitOk;
}

const bool kRegistered = RegisterOnRecording(kSyntax, RunStream);

}  // namespace
}  // namespace kestrova::cli
