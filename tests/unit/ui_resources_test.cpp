// The resources every program that links the window carries: the version resource and the
// manifest take the project's one version, and the manifest tells Windows which versions the
// program knows and how it sees the display's scale (Windows build only).

#ifdef _WIN32
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrova_version.h"
#include "win32/win32_api.h"

namespace kestrova::ui {
namespace {

// Reads the version resource and the manifest out of the running test program itself and compares
// them with the macros of kestrova_version.h. OwnManifest and VersionText return an empty string
// when the resource or entry is not found, so a missing one fails a check instead of crashing the
// test.
std::string OwnManifest() {
  HMODULE self = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  if (found == nullptr) return "";
  HGLOBAL loaded = LoadResource(self, found);
  // The resource's bytes have no closing null to rely on, so the length comes from SizeofResource.
  return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(self, found));
}

std::string VersionText(const std::vector<char>& block, const char* name) {
  char* text = nullptr;
  UINT length = 0;
  const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &length)) {
    return "";
  }
  // VerQueryValueA returns a pointer into the block, so the text is copied and stays valid after
  // the block is gone.
  return std::string(text);
}

TEST(ProgramResources, TheVersionResourceCarriesTheProjectVersion) {
  char path[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  const DWORD numbers[] = {KESTROVA_VERSION_NUMBERS};
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(numbers[1], numbers[0]));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(numbers[3], numbers[2]));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(VersionText(block, "FileVersion"), KESTROVA_VERSION_QUAD);
  EXPECT_EQ(VersionText(block, "ProductVersion"), KESTROVA_VERSION);
}

TEST(ProgramResources, TheManifestNamesTheVersionTheSystemsAndTheScaling) {
  const std::string manifest = OwnManifest();
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find(std::string("name=\"Tarnwick.Kestrova\" version=\"") +
                          KESTROVA_VERSION_QUAD + "\""),
            std::string::npos);
  const char* const expected[] = {
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
      ">unaware</dpiAwareness>",
      ">false</dpiAware>",
      "level=\"asInvoker\"",
      "Microsoft.Windows.Common-Controls",
  };
  // Each text is looked for separately, so one run names all that are absent.
  for (const char* text : expected) EXPECT_NE(manifest.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace kestrova::ui
#endif
