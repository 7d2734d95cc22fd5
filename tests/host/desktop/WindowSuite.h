#pragma once

// A virtual display for a suite of window tests, and a world run in the window for a few frames
// and read back from the screenshot it writes:
//
//   class MyWindow : public host::testing::WindowSuite {};
//   TEST_F(MyWindow, Draws) { ... RgbaImage image = Shoot(world); ... }

#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "host/desktop/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace host::testing {

class WindowSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // sound without a sound card
    display_ = std::make_unique<VirtualDisplay>();
    if (!display_->Start(1280, 720, reason_)) display_.reset();
  }
  static void TearDownTestSuite() { display_.reset(); }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no virtual display: " << reason_;
  }

  // Runs the world in the window for a few frames (`seconds` of them, or the suite's `seconds_`) and
  // reads what it wrote.
  RgbaImage Shoot(platform::World& world, const std::string& assetsDir = "assets",
                  std::function<void(platform::World&, int)> afterFrame = nullptr, double seconds = 0) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = (std::filesystem::temp_directory_path() /
                        (std::string("catgame-") + test->test_suite_name() + "-" + test->name() + ".png"))
                           .string();
    DesktopOptions options;
    options.screenshotPath = path;
    options.seconds = seconds > 0 ? seconds : seconds_;
    options.frameTime = 1.0 / 30;
    options.vsync = false;
    options.sound = false;
    options.assetsDir = assetsDir;
    options.afterFrame = std::move(afterFrame);
    options.shadows = shadows_;
    EXPECT_EQ(RunDesktop(world, options), 0);
    RgbaImage image;
    EXPECT_EQ(ReadPng(path, image), "");
    std::filesystem::remove(path);
    return image;
  }

  bool shadows_ = true;   // the sun's shadows in the shots
  double seconds_ = 0.1;  // game time a shot runs
  static inline std::unique_ptr<VirtualDisplay> display_;
  static inline std::string reason_;
};

}  // namespace host::testing
