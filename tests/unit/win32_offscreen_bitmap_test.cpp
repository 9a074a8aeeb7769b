// Off-screen bitmaps: white at creation, and the in-memory view the decoder
// reads sees what GDI drew, row by row from the top (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include "pixels/capture_strip.h"
#include "win32/offscreen_bitmap.h"

namespace kestrova::win32 {
namespace {

TEST(OffscreenBitmap, StartsWhite) {
  OffscreenBitmap strip(kStripWidth, kStripHeight);
  ASSERT_TRUE(strip.ok());
  const CaptureStrip view = strip.TopDownView();
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = 0; x < kStripWidth; x += 13) EXPECT_EQ(StripPixel(view, x, y), 0xFFFFFFu);
  }
  EXPECT_EQ(GetPixel(strip.dc(), 639, 9), RGB(255, 255, 255));
}

TEST(OffscreenBitmap, ViewReadsGdiPixelsFromTheTopRowWithANegativeStride) {
  OffscreenBitmap strip(kStripWidth, kStripHeight);
  ASSERT_TRUE(strip.ok());
  struct Case {
    int x, y;
    COLORREF colour;
  };
  const Case cases[] = {{0, 0, RGB(255, 0, 0)},
                        {639, 0, RGB(0, 255, 0)},
                        {0, 9, RGB(0, 0, 255)},
                        {321, 5, RGB(8, 11, 16)}};
  for (const Case& c : cases) SetPixelV(strip.dc(), c.x, c.y, c.colour);
  GdiFlush();
  const CaptureStrip view = strip.TopDownView();
  EXPECT_EQ(view.stride, -DibRowBytes(kStripWidth));
  for (const Case& c : cases) {
    EXPECT_EQ(StripPixel(view, c.x, c.y), static_cast<std::uint32_t>(c.colour))
        << c.x << "," << c.y;
  }
}

TEST(OffscreenBitmap, PixelsWrittenFromTheTopRowAreWhereGdiSeesThem) {
  // The demo ride paints its strip straight into the bits, then shows them with GDI.
  OffscreenBitmap picture(7, 4);
  ASSERT_TRUE(picture.ok());
  struct Case {
    int x, y;
    std::uint8_t blue, green, red;
  };
  const Case cases[] = {{0, 0, 1, 2, 3}, {6, 0, 40, 50, 60}, {3, 3, 200, 100, 0}};
  GdiFlush();
  for (const Case& c : cases) {
    std::uint8_t* p = picture.TopRow() + c.y * picture.Stride() + c.x * 3;
    p[0] = c.blue, p[1] = c.green, p[2] = c.red;
  }
  for (const Case& c : cases) {
    EXPECT_EQ(GetPixel(picture.dc(), c.x, c.y), RGB(c.red, c.green, c.blue)) << c.x << "," << c.y;
  }
}

TEST(OffscreenBitmap, RowsArePaddedToFourBytes) {
  struct Case {
    int width;
    std::ptrdiff_t row_bytes;
  };
  for (const Case c : {Case{640, 1920}, Case{1, 4}, Case{5, 16}, Case{31, 96}, Case{20, 60}}) {
    EXPECT_EQ(DibRowBytes(c.width), c.row_bytes) << c.width;
  }
  // An odd width: the last pixel of row 1 still lands where the view says.
  OffscreenBitmap odd(5, 3);
  ASSERT_TRUE(odd.ok());
  SetPixelV(odd.dc(), 4, 1, RGB(10, 20, 30));
  GdiFlush();
  const CaptureStrip view = odd.TopDownView();
  const std::uint8_t* p = view.top_row + view.stride + 4 * 3;
  EXPECT_EQ(p[0], 30);
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 10);
}

}  // namespace
}  // namespace kestrova::win32
#endif
