// The window's ride page is the page `kestrova-cli report --html` writes for the same recording,
// limits and speed unit, byte for byte apart from the line that names the program (natively,
// where the test runs this tree's kestrova-cli).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "acceptance/limit_curves.h"
#include "recording/store_ops.h"
#include "report/recording_page.h"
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
    std::string command_line = Contents(page);
    const std::string cli_line = "<p>Written by kestrova-cli ";
    const std::string window_line = "<p>Written by Kestrova ";
    const std::size_t at = command_line.find(cli_line);
    ASSERT_NE(at, std::string::npos) << c.options;
    EXPECT_EQ(window.find(cli_line), std::string::npos);
    command_line.replace(at, cli_line.size(), window_line);
    EXPECT_TRUE(window == command_line) << c.options;  // compared quietly: 200 kB of page
    EXPECT_NE(window.find("monday ride.ksv"), std::string::npos);
    // What a reader sees of the window's page names no option of the command line.
    const std::string seen = window.substr(0, window.find("<script"));
    EXPECT_FALSE(std::regex_search(seen, std::regex("--[a-z]"))) << c.options;
  }
  std::filesystem::remove_all(dir);
}
#endif

TEST(ComparedPageName, NamesTheRidesInOrderAndNeverAsASingleRidesPage) {
  const struct {
    std::vector<std::string> files;
    std::string name;
  } cases[] = {
      {{"monday.ksv", "tuesday.ksv"}, "monday + tuesday compared"},
      {{"tuesday.ksv"}, "tuesday compared"},  // a single ride's page is "tuesday.html"
      {{"", "ride.v2.ksv", ".ksv"}, "unsaved recording + ride.v2 + .ksv compared"},
      {{"a.ksv", "b.ksv", "c.ksv", "d.ksv", "e.ksv", "f.ksv"}, "a + b + c + d + 2 more compared"},
  };
  for (const auto& c : cases) EXPECT_EQ(ComparedPageName(c.files), c.name);
}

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

}  // namespace
}  // namespace kestrova
