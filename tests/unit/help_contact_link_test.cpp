#include <gtest/gtest.h>

#include <string>

#include "help/contact_link.h"

namespace kestrova {
namespace {

TEST(PercentEncode, KeepsAsciiLettersAndDigitsAndEscapesEveryOtherByte) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09", "AZaz09"},
      {" ", "%20"},
      {"@", "%40"},
      {".", "%2E"},
      {"-", "%2D"},
      {"_", "%5F"},
      {"~", "%7E"},
      {"%", "%25"},
      {std::string(1, '\0'), "%00"},
      {"\x7F", "%7F"},
      {"\xE9", "%E9"},  // byte 233, whatever the code page makes of it
      {"\xFF", "%FF"},
      {"jo.doe+k@mail.example", "jo%2Edoe%2Bk%40mail%2Eexample"},
      {"a&b=c?d", "a%26b%3Dc%3Fd"},  // nothing of the address can end the link's body
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;
}

TEST(ContactLink, AddressesTheMakerAndCarriesTheUsersAddressInTheBody) {
  EXPECT_EQ(ContactLink("maker@example.org", "rider@mail.example"),
            "mailto:maker@example.org?Subject=Kestrova&Body=User_EMail%20rider%40mail%2Eexample"
            "%0D%0A");
  // No address given yet: the blank is followed directly by the line break.
  EXPECT_EQ(ContactLink("maker@example.org", ""),
            "mailto:maker@example.org?Subject=Kestrova&Body=User_EMail%20%0D%0A");
  EXPECT_EQ(ContactLink("maker@example.org", "Rider42"),
            "mailto:maker@example.org?Subject=Kestrova&Body=User_EMail%20Rider42%0D%0A");
}

}  // namespace
}  // namespace kestrova
