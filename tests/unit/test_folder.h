#pragma once
// A folder of the running test's own below the system's temporary folder, named after the test
// and made unique per run: test programs of several builds may run at the same time.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace kestrova {

inline std::filesystem::path MakeTestFolder(const std::string& prefix) {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const auto run = std::random_device{}();
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (prefix + test + "_" + std::to_string(run));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace kestrova
