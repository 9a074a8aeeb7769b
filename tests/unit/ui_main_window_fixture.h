#pragma once
// The one set-up of the window's tests (Windows build only): a MainWindow over settings and a
// folder of the test's own, so that whoever runs the tests keeps their settings and rides unseen
// and untouched; its messages and questions are caught, not shown; at the end the window goes and
// its last messages run. Each suite adds its own helpers by deriving from it.

#ifdef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/memory_registry.h"
#include "test_folder.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

namespace kestrova::ui {

class MainWindowFixture : public ::testing::Test {
 protected:
  // The tests' settings keys under HKEY_CURRENT_USER, removed before and after every test.
  static constexpr const wchar_t* kTestBase = L"Software\\KestrovaUnitTests";

  static void SetUpTestSuite() { InitWindowControls(); }
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestBase);
    dir_ = MakeTestFolder("kestrova_window_");
    kept_rides_ = dir_ / "kept rides";
  }
  void TearDown() override {
    form_.reset();
    PumpPending();
    std::filesystem::remove_all(dir_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestBase);
  }

  // Makes the window. Its settings live in a registry of the test's own in memory, or under
  // `registry_key` of HKEY_CURRENT_USER (below kTestBase) where the test reads them there;
  // `prepare` runs before the window is made (a page opener, a folder of its own).
  void CreateForm(const std::string& registry_key = "",
                  const std::function<void(MainWindow&)>& prepare = {}) {
    form_ = std::make_unique<MainWindow>();
    if (registry_key.empty()) {
      form_->UseRegistry(std::make_unique<MemoryRegistry>());
    } else {
      form_->Settings().SetBaseKey(registry_key);
    }
    form_->SetErrorReporter([this](const std::string& message) { notices_.push_back(message); });
    form_->SetUserQuestion([this](const std::string& question) {
      questions_.push_back(question);
      return answer_;
    });
    form_->SetKeptRidesFolder(kept_rides_);
    if (prepare) prepare(*form_);
    ASSERT_TRUE(form_->Create());
  }

  HWND C(int id) const { return form_->Control(id); }
  SampleStore& Store() { return form_->state().store; }
  // Runs the messages waiting; a quit among them is noted.
  void Pump() {
    if (PumpPending()) quit_posted_ = true;
  }

  std::filesystem::path dir_;         // the test's own folder, removed at the end
  std::filesystem::path kept_rides_;  // the window's kept rides: dir_/"kept rides" unless changed
  std::unique_ptr<MainWindow> form_;
  std::vector<std::string> notices_;    // every message the window showed, in UTF-8
  std::vector<std::string> questions_;  // every question it asked
  bool answer_ = false;                 // the answer to them
  bool quit_posted_ = false;
};

}  // namespace kestrova::ui
#endif
