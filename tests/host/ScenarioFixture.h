#pragma once

#include "host/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace host {

// A throw-away assets folder that a test fills with a project and scenes, and runs scenario text
// against.
class ScenarioFixture : public ::testing::Test {
 protected:
  ScenarioFixture() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("scenario-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  ~ScenarioFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Write(const std::string& relative, const std::string& text) {
    auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // Exit code of the run; what it printed is in `output`.
  int Run(const std::string& text) {
    ScenarioOptions options;
    options.assetsDir = dir_.string();
    options.baseDir = dir_.string();
    options.screenshots = screenshots;
    options.finalScreenshot = finalScreenshot;
    std::ostringstream out;
    int code = RunScenarioText(text, "s.json", options, out);
    output = out.str();
    return code;
  }
  const std::filesystem::path& dir() const { return dir_; }

  std::string output;
  // Handed to the runs.
  ScreenshotTaker screenshots;
  std::string finalScreenshot;

 private:
  std::filesystem::path dir_;
};

}  // namespace host
