// The main-thread queue: other threads post work, it runs at the start of the next frame in post
// order; work posted while it runs waits for the frame after.

#include "tests/platform/core/CoreTestSupport.h"

#include <gmock/gmock.h>

#include <thread>

namespace coretest {
namespace {

using ::testing::ElementsAre;

using MainThread = CoreTest;

TEST_F(MainThread, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
  Recorder* r = MakeRecorded(world, "R");
  world.Step(0.1f);
  Trace().clear();
  std::thread service([&] {
    world.mainThread().Post([] { Note("posted-1"); });
    world.mainThread().Post([] { Note("posted-2"); });
  });
  service.join();
  EXPECT_FALSE(world.mainThread().Empty());
  EXPECT_TRUE(Trace().empty()) << "nothing runs on the posting thread";
  world.Step(0.1f);
  EXPECT_THAT(Trace(), ElementsAre("posted-1", "posted-2", "R.Update", "R.LateUpdate"));
  (void)r;
}

TEST_F(MainThread, WorkPostedWhileTheQueueRunsWaitsForTheNextFrame) {
  world.mainThread().Post([this] {
    Note("first");
    world.mainThread().Post([] { Note("second"); });
  });
  world.Step(0.1f);
  EXPECT_THAT(Trace(), ElementsAre("first"));
  world.Step(0.1f);
  EXPECT_THAT(Trace(), ElementsAre("first", "second"));
}

TEST_F(MainThread, ManyThreadsPostingLoseNothing) {
  std::atomic<int> ran{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) world.mainThread().Post([&] { ++ran; });
    });
  for (auto& t : threads) t.join();
  world.Step(0.1f);
  EXPECT_EQ(ran.load(), 4000);
  EXPECT_TRUE(world.mainThread().Empty());
}

}  // namespace
}  // namespace coretest
