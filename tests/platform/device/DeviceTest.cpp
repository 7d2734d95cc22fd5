/*
 * Checks a Device on its own and as a system of a World: values set on it read back at once, and
 * links pass a filter before they are recorded and, when desktop links are on, handed to an
 * external opener. The tables of cases drive one Device through many inputs, so its recorded lists
 * grow from case to case. The fixture swaps in a fake opener through PATH, and the tests judge
 * what was started by the file that script leaves behind.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(Device, OnlineMeansCarrierDataOrLocalNetwork) {
  struct Case {
    const char* text;
    Reachability reachability;
    bool online;
  };
  const Case cases[] = {
      {"none", Reachability::NotReachable, false},
      {"carrier", Reachability::CarrierData, true},
      {"lan", Reachability::LocalNetwork, true},
  };
  Device device;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // For "none" this start value already equals the expected one, so there the returned true is
    // what proves the parse.
    Reachability parsed = Reachability::NotReachable;
    ASSERT_TRUE(ParseReachability(c.text, parsed));
    EXPECT_EQ(parsed, c.reachability);
    EXPECT_EQ(ReachabilityName(parsed), c.text);
    device.SetReachability(parsed);
    EXPECT_EQ(device.IsOnline(), c.online);
  }
}

TEST(Device, UnknownReachabilityTextIsRefusedAndLeavesTheValue) {
  // Matching is exact: "LAN" fails on case, " lan" and "none " on a space that is not trimmed.
  for (const char* text : {"", "LAN", "wifi", " lan", "none "}) {
    // Starts at a value other than NotReachable, so a refusal that reset the output would show.
    Reachability r = Reachability::CarrierData;
    EXPECT_FALSE(ParseReachability(text, r)) << text;
    EXPECT_EQ(r, Reachability::CarrierData);
  }
}

TEST(Device, FactsChangeAtRunTimeThroughTheWorld) {
  World world;
  world.AddSystem<Device>();
  // The reference is held across Step; the lookups afterwards must still find this same Device.
  Device& device = *world.Get<Device>();
  device.SetMemoryMB(1024);
  device.SetReachability(Reachability::NotReachable);
  world.Step(0.02f);
  EXPECT_EQ(world.Get<Device>()->memoryMB(), 1024);
  EXPECT_FALSE(world.Get<Device>()->IsOnline());
  device.SetMemoryMB(3072);
  device.SetReachability(Reachability::CarrierData);
  EXPECT_EQ(device.memoryMB(), 3072);
  EXPECT_TRUE(device.IsOnline());
  device.SetKeepScreenAwake(true);
  EXPECT_TRUE(device.keepScreenAwake());
  device.SetKeepScreenAwake(false);
  EXPECT_FALSE(device.keepScreenAwake());
  // Static, so it does not depend on the 3072 set above; the real amount differs by machine and
  // only its sign can be checked.
  EXPECT_GT(Device::InstalledMemoryMB(), 0);
}

TEST(Device, EachVibrationIsCountedAndLogged) {
  LogCapture log;
  Device device;
  device.Vibrate();
  device.Vibrate();
  EXPECT_EQ(device.vibrations(), 2);
  EXPECT_EQ(log.Count("Vibrate"), 2);
}

TEST(Device, OnlyWebAndMailLinksAreOpened) {
  struct Case {
    std::string url;
    bool opened;
  };
  // A web link needs "//" and something after it, while a bare "mailto:" passes. The scheme may be
  // in capitals but must come first, and a space or line break refuses the link wherever it
  // stands.
  const Case cases[] = {
      {"http://example.com/game", true},
      {"https://example.com/privacy?x=1#top", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:support@example.com?subject=Hello", true},
      {"mailto:", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://x", false},
      {"http://", false},
      {"https:example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-https://example.com", false},
  };
  LogCapture log;
  Device device;
  // One Device serves all the cases, so both lists accumulate. Comparing the whole opened list
  // each round pins a wrongly accepted link to its own case.
  std::vector<std::string> expectedOpened;
  std::vector<std::string> expectedRequested;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log.Clear();
    device.OpenURL(c.url);
    expectedRequested.push_back(c.url);
    if (c.opened) expectedOpened.push_back(c.url);
    EXPECT_EQ(device.openedUrls(), expectedOpened);
    if (c.opened) {
      EXPECT_TRUE(log.Contains("OpenURL: " + c.url));
    } else {
      // ASSERT rather than EXPECT, because the next line indexes the first entry. The Clear at the
      // top of the loop makes that entry belong to this case.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    }
  }
  EXPECT_EQ(device.requestedUrls(), expectedRequested);
}

// Puts a fake xdg-open first on PATH that writes its arguments to a file.
class DesktopLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "device-test-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer and pattern then holds
    // the real folder name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    out_ = dir_ + "/opened.txt";
    const std::string script = dir_ + "/xdg-open";
    {
      std::ofstream s(script);
      // The script writes its argument count and first argument, so one argument u gives "1|u". It
      // writes to a .tmp file and renames it, so the output file has its full line from the moment
      // it exists.
      s << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" << out_ << ".tmp\" && mv \"" << out_ << ".tmp\" \""
        << out_ << "\"\n";
    }
    chmod(script.c_str(), 0755);
    if (const char* path = std::getenv("PATH")) oldPath_ = path;
    // The old PATH stays behind the fake folder because the script itself still needs mv.
    setenv("PATH", (dir_ + ":" + oldPath_.value_or("/usr/bin:/bin")).c_str(), 1);
  }
  void TearDown() override {
    if (oldPath_)
      setenv("PATH", oldPath_->c_str(), 1);
    else
      unsetenv("PATH");
    fs::remove_all(dir_);
  }
  std::string WaitForOutput() {
    // Waits at most 500 x 10 ms = 5 s. If the file never comes, the stream fails to open and the
    // result is an empty string, which fails the comparison.
    for (int i = 0; i < 500 && !fs::exists(out_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string dir_;
  std::string out_;
  std::optional<std::string> oldPath_;
};

TEST_F(DesktopLinks, LinkReachesTheOpenerAsOneArgumentWithNoShellInBetween) {
  Device device;
  device.SetDesktopLinks(true);
  // Uses ${IFS} where a shell would want a space, since a literal space would be refused. Were a
  // shell to parse this, touch would create the file checked below.
  const std::string url = "https://example.com/;touch${IFS}" + dir_ + "/pwned;$(id)'\"";
  device.OpenURL(url);
  EXPECT_EQ(WaitForOutput(), "1|" + url + "\n");
  EXPECT_FALSE(fs::exists(dir_ + "/pwned"));
}

TEST_F(DesktopLinks, RefusedOrSwitchedOffLinksNeverStartTheOpener) {
  Device device;
  device.OpenURL("https://example.com");  // links are off
  device.SetDesktopLinks(true);
  device.OpenURL("file:///etc/passwd");
  device.OpenURL("");
  // Absence cannot be polled for, so a wrongly started opener gets 300 ms to leave its file.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(out_));
  // The link sent while desktop links were off still counts as opened: the list records accepted
  // links, not started programs.
  EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://example.com"});
}

}  // namespace
}  // namespace platform
