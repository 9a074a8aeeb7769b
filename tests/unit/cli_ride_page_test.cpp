// The ride report's page: base64 as RFC 4648 gives it, names escaped, and a page that carries all
// it shows.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ride_page.h"

namespace kestrova::cli {
namespace {

TEST(Base64, EncodesAsTheRfcVectors) {
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    const std::string text = c.text;
    EXPECT_EQ(Base64(std::vector<std::uint8_t>(text.begin(), text.end())), c.encoded) << c.text;
  }
  EXPECT_EQ(Base64({0xFB, 0xFF, 0x00}), "+/8A");
}

TEST(RidePage, CarriesEverythingItShowsAndEscapesNames) {
  RideColumn ride{"/rides/\"Tom\" & <Jerry's>.ksv", RideReport{}, true};
  RideColumn other{"second.ksv", RideReport{}, true};
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
  const std::string html = RidePageHtml({ride, other}, GraphInputs{}, png, 640, 480);
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(html.find("src=\"data:image/png;base64,iVBORw==\""), std::string::npos);
  EXPECT_NE(html.find("&quot;Tom&quot; &amp; &lt;Jerry&#39;s&gt;.ksv"), std::string::npos);
  EXPECT_EQ(html.find("<Jerry"), std::string::npos);
  EXPECT_NE(html.find("<th>second.ksv</th>"), std::string::npos);
  // Nothing that a browser would fetch: every src is a data: URL, no link, no script, no url().
  const std::regex fetches(R"((src|href)\s*=\s*"(?!data:)|<script|<link|url\(|@import)");
  EXPECT_FALSE(std::regex_search(html, fetches));
  EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
}

}  // namespace
}  // namespace kestrova::cli
