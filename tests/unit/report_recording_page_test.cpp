// The window's ride page is the page `kestrova-cli report --html` writes for the same recording,
// limits and speed unit, byte for byte (natively, where the test runs this tree's kestrova-cli).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "acceptance/limit_curves.h"
#include "recording/store_ops.h"
#include "report/recording_page.h"
#include "report/ride_page_stamp.h"
#include "storage/recording_file.h"
#include "test_folder.h"

namespace kestrova {
namespace {

// A ride that goes beyond the limits and has airtime: every part of the page has something.
void FillRide(SampleStore& store) {
  store.count = 3000;
  for (std::int32_t k = 0; k <= store.count; ++k) {
    const float s = static_cast<float>(k) * 0.016f;
    store.slots[k] = Sample{k * 16, 1.0f + 2.5f * std::sin(s), 2.1f * std::cos(s / 3),
                            0.4f * std::sin(s / 2), 30.0f + 10.0f * std::sin(s / 5)};
  }
}

#ifdef KESTROVA_CLI
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RecordingPage, IsThePageTheCommandLineWritesForTheSameRideLimitsAndUnit) {
  const std::filesystem::path dir = MakeTestFolder("kestrova_page_");
  auto store = std::make_unique<SampleStore>();
  FillRide(*store);
  const std::filesystem::path file = dir / "monday ride.ksv";
  ASSERT_TRUE(SaveRecordingFile(file, *store).ok);

  PerChannel<ChannelLimits> tight = DefaultLimits();
  tight[kVertical] = {30, -10};
  tight[kLateral] = {15, -15};
  const struct {
    const char* options;
    PerChannel<ChannelLimits> limits;
    bool mph;
  } cases[] = {
      {"", DefaultLimits(), true},
      {" --kph --limits 30,-10,15,-15,20,-20", tight, false},
  };
  for (const auto& c : cases) {
    const std::filesystem::path page = dir / "page.html";
    const std::string command = std::string("'") + KESTROVA_CLI + "' report '" + file.string() +
                                "' --html '" + page.string() + "'" + c.options + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ComputeDistance(*store, c.mph);
    const std::string window = RecordingPageHtml(*store, c.limits, c.mph, file.string());
    EXPECT_TRUE(window == Contents(page)) << c.options;  // compared quietly: 200 kB of page
    EXPECT_NE(window.find("monday ride.ksv"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}
#endif

TEST(RecordingPage, ARecordingFromNoFileIsNamedUnsaved) {
  auto store = std::make_unique<SampleStore>();
  FillRide(*store);
  ComputeDistance(*store, true);
  const std::string page = RecordingPageHtml(*store, DefaultLimits(), true, "");
  EXPECT_NE(page.find("<title>Ride report: unsaved recording</title>"), std::string::npos);
}

// The window's Report carries the acceptance check: its charts and where its limits come from.
TEST(RecordingPage, CarriesTheAcceptanceCheck) {
  auto store = std::make_unique<SampleStore>();
  FillRide(*store);
  ComputeDistance(*store, true);
  const std::string page = RecordingPageHtml(*store, DefaultLimits(), true, "");
  EXPECT_NE(page.find(std::string("<p class=\"limits-source\">") + std::string(kLimitsSourceLine)),
            std::string::npos);
  for (const char* axis : {"Gz", "Gy", "Gx"}) {
    EXPECT_NE(page.find(std::string("class=\"acceptance-chart\" data-axis=\"") + axis),
              std::string::npos)
        << axis;
  }
  EXPECT_NE(page.find("<th>+Gz (into the seat)</th>"), std::string::npos);
}

TEST(RecordingPage, KestrovasOwnPagesAreToldFromPagesOfAnyoneElse) {
  auto store = std::make_unique<SampleStore>();
  FillRide(*store);
  ComputeDistance(*store, true);
  const std::string page = RecordingPageHtml(*store, DefaultLimits(), true, "ride.ksv");
  EXPECT_TRUE(IsKestrovaRidePage(page));
  const std::string html_head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n";
  const std::string others[] = {
      "",
      "<!DOCTYPE html>\n<html><body>my own notes on the ride</body></html>\n",
      page.substr(0, page.size() / 2),     // cut short: not a whole page
      "<p>" + page,                        // something put before it
      page.substr(page.find("<footer>")),  // no head
      html_head + "<title>Ride report: mine</title>\n</html>\n",
  };
  for (const std::string& other : others) {
    EXPECT_FALSE(IsKestrovaRidePage(other)) << other.substr(0, 80);
  }
}

TEST(RecordingPage, AnEditedPageIsTheUsersAndOnesFromBeforeTheStampAreStillKestrovas) {
  auto store = std::make_unique<SampleStore>();
  FillRide(*store);
  ComputeDistance(*store, true);
  const std::string page = RecordingPageHtml(*store, DefaultLimits(), true, "ride.ksv");
  ASSERT_TRUE(page.ends_with(std::string(kRidePageStampEnd)));
  EXPECT_EQ(ReadRidePageStamp(page), RidePageStamp::kIntact);
  // Notes added to the page, or one byte of it changed: no longer Kestrova's to replace.
  std::string noted = page;
  noted.insert(noted.find("<footer>"), "<p>My notes: the second hill felt rough.</p>\n");
  std::string one_byte = page;
  one_byte[one_byte.size() / 2] ^= 0x01;
  for (const std::string& edited : {noted, one_byte}) {
    EXPECT_EQ(ReadRidePageStamp(edited), RidePageStamp::kChanged);
    EXPECT_FALSE(IsKestrovaRidePage(edited));
  }
  // A page as Kestrova wrote it before the stamp: the page without its last line.
  const std::string before = page.substr(0, page.rfind(std::string(kRidePageStampStart)));
  EXPECT_EQ(ReadRidePageStamp(before), RidePageStamp::kNone);
  EXPECT_TRUE(IsKestrovaRidePage(before));
}

}  // namespace
}  // namespace kestrova
