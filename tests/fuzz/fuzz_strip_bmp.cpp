// Feeds arbitrary bytes to the strip BMP reader: it must never crash or read outside the input,
// and whatever it accepts must be a whole strip that decodes, calibrates and writes back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "recognition/calibration.h"
#include "recognition/decode.h"
#include "recognition/strip_bmp.h"

namespace {

class NoOutput : public kestrova::CalibrationOutput {
 public:
  void PaintText(int, int, std::string_view) override {}
  void AppendListLine(std::string) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  const StripBmpResult read = ParseStripBmp(std::span<const std::uint8_t>(data, size));
  if (!read.ok) {
    if (read.error.empty()) std::abort();
    return 0;
  }
  if (read.image.pixels.size() != std::size_t{kStripWidth} * 3 * kStripHeight) std::abort();
  const StripBmpResult again = ParseStripBmp(EncodeStripBmp(read.image.View()));
  if (!again.ok || again.image.pixels != read.image.pixels) std::abort();

  // Decoding at any position, taken from the input's first bytes, stays on the buffer.
  FieldPositions positions;
  for (std::size_t i = 0; i < kFieldOrder.size(); ++i) {
    positions[kFieldOrder[i]] =
        static_cast<std::int32_t>(std::uint32_t{data[2 + i * 2]} << 24 | data[3 + i * 2]);
  }
  Readouts readouts;
  const std::string trace = DecodeReadouts(read.image.View(), positions, readouts);
  if (trace.size() < 10) std::abort();
  // A full calibration is slow under the fuzzer's instrumentation: one in a few inputs.
  if (data[6] % 8 == 0) {
    NoOutput output;
    CalibrateFields(read.image.View(), positions, readouts, output);
    if (positions[kSpeed] < -1 || positions[kSpeed] > 199 || positions[kAcceleration] > 667)
      std::abort();
  }
  return 0;
}
