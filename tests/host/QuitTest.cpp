// The binary quits on Ctrl-C and SIGTERM at once, even while the remote configuration is still
// coming in from a server that trickles it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Serves a configuration that never ends while the test runs, so the game's download stays open
// when the signal arrives.
struct TricklingServer {
  TricklingServer() {
    server.Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
        ++trickled;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The first chunk is "{" and the rest are spaces, so the JSON stays incomplete. Returning
        // false once stopping is set ends the response.
        return !stopping && sink.write(trickled == 1 ? "{" : " ", 1);
      });
    });
    port = server.bind_to_any_port("127.0.0.1");
    // The thread starts only if the bind succeeded, and after port is set.
    if (port > 0) serving = std::thread([this] { server.listen_after_bind(); });
  }
  // The flag goes first so that an open response ends; stop then ends the listening, and the join
  // must come before the members the thread uses are destroyed.
  ~TricklingServer() {
    stopping = true;
    server.stop();
    if (serving.joinable()) serving.join();
  }
  std::atomic<bool> stopping{false};
  std::atomic<int> trickled{0};
  httplib::Server server;
  std::thread serving;
  int port = -1;
};

class QuitDuringDownload : public ::testing::TestWithParam<int> {};

TEST_P(QuitDuringDownload, EndsTheRunAtOnce) {
  TricklingServer trickler;
  ASSERT_GT(trickler.port, 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(trickler.port) + "/config.json";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The url was built before the fork, so the child does nothing but replace itself.
    execl(CATGAME_BINARY, CATGAME_BINARY, "--headless", "--fresh", "--log-level", "error", "--remote-config",
          url.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. Leaving by _exit keeps the child from running the rest of the
    // test as a second copy.
    _exit(127);
  }
  auto waitFor = [&](std::chrono::steady_clock::duration limit, int& status) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      // WNOHANG returns 0 while the child runs. A match also reaps it, so it must not be waited
      // for again.
      if (waitpid(child, &status, WNOHANG) == child) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  int status = 0;
  // The game is up and its download is under way.
  auto started = std::chrono::steady_clock::now();
  // Ten chunks at 20 ms each put the download at least 200 ms in.
  while (trickler.trickled < 10 && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(trickler.trickled, 10) << "the game never asked for its configuration";
  ASSERT_FALSE(waitFor(std::chrono::milliseconds(0), status)) << "the game ended on its own";

  kill(child, GetParam());
  bool ended = waitFor(std::chrono::seconds(3), status);
  if (!ended) {
    // SIGKILL cannot be caught, so the blocking wait returns and no process outlives the failed
    // test.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_TRUE(ended) << "still running 3 s after the signal";
  // A child killed by the signal's default action fails here: the game must catch it and exit with
  // 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The lambda names the cases CtrlC and Sigterm in place of bare indexes.
INSTANTIATE_TEST_SUITE_P(Host, QuitDuringDownload, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "CtrlC" : "Sigterm"); });

}  // namespace
