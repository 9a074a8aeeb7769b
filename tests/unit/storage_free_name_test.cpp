// The one free-name search: numbered names tried in turn, a bounded number of them, and a file
// of the program's own taken as free to be replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "storage/free_name.h"
#include "test_folder.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

bool Ours(std::string_view text) {
  return text.starts_with("written by us");
}

TEST(FreeName, TheFirstNumberThatIsFreeWithinTheBoundAndNoneBeyondIt) {
  std::vector<int> asked;
  const auto from_three = [&asked](int number) {
    asked.push_back(number);
    return number >= 3;
  };
  EXPECT_EQ(FirstFreeNumber(10, from_three), 3);
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
  asked.clear();
  EXPECT_EQ(FirstFreeNumber(2, from_three), std::nullopt);
  EXPECT_EQ(asked, (std::vector<int>{1, 2})) << "never past the bound";
  EXPECT_EQ(NumberedName("ride", 1, ".html"), fs::path("ride.html"));
  EXPECT_EQ(NumberedName("ride", 12, ".html"), fs::path("ride (12).html"));
}

TEST(FreeName, APageNameSkipsWhatIsNotOursAndReplacesOnlyOurOwn) {
  const fs::path folder = MakeTestFolder("free_name_");
  const auto write = [&folder](const char* name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  };
  EXPECT_EQ(FreeOrOwnName(folder, "ride", ".html", 99, Ours), fs::path("ride.html"));
  write("ride.html", "<html>the user's own notes</html>");
  fs::create_directory(folder / "ride (2).html");
  write("ride (3).html", "written by us, edited: no longer ours");
  write("ride (3).html", "written by us");
  EXPECT_EQ(FreeOrOwnName(folder, "ride", ".html", 99, Ours), fs::path("ride (3).html"));
  write("ride (3).html", "someone else's now");
  EXPECT_EQ(FreeOrOwnName(folder, "ride", ".html", 99, Ours), fs::path("ride (4).html"));
  EXPECT_EQ(FreeOrOwnName(folder, "ride", ".html", 3, Ours), std::nullopt);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kestrova
