// What kestrova-cli prints about a recording: floats that read back exactly, the summary of
// count, duration, ranges and distance, and the CSV and distance lines.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "recording/store_ops.h"
#include "report/recording_summary.h"
#include "report_json.h"

namespace kestrova::cli {
namespace {

// Parses the whole text: the end check fails on leftover characters that from_chars would leave
// unread. On a parse error the value stays 0, and the failed expectation shows the text.
float ReadBack(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(error, std::errc()) << text;
  EXPECT_EQ(end, text.data() + text.size()) << text;
  return value;
}

TEST(FloatText, ReadsBackAsTheSameFloat) {
  const float cases[] = {0.0f,
                         -0.0f,
                         0.1f,
                         -2.5f,
                         4.4f,
                         1.0f / 3.0f,
                         9999.0f,
                         3.4e38f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float value : cases) {
    const std::string text = FloatText(value);
    const float back = ReadBack(text);
    // The equality below holds between -0.0f and 0.0f, so a lost minus sign on zero shows only in
    // the sign bit.
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << text;
    EXPECT_EQ(back, value) << text;
  }
  EXPECT_EQ(FloatText(0.1f), "0.1");
  // NaN stands apart from the cases above because it equals nothing, itself included, so reading
  // it back could not be compared.
  EXPECT_EQ(FloatText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Whole numbers and tenths take a shortcut; it must give exactly the shortest text.
TEST(FloatText, WholeNumbersAndTenthsAreTheShortestText) {
  // The reference: std::to_chars without a precision gives the shortest text that reads back as
  // the same float. It writes no terminator, so the string ends at the returned pointer.
  const auto shortest = [](float value) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
  };
  // Every tenth up to 10,000 and the last 10,000 on each side below the bound of 100,000.
  for (int base : {-1'000'000, -100'000, 900'000}) {
    // In tenths, the bases cover -100,000.0 to -80,000.0, -10,000.0 to 10,000.0 and 90,000.0 to
    // 100,000.0, where the second condition cuts the last range short.
    for (int tenths = base; tenths <= base + 200'000 && tenths <= 1'000'000; ++tenths) {
      // The first value is the float nearest to the tenth. The product in float arithmetic can
      // land on a neighbour, whose shortest text has more digits and must not be rounded to the
      // tenth.
      for (const float value : {static_cast<float>(tenths / 10.0), tenths * 0.1f}) {
        ASSERT_EQ(FloatText(value), shortest(value)) << tenths;
      }
    }
  }
  // Values at and around the edges of the shortcut: the bound itself, the last tenth below it,
  // larger whole numbers, fractions finer than a tenth, and both zeros.
  for (float value : {1e5f, 99999.9f, 123456.0f, 1e7f, 0.05f, 1e-7f, -0.0f, 0.0f}) {
    EXPECT_EQ(FloatText(value), shortest(value)) << value;
  }
}

class ReportTest : public ::testing::Test {
 protected:
  // Fills a slot without touching the count, so each test decides which slots are samples and
  // which one is pending.
  void Put(int slot, std::int32_t time, float v, float l, float a, float speed) {
    store_->slots[slot] = Sample{time, v, l, a, speed};
  }
  std::unique_ptr<SampleStore> store_ = std::make_unique<SampleStore>();
};

TEST_F(ReportTest, SummaryTakesTheSamplesAndNotThePendingSlot) {
  Put(0, 40, 1.0f, -0.5f, 0.25f, 30);
  Put(1, 140, 2.0f, 0.75f, -0.1f, 60);
  Put(2, 340, -1.0f, 0.0f, 0.3f, 0);
  // Its 99s exceed every sample's reading and its time is the latest, so counting it would change
  // the highs, the last time and the duration.
  Put(3, 5000, 99, 99, 99, 99);  // the pending slot
  store_->count = 3;
  ComputeDistance(*store_, /*mph=*/true);
  const RecordingSummary s = SummarizeRecording(*store_, true);
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.first_time_ms, 40);
  EXPECT_EQ(s.last_time_ms, 340);
  // 340 - 40: the duration runs from the first sample's time, not from 0.
  EXPECT_EQ(s.duration_ms, 300);
  EXPECT_EQ(s.low[kVertical], -1.0f);
  EXPECT_EQ(s.high[kVertical], 2.0f);
  EXPECT_EQ(s.high[kSpeed], 60.0f);
  EXPECT_EQ(s.distance, store_->distance[2]);
  const std::string text = SummaryText(s);
  EXPECT_NE(text.find("samples: 3\n"), std::string::npos);
  EXPECT_NE(text.find(s.range_lines[3] + "\n"), std::string::npos);
  EXPECT_NE(text.find(" feet\n"), std::string::npos);
}

TEST_F(ReportTest, EmptyRecordingHasNoDurationOrDistanceAndJsonStaysValidOverNan) {
  // The count is left alone, so this reading sits in the pending slot of an empty recording.
  Put(0, 700, std::numeric_limits<float>::quiet_NaN(), 0, 0, 5);
  ComputeDistance(*store_, /*mph=*/false);
  const RecordingSummary s = SummarizeRecording(*store_, false);
  EXPECT_EQ(s.duration_ms, 0);
  EXPECT_EQ(s.distance, 0.0f);
  const std::string json = SummaryJson(s);
  // JSON has no NaN literal, so an unreadable bound has to be written as null.
  EXPECT_NE(json.find("\"low\":null"), std::string::npos) << json;
  EXPECT_EQ(json.find(":nan"), std::string::npos) << json;  // only inside the line text
  EXPECT_NE(json.find("\"distance_unit\":\"metres\""), std::string::npos);
}

TEST_F(ReportTest, CsvAndDistanceLinesCoverTheirSlots) {
  Put(0, 0, 1, 2, 3, 36);
  Put(1, 1000, 0.5f, -0.25f, 0, 0);
  Put(2, 3000, 7, 7, 7, 7);  // the pending slot: in the distance series, not in the CSV
  store_->count = 2;
  ComputeDistance(*store_, /*mph=*/false);
  std::string csv, distances;
  // The writer passes its text to a callback; appending gives the same result however the text is
  // split into pieces.
  WriteSamplesCsv(*store_, {}, [&](std::string_view text) { csv += text; });
  WriteDistanceSeries(*store_, [&](std::string_view text) { distances += text; });
  EXPECT_EQ(csv,
            "time_ms,vertical_g,lateral_g,acceleration_g,speed,distance\n"
            "0,1,2,3,36,0\n"
            "1000,0.5,-0.25,0,0," +
                FloatText(store_->distance[1]) + "\n");
  // The interval counts at the speed of the sample that starts it: 36 km/h is 10 m/s, so 10
  // metres. The mean of 36 and 0 would give 5.
  EXPECT_EQ(ReadBack(FloatText(store_->distance[1])), 10.0f);  // 36 kph for one second
  EXPECT_EQ(distances,
            "0\n" + FloatText(store_->distance[1]) + "\n" + FloatText(store_->distance[2]) + "\n");
}

}  // namespace
}  // namespace kestrova::cli
