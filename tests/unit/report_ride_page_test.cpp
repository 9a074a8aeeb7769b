// The ride report's page: its texts escaped by one writer, its data written as JSON that no text
// can break out of, every sample of a ride up to the limit and the lowest and highest of each
// time column beyond it, unreadable readings as nulls.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graph/ride_overlay.h"
#include "report/analysed_ride.h"
#include "report/ride_page.h"
#include "report/ride_page_data.h"
#include "report/ride_report.h"

namespace kestrova {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

RideAnalysisOptions SpeedsIn(bool mph) {
  RideAnalysisOptions options;
  options.mph = mph;
  return options;
}

TEST(HtmlEscape, WritesMarkupAsTextAndKeepsUtf8) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"\"Tom\" & <Jerry's>", "&quot;Tom&quot; &amp; &lt;Jerry&#39;s&gt;"},
      {"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x8E\xA2", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x8E\xA2"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                                     // a byte that starts no character
      {"\xC3", "\xEF\xBF\xBD"},                                  // a character cut short
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is no character
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlEscape(c.text), c.escaped) << c.text;
}

TEST(JsonForScriptElement, NoTextEndsTheElementAndBadBytesAreReplaced) {
  PageJson data = {{"name", "</script><script>alert(1)</script> & \xFF"}};
  const std::string text = JsonForScriptElement(data);
  EXPECT_EQ(text.find('<'), std::string::npos);
  EXPECT_EQ(text.find('>'), std::string::npos);
  EXPECT_EQ(text.find('&'), std::string::npos);
  EXPECT_EQ(PageJson::parse(text)["name"], "</script><script>alert(1)</script> & \xEF\xBF\xBD");
}

std::unique_ptr<SampleStore> StoreOf(const std::vector<Sample>& samples) {
  auto store = std::make_unique<SampleStore>();
  std::copy(samples.begin(), samples.end(), store->slots.get());
  store->count = static_cast<std::int32_t>(samples.size());
  return store;
}

TEST(SeriesForPage, EverySampleUpToTheLimitAndTheExtremesOfEachColumnBeyond) {
  // Eight samples in 0 .. 70 ms; two columns of 35 ms once more than four are too many.
  const auto store = StoreOf({{0, 1, 0, 0, 10},
                              {10, 3, kNaN, 0, 10},
                              {20, -1, kNaN, 0, 10},
                              {30, 2, kNaN, 0, 10},
                              {40, 0.5f, 0, 5, 20},
                              {50, 0.5f, 0, -5, 20},
                              {60, 0.5f, 0, 0, 20},
                              {70, 0.5f, 0, 0, 20}});
  const PageSeries whole = SeriesForPage(*store, 8, 2);
  EXPECT_FALSE(whole.reduced);
  EXPECT_EQ(whole.time_ms, (std::vector<std::int32_t>{0, 10, 20, 30, 40, 50, 60, 70}));

  const PageSeries reduced = SeriesForPage(*store, 4, 2);
  EXPECT_TRUE(reduced.reduced);
  // Each column at its earliest and latest time, each channel's extremes in the order they came.
  EXPECT_EQ(reduced.time_ms, (std::vector<std::int32_t>{0, 30, 40, 70}));
  EXPECT_EQ(reduced.values[kVertical], (std::vector<float>{3, -1, 0.5f, 0.5f}));
  EXPECT_EQ(reduced.values[kAcceleration], (std::vector<float>{0, 0, 5, -5}));
  EXPECT_EQ(reduced.values[kLateral][0], 0);  // the readable reading of the column stands

  const auto unreadable = StoreOf({{0, kNaN, 0, 0, 0}, {10, kInf, 0, 0, 0}, {20, -kInf, 0, 0, 0}});
  EXPECT_TRUE(std::isnan(SeriesForPage(*unreadable, 1, 1).values[kVertical][0]));
}

TEST(RidePageData, ReadingsThatAreNotNumbersAreNullsAndRidesLineUp) {
  const auto first = StoreOf({{1000, 1, 0, 0, 40},
                              {1100, -0.5f, kNaN, 0, 40},
                              {1200, -0.2f, 0, kInf, 41},
                              {1300, 1, 0, 0, 42}});
  const auto second = StoreOf({{0, 2, 0, 0, 30}});
  const std::vector<AnalysedRide> rides = {AnalyseRide(*first, "/rides/first.ksv", {}),
                                           AnalyseRide(*second, "second.ksv", SpeedsIn(false))};
  const PageJson data = RidePageData(rides, kDefaultGraphInputs);
  EXPECT_EQ(data["speed_unit"], "mph");
  const PageJson& lead = data["rides"][0];
  EXPECT_EQ(lead["name"], "first.ksv");
  EXPECT_EQ(lead["time_ms"], PageJson({1000, 1100, 1200, 1300}));
  EXPECT_EQ(lead["vertical"].dump(), "[1.0,-0.5,-0.2,1.0]");
  EXPECT_EQ(lead["lateral"], PageJson({0.0f, nullptr, 0.0f, 0.0f}));
  EXPECT_EQ(lead["acceleration"][2], nullptr);
  // The airtime moment runs from its first sample to the sample after its last.
  EXPECT_EQ(lead["airtime"], PageJson::parse("[[1100, 1300]]"));
  EXPECT_EQ(lead["peaks"][1]["text"], "-0.5 G at 1.100 s");
  EXPECT_EQ(data["rides"][1]["align_ms"], 0);
  EXPECT_EQ(data["rides"][1]["colors"][0], CssColor(RideShade(kDefaultGraphInputs.colors[0], 1)));
  EXPECT_EQ(data["limits"].size(), 6u);
}

TEST(RidePageData, ListsTheChannelsTheirScalesAndTheAirtimeChannelForTheChart) {
  const auto store = StoreOf({{0, 1, 0, 0, 40}});
  const struct {
    bool mph;
    const char* speed;
  } cases[] = {{true, "speed (mph)"}, {false, "speed (km/h)"}};
  const auto channel = [](const char* key, const char* name, const char* scale) {
    return PageJson{{"key", key}, {"name", name}, {"scale", scale}};
  };
  for (const auto& c : cases) {
    const PageJson data =
        RidePageData({AnalyseRide(*store, "ride.ksv", SpeedsIn(c.mph))}, kDefaultGraphInputs);
    EXPECT_EQ(data["channels"], PageJson::array({channel("vertical", "vertical G", "g"),
                                                 channel("lateral", "lateral G", "g"),
                                                 channel("acceleration", "acceleration G", "g"),
                                                 channel("speed", c.speed, "speed")}))
        << c.speed;
    EXPECT_EQ(data["axis_labels"], PageJson({{"g", "G"}, {"speed", c.speed}}));
    EXPECT_EQ(data["airtime_channel"], "vertical");
    // Every channel listed is a series of the ride.
    for (const PageJson& listed : data["channels"]) {
      EXPECT_TRUE(data["rides"][0].contains(listed["key"].get<std::string>())) << listed;
    }
  }
}

}  // namespace
}  // namespace kestrova
