// The log: plain, warning and error lines, captured for tests in the order they were written.

#include "platform/core/Log.h"
#include "platform/core/Math.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(LogLines, ACaptureSeesEveryLineWithItsLevelInOrder) {
  LogCapture log;
  Log::Info("plain");
  Log::Warningf("ratio {}", 0.5f);
  Log::Errorf("code {}", 3);
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[2].level, LogLevel::Error);
  EXPECT_THAT(log.Texts(), ElementsAre("plain", "ratio 0.5", "code 3"));
  // Other lines may lie between the ones asked for: the ratio line is passed over here, and just
  // the reversed order fails.
  EXPECT_TRUE(log.InOrder({"plain", "code 3"}));
  EXPECT_FALSE(log.InOrder({"code 3", "plain"}));
  EXPECT_TRUE(log.ContainsPrefix("rat"));
  EXPECT_EQ(log.Count("plain"), 1);
  // Empties what has been captured so far.
  log.Clear();
  EXPECT_TRUE(log.Texts().empty());
}

TEST(LogLines, TheGamesFormatsComeOutAsWritten) {
  LogCapture log;
  Log::Infof("{0} / {1}", 3, 10);
  // The opening bracket has no partner and comes out unchanged, since braces alone mark the places
  // to fill.
  Log::Infof("{0} (currency: {1}, value: {2}", "paid", "USD", 0.25);
  Log::Info(ToString(Vec3(1, 2, 3)));
  EXPECT_THAT(log.Texts(), ElementsAre("3 / 10", "paid (currency: USD, value: 0.25", "(1.00, 2.00, 3.00)"));
}

TEST(LogLines, ACaptureSeesOnlyLinesWrittenWhileItLives) {
  Log::Info("before");
  std::vector<std::string> texts;
  {
    LogCapture log;
    Log::Info("during");
    // Copied out before the scope ends, because the capture and its lines go with it.
    texts = log.Texts();
  }
  Log::Info("after");
  EXPECT_THAT(texts, ElementsAre("during"));
  EXPECT_EQ(LogLevelName(LogLevel::Warning), "warning");
}

TEST(LogLines, LinesFromOtherThreadsAreAllCaptured) {
  // One capture on the test's thread takes in lines written by all four workers, so it isn't tied
  // to the thread that made it.
  LogCapture log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) Log::Info("line");
    });
  // All writers must finish before counting: 4 threads of 250 lines make 1000, and a lost line
  // would show as a smaller count.
  for (auto& t : threads) t.join();
  EXPECT_EQ(log.Count("line"), 1000);
}

}  // namespace
}  // namespace platform
