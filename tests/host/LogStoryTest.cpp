/*
 * Calls IsChatter and ParseStderrLevel directly on fixed strings, with no game running, to fix
 * which log lines count as chatter and which level names are accepted.
 */
#include "host/LogStory.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// What the default log hides: the ad networks' running commentary and the walkers' destinations,
// never the game's own lines.
TEST(LogStory, ChatterIsTheAdNetworksCommentaryAndTheWalkersDestinationsOnly) {
  // The last entry is a destination: three numbers with decimals in brackets. Bracketed text alone
  // is not enough, as "(0 / 1)" and "(1, 2)" in the next list must stay visible.
  for (const char* chatter : {"QX >> Admob:Initialized", "QX >> System Memory is greater than 1024, Showing Ads",
                              "MAX: SDK key set", "......Load calls", "Initial Max AppLovin", "InitSuccess",
                              "Initialized Banner", "Interstitial dismissed", "MRec ad loaded", "Rewarded ad loaded",
                              "Load AppOpen AppLovin", "Inters AppLovin Show Call", "(40.14, 0.10, -15.50)"})
    EXPECT_TRUE(IsChatter(chatter)) << chatter;
  for (const char* story : {"Loaded scene MainMenu (build index 1, 12 objects)", "Using remote configuration values.",
                            "No update available", "Hit with granny", "Review completed", "* The player presses Play.",
                            "Update downloaded; completing update to restart app.", "Vibrate", "", "(0 / 1)",
                            "(1, 2)"})
    EXPECT_FALSE(IsChatter(story)) << story;
}

TEST(LogStory, LevelsByName) {
  // Starts at Error, so the first pass, "all", proves that the parse writes its result.
  StderrLevel level = StderrLevel::Error;
  for (auto [name, want] : {std::pair{"all", StderrLevel::All}, {"info", StderrLevel::Info},
                            {"warning", StderrLevel::Warning}, {"error", StderrLevel::Error}}) {
    ASSERT_TRUE(ParseStderrLevel(name, level)) << name;
    EXPECT_EQ(level, want) << name;
  }
  // The loop ended on "error", so level still holds Error here. A refused name returns false and
  // leaves the caller's value as it was.
  EXPECT_FALSE(ParseStderrLevel("debug", level));
  EXPECT_EQ(level, StderrLevel::Error);
}

}  // namespace
}  // namespace host
