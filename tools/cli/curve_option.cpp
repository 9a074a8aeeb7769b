/*
 * Lets curves from a user's CSV file take the place of the published acceptance limits. The file
 * is checked, read whole into memory and parsed, and the caller's limits change only after all of
 * that succeeded. Every failure passes through one local function that prints the reason with the
 * path and yields the exit status.
 */
#include "curve_option.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "acceptance/curve_file.h"
#include "cli_command.h"
#include "load_recording.h"
#include "text/utf8_path.h"

namespace kestrova::cli {
namespace {

// 1 << 20 is 1048576 bytes. A file of exactly this size still passes, and the test comes before
// the buffer is allocated.
constexpr std::streamoff kMaxCurveFileBytes = 1 << 20;

}  // namespace

const OptionSpec kLimitsCurveOption = {
    "--limits-curve", "FILE",
    "check acceptance against the curves of FILE instead of the published ones: a CSV file, one "
    "point a line, " +
        std::string(kCurveFileHeader) +
        " (axis Gz, Gy or Gx; side + or -; duration in seconds, rising within each axis side; "
        "the limit in G, negative on the - side); a first line naming the columns and lines "
        "starting with # are skipped. Each axis side the file names replaces the published "
        "curve, the others stay"};

std::optional<int> ReadLimitsCurveOption(const CommandSyntax& syntax, const ParsedArgs& args,
                                         AcceptanceLimits& limits) {
  const std::string* path = args.Value(kLimitsCurveOption);
  if (path == nullptr) return std::nullopt;
  const auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "kestrova-cli %s: %s: %s\n", std::string(syntax.name).c_str(),
                 path->c_str(), why.c_str());
    return kExitBadInput;
  };
  if (const std::string why = WhyUnreadable(*path); !why.empty()) return fail(why);
  std::ifstream in(PathFromUtf8(*path), std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so its position is the file's size; -1 stands for a failed
  // open.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return fail("cannot be read");
  if (size > kMaxCurveFileBytes) return fail("larger than 1 MB: no limit curve file");
  std::string text(static_cast<std::size_t>(size), '\0');
  // Back to the start, or the read would begin at the end and get nothing.
  in.seekg(0);
  if (!in.read(text.data(), size)) return fail("cannot be read");
  CurveFileResult parsed = ParseLimitCurveFile(text, *path);
  if (!parsed.ok) return fail(parsed.message);
  limits = {std::move(parsed.curves), *path, parsed.from_file};
  return std::nullopt;
}

}  // namespace kestrova::cli
