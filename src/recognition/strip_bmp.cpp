/*
 * Turns BMP file bytes into a top-row-first strip image and writes a strip back out as a BMP.
 * ParseStripBmp checks the signature, header size, dimensions and format, then the pixel range,
 * and the first check that fails ends the call through Fail with a message. The byte readers test
 * no bounds, so each size check has to come before the reads it covers. EncodeStripBmp takes its
 * pixels through StripPixel, so the source's row order and stride do not matter.
 */
#include "recognition/strip_bmp.h"

#include <cstddef>
#include <cstring>

#include "text/format.h"

namespace kestrova {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;  // the old OS/2 header with 16-bit sizes
constexpr std::size_t kInfoHeaderSize = 40;  // and its later extensions (52, 56, 108, 124)
constexpr std::uint32_t kUncompressed = 0;
constexpr std::size_t kRowBytes =
    std::size_t{kStripWidth} * 3;  // already a multiple of four: no padding

// Low byte first, as BMP stores numbers: 0x80 0x02 gives 640. The caller must already know that at
// + 1 lies inside the span.
std::uint32_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8);
}

std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return ReadU16(b, at) | (ReadU16(b, at + 2) << 16);
}

// Keeps the sign: a stored 0xFFFFFFF6 becomes -10, the height of a top-down strip.
std::int32_t ReadI32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(ReadU32(b, at));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// The image keeps its default, a full-size black strip, so a caller must look at ok before using
// it.
StripBmpResult Fail(std::string why) {
  StripBmpResult result;
  result.error = std::move(why);
  return result;
}

}  // namespace

StripBmpResult ParseStripBmp(std::span<const std::uint8_t> bytes) {
  // 18 bytes cover both reads below, the pixel offset at 10..13 and the header size at 14..17.
  if (bytes.size() < kFileHeaderSize + 4) {
    return Fail(
        FormatText("too short for a BMP file (%d bytes)", {static_cast<long long>(bytes.size())}));
  }
  if (bytes[0] != 'B' || bytes[1] != 'M') return Fail("not a BMP file (no \"BM\" signature)");
  const std::uint32_t pixel_offset = ReadU32(bytes, 10);
  const std::uint32_t header_size = ReadU32(bytes, kFileHeaderSize);
  if (header_size != kCoreHeaderSize && header_size < kInfoHeaderSize) {
    return Fail(FormatText("unknown BMP header size %d", {static_cast<long long>(header_size)}));
  }
  // A header longer than 40 bytes counts as 40, since the last field read here, the compression
  // type, ends at byte 33.
  const std::size_t headers_end =
      kFileHeaderSize + (header_size == kCoreHeaderSize ? kCoreHeaderSize : kInfoHeaderSize);
  if (bytes.size() < headers_end) return Fail("BMP header cut short");

  long long width = 0;
  long long height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bits_per_pixel = 0;
  std::uint32_t compression = kUncompressed;
  if (header_size == kCoreHeaderSize) {
    // These 16-bit fields are read as unsigned, so a file with the old header is never taken as
    // top-down.
    width = ReadU16(bytes, 18);
    height = ReadU16(bytes, 20);
    planes = ReadU16(bytes, 22);
    bits_per_pixel = ReadU16(bytes, 24);
  } else {
    width = ReadI32(bytes, 18);
    height = ReadI32(bytes, 22);
    planes = ReadU16(bytes, 26);
    bits_per_pixel = ReadU16(bytes, 28);
    compression = ReadU32(bytes, 30);
  }
  // A negative height means the rows are stored top row first.
  const bool top_down = height < 0;
  if (width != kStripWidth || (height != kStripHeight && height != -kStripHeight)) {
    return Fail(FormatText("image is %d x %d pixels; a strip snapshot is %d x %d",
                           {width, height, kStripWidth, kStripHeight}));
  }
  if (planes != 1) return Fail(FormatText("BMP has %d planes; expected 1", {planes}));
  if (bits_per_pixel != 24) {
    return Fail(FormatText("BMP has %d bits per pixel; a strip snapshot has 24", {bits_per_pixel}));
  }
  if (compression != kUncompressed) {
    return Fail(FormatText("compressed BMP (compression type %d) is not supported", {compression}));
  }
  const std::size_t needed = std::size_t{kRowBytes} * kStripHeight;
  // The offset is compared with the file size before the subtraction, which is unsigned and would
  // wrap. needed is 1920 * 10 = 19200, so with a 40-byte header the shortest accepted file has 54
  // + 19200 = 19254 bytes.
  if (pixel_offset < headers_end || pixel_offset > bytes.size() ||
      bytes.size() - pixel_offset < needed) {
    return Fail(FormatText("pixel data at offset %d does not fit in the file (%d bytes, %d needed)",
                           {static_cast<long long>(pixel_offset),
                            static_cast<long long>(bytes.size()), static_cast<long long>(needed)}));
  }

  StripBmpResult result;
  result.ok = true;
  result.image.pixels.resize(needed);
  for (int row = 0; row < kStripHeight; ++row) {
    // In a bottom-up file, row 0 of the image is stored row 9.
    const int stored = top_down ? row : kStripHeight - 1 - row;
    std::memcpy(result.image.pixels.data() + std::size_t(row) * kRowBytes,
                bytes.data() + pixel_offset + std::size_t(stored) * kRowBytes, kRowBytes);
  }
  return result;
}

std::vector<std::uint8_t> EncodeStripBmp(const CaptureStrip& strip) {
  const std::uint32_t pixel_bytes = kRowBytes * kStripHeight;
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
  std::vector<std::uint8_t> out;
  out.reserve(offset + pixel_bytes);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, offset + pixel_bytes);
  PutU32(out, 0);  // reserved
  PutU32(out, offset);
  PutU32(out, kInfoHeaderSize);
  PutU32(out, kStripWidth);
  PutU32(out, kStripHeight);  // positive: bottom row first
  PutU16(out, 1);             // planes
  PutU16(out, 24);            // bits per pixel
  PutU32(out, kUncompressed);
  PutU32(out, pixel_bytes);
  PutU32(out, 2835);  // 72 dpi, as pixels per metre
  PutU32(out, 2835);
  PutU32(out, 0);  // colours used
  PutU32(out, 0);  // important colours
  for (int row = kStripHeight - 1; row >= 0; --row) {
    for (int x = 0; x < kStripWidth; ++x) {
      // A strip without a buffer yields 0xFFFFFFFF for each pixel here and so encodes as all
      // white.
      const std::uint32_t c = StripPixel(strip, x, row);
      out.push_back(static_cast<std::uint8_t>(c >> 16));
      out.push_back(static_cast<std::uint8_t>(c >> 8));
      out.push_back(static_cast<std::uint8_t>(c));
    }
  }
  return out;
}

}  // namespace kestrova
