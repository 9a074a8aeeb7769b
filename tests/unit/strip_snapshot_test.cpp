// Snapshots of the capture strip: numbered names, the file a strip decoder reads back, and a
// failure that keeps its number and says where and why.

#include "recording/strip_snapshot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "recognition/strip_bmp.h"
#include "recognition/strip_image.h"

namespace kestrova {
namespace {

// Saves capture strips through an in-memory file store and checks the names, bytes and error texts
// that come out. The store logs each attempted name before it looks for a planned refusal, so
// failed writes appear in the order of attempts too. One test follows a strip into a bottom-up
// bitmap and back through the parser; the other lets a write fail and then succeed under the same
// number.
class MemoryFiles final : public SnapshotFiles {
 public:
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::map<std::string, std::string> refused;  // name -> the system's reason
  std::vector<std::string> attempts;

  std::optional<Failure> Write(const std::string& name,
                               std::span<const std::uint8_t> bytes) override {
    attempts.push_back(name);
    if (auto it = refused.find(name); it != refused.end()) {
      return Failure{"C:\\rides\\" + name, it->second};
    }
    files[name].assign(bytes.begin(), bytes.end());
    return std::nullopt;
  }
};

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened to unsigned before the shift, as a value of 0x80 or more would
  // otherwise reach the sign bit of an int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

TEST(StripSnapshots, WritesNumberedBottomUpStripsThatReadBack) {
  StripImage image;
  // A row of 1920 bytes shifts this pattern by 1920 * 7 mod 256 = 128, so row r differs from row 9
  // - r and a flipped image cannot pass.
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<std::uint8_t>(i * 7);
  MemoryFiles files;
  StripSnapshots snapshots(files);
  EXPECT_EQ(snapshots.Save(image.View()), std::nullopt);
  image.pixels[0] = 0xAB;
  EXPECT_EQ(snapshots.Save(image.View()), std::nullopt);
  EXPECT_EQ(files.attempts, (std::vector<std::string>{"clip0.bmp", "clip1.bmp"}));
  EXPECT_EQ(snapshots.counter(), 2);

  const std::vector<std::uint8_t>& second = files.files.at("clip1.bmp");
  // 640 * 3 = 1920 is a multiple of four, so rows need no padding: 54 + 19200 = 19254 bytes.
  ASSERT_EQ(second.size(), 54u + 640 * 3 * 10);
  EXPECT_EQ(U32(second, 18), 640u);
  EXPECT_EQ(U32(second, 22), 10u);  // positive: bottom row first
  EXPECT_EQ(second[28], 24);
  // The strip's top-left pixel is the first one of the last row in the file.
  EXPECT_EQ(second[54 + 9 * 640 * 3], 0xAB);
  const StripBmpResult back = ParseStripBmp(second);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.image.pixels, image.pixels);
}

TEST(StripSnapshots, AFileThatCannotBeWrittenKeepsItsNumberAndSaysWhy) {
  StripImage image;
  MemoryFiles files;
  StripSnapshots snapshots(files);
  ASSERT_EQ(snapshots.Save(image.View()), std::nullopt);
  files.refused["clip1.bmp"] = "Access is denied.";
  EXPECT_EQ(snapshots.Save(image.View()),
            "Cannot create file \"C:\\rides\\clip1.bmp\". Access is denied.");
  // The failed save left the counter at 1, so the retry asks for the same name.
  EXPECT_EQ(snapshots.Save(image.View()),
            "Cannot create file \"C:\\rides\\clip1.bmp\". Access is denied.");
  files.refused.clear();
  EXPECT_EQ(snapshots.Save(image.View()), std::nullopt);
  EXPECT_EQ(files.attempts,
            (std::vector<std::string>{"clip0.bmp", "clip1.bmp", "clip1.bmp", "clip1.bmp"}));
  EXPECT_EQ(snapshots.NextName(), "clip2.bmp");
}

}  // namespace
}  // namespace kestrova
