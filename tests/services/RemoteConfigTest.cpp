/*
 * Follows a remote configuration fetch from its source, a file or an HTTP address, to the values
 * the game reads. A good answer is reported as Remote and written to a cache; a failed one falls
 * back to that cache, and without a usable cache to the defaults given by the caller. Runs in one
 * test share a cache folder, so a first run often fills the cache that a second one depends on.
 * File sources are awaited by running the harness for a set time, while HTTP sources need frames
 * mixed with real waiting. The rest covers forced scenarios, the start of the cloud core and the
 * shipped document.
 */
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServicesTestSupport.h"
#include "platform/core/Log.h"
#include "services/Json.h"

namespace servicestest {
namespace {

using namespace services;
namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
struct TempDir {
  // The process id and the test's name together keep tests and parallel processes apart. Removing
  // the folder first clears what an earlier process with the same id may have left.
  TempDir() {
    path = fs::temp_directory_path() / ("catgame-remoteconfig-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const std::string& name, const std::string& text) const {
    std::string p = (path / name).string();
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before its path is returned.
    std::ofstream(p) << text;
    return p;
  }
  fs::path path;
};

class RemoteConfigTest : public ::testing::Test {
 protected:
  // A run whose configuration comes from `source`, cached in the temp folder.
  std::unique_ptr<Harness> Run(const std::string& source) {
    ServicesOptions options;
    options.remoteConfig.source = source;
    // The folder belongs to the test, not to the run: a second harness made here finds what the
    // first one cached.
    options.remoteConfig.cacheDir = (dir.path / "cache").string();
    return std::make_unique<Harness>(options);
  }
  // Fetches once and returns the origins reported.
  std::vector<ConfigOrigin> Fetch(Harness& h, double seconds = 0.3) {
    // Collects each answer that arrives in the given time, so a test sees a second answer as well
    // as a missing one.
    std::vector<ConfigOrigin> origins;
    auto& config = h.services.remoteConfig();
    int id = config.FetchCompleted.Add([&](const ConfigResponse& r) { origins.push_back(r.requestOrigin); });
    config.FetchConfigs(Attributes{}, Attributes{});
    h.Run(seconds);
    // The handler refers to the local list, so it must be removed before the function returns.
    config.FetchCompleted.Remove(id);
    return origins;
  }

  TempDir dir;
  platform::LogCapture log;
};

std::string ReadTextFileOrEmpty(const std::string& path) {
  // A missing file and an empty one look alike here, so a caller that compares contents should
  // first make sure it has some.
  std::string text;
  return ReadTextFile(path, text) ? text : std::string();
}

// One value of each kind. The 30 differs from the fallbacks of 60 and 0 that the tests pass to
// GetFloat, so reading 30 proves the value came from this document.
const char* kDocument = R"({"InGameAd": true, "Firstad": 30, "moreGames": "https://example.com/more"})";

TEST_F(RemoteConfigTest, AFetchedFileIsRemoteAndIsCached) {
  auto h = Run(dir.File("remote.json", kDocument));
  RemoteConfig& config = h->services.remoteConfig();
  EXPECT_FLOAT_EQ(config.GetFloat("Firstad", 60), 60) << "before the fetch: the defaults";
  EXPECT_EQ(Fetch(*h), (std::vector<ConfigOrigin>{ConfigOrigin::Remote}));
  EXPECT_TRUE(config.GetBool("InGameAd", false));
  EXPECT_FLOAT_EQ(config.GetFloat("Firstad", 60), 30);
  EXPECT_EQ(config.GetString("moreGames", ""), "https://example.com/more");
  EXPECT_FALSE(config.GetBool("AdInter", false)) << "a missing key reads its default";
  EXPECT_EQ(config.GetString("someKey", "defaultValue"), "defaultValue");

  nlohmann::json cached;
  std::string error;
  ASSERT_TRUE(ReadJsonFile(h->services.simulatedRemoteConfig().CacheFile(), cached, error)) << error;
  // Compared as parsed JSON, so the cache may be laid out differently from the source.
  EXPECT_EQ(cached, nlohmann::json::parse(kDocument));
}

TEST_F(RemoteConfigTest, AFailedFetchAnswersFromTheCacheThenFromTheDefaults) {
  {
    // This run exists to fill the cache, and ends with its scope before the next one starts.
    auto h = Run(dir.File("remote.json", kDocument));
    Fetch(*h);
  }
  // No such file is ever written, so the fetch has to fail.
  auto h = Run((dir.path / "gone.json").string());
  EXPECT_EQ(Fetch(*h), (std::vector<ConfigOrigin>{ConfigOrigin::Cached}));
  EXPECT_FLOAT_EQ(h->services.remoteConfig().GetFloat("Firstad", 0), 30);
  EXPECT_TRUE(log.ContainsPrefix("Remote configuration fetch failed: " + (dir.path / "gone.json").string()));

  // With the source and the cache both gone, nothing but the caller's defaults is left.
  fs::remove_all(dir.path / "cache");
  auto fresh = Run((dir.path / "gone.json").string());
  EXPECT_EQ(Fetch(*fresh), (std::vector<ConfigOrigin>{ConfigOrigin::Default}));
  EXPECT_FLOAT_EQ(fresh->services.remoteConfig().GetFloat("Firstad", 60), 60);
}

// A bad document names its file and where it went wrong, and leaves the cache as it was.
TEST_F(RemoteConfigTest, AMalformedDocumentIsAnErrorAndKeepsTheCache) {
  {
    auto h = Run(dir.File("remote.json", kDocument));
    Fetch(*h);
  }
  struct Case {
    std::string text;
    std::string error;
  };
  // The rows mix broken syntax with documents that parse but have a wrong shape or a number too
  // large for its type. In the last row the brackets start at column 7, so column 518 is the 512th
  // of them; with the outer object around it, that is the 513th level.
  const Case cases[] = {
      {"{\n  \"InGameAd\": tru\n}", "bad.json:2:"},
      {R"({"Firstad": [30]})", "bad.json: /Firstad: expected a boolean, a number or a text, found a list"},
      {R"([true])", "bad.json: /: expected an object of keys, found a list"},
      {R"({"Firstad": 1e400})", "bad.json:1:13: /Firstad: number out of range: 1e400"},
      {"{\n\"InGameAdInterval\": -4e1000}", "bad.json:2:21: /InGameAdInterval: number out of range"},
      {"{\"a\": " + std::string(1000, '[') + std::string(1000, ']') + "}", "bad.json:1:518: nested deeper than"},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so an error logged by an earlier row cannot satisfy this one.
    log.Clear();
    auto h = Run(dir.File("bad.json", c.text));
    // Cached, because the good document fetched at the start still stands. Each row thereby also
    // checks that the row before it did not overwrite the cache.
    EXPECT_EQ(Fetch(*h), (std::vector<ConfigOrigin>{ConfigOrigin::Cached})) << c.text;
    bool named = false;
    for (auto& line : log.Lines())
      named |= line.level == platform::LogLevel::Error && line.text.find(c.error) != std::string::npos;
    EXPECT_TRUE(named) << c.text;
    EXPECT_FLOAT_EQ(h->services.remoteConfig().GetFloat("Firstad", 0), 30) << c.text;
  }
}

// A cache the game cannot take is said so, and the fetch answers from the defaults.
TEST_F(RemoteConfigTest, AnUnusableCacheGivesTheDefaults) {
  // Spelled out because the test writes this file itself before any run exists; it must agree with
  // the name the service uses inside cacheDir.
  const std::string cache = (dir.path / "cache" / "remote-config-cache.json").string();
  struct Case {
    std::string text;  // "" makes a folder where the cache belongs
    std::string error;
  };
  const Case cases[] = {
      {R"({"Firstad": 1e400, "InGameAd": true})", cache + ":1:13: /Firstad: number out of range: 1e400"},
      {"{\"InGameAd\": true", cache + ":1:"},
      {"", cache + ": is a folder, not a file"},
  };
  for (const Case& c : cases) {
    log.Clear();
    // Also makes way for the last row, which needs a folder at the path where the row before wrote
    // a file.
    fs::remove_all(dir.path / "cache");
    fs::create_directories(dir.path / "cache");
    if (c.text.empty())
      fs::create_directories(cache);
    else
      std::ofstream(cache) << c.text;
    auto h = Run((dir.path / "gone.json").string());
    EXPECT_EQ(Fetch(*h), (std::vector<ConfigOrigin>{ConfigOrigin::Default})) << c.text;
    // The first row has a readable true for this key next to its bad number. Reading false shows
    // that a damaged cache is dropped whole, not used in part.
    EXPECT_FALSE(h->services.remoteConfig().GetBool("InGameAd", false)) << c.text;
    EXPECT_TRUE(log.ContainsPrefix("Remote configuration cache unusable: " + c.error)) << c.text;
  }
  // A folder where the served file belongs says so, rather than calling it malformed.
  log.Clear();
  fs::create_directories(dir.path / "served.json");
  auto h = Run((dir.path / "served.json").string());
  Fetch(*h);
  EXPECT_TRUE(log.ContainsPrefix("Remote configuration fetch failed: " + (dir.path / "served.json").string() +
                                 ": is a folder, not a file"));
}

TEST_F(RemoteConfigTest, AValueOfAnotherKindReadsTheDefaultWithOneError) {
  auto h = Run(dir.File("remote.json", R"({"Firstad": "sixty", "InGameAd": 1})"));
  Fetch(*h);
  RemoteConfig& config = h->services.remoteConfig();
  EXPECT_FLOAT_EQ(config.GetFloat("Firstad", 5), 5);
  // Asked a second time on purpose: the value must again be the default, but the error counted
  // below may appear just once.
  EXPECT_FLOAT_EQ(config.GetFloat("Firstad", 5), 5);
  // The number 1 does not pass for true; a value has to be of the kind asked for.
  EXPECT_FALSE(config.GetBool("InGameAd", false));
  int errors = 0;
  for (auto& line : log.Lines()) errors += line.text.find("/Firstad is a text, expected a number") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

// A server on 127.0.0.1 on a free port, stopped and joined however the test ends.
struct LoopbackServer {
  // Routes are added before the server listens, so no request can arrive ahead of its handler. If
  // no port can be bound, the thread is never started and port is left at zero or below, which
  // callers must check.
  explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
    routes(server);
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    serving = std::thread([this] { server.listen_after_bind(); });
    // Waits for the server thread to come up, for at most 1000 turns of 2 ms, about two seconds.
    for (int i = 0; i < 1000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LoopbackServer() {
    // Stopping makes the listening call return, and the join would otherwise wait for ever. After
    // a failed bind there is no thread, and joining one that never started would throw.
    server.stop();
    if (serving.joinable()) serving.join();
  }
  httplib::Server server;
  std::thread serving;
  int port = -1;
};

// The server serves the document once and a missing page once.
TEST_F(RemoteConfigTest, AnHttpSourceIsFetchedFromTheServer) {
  // Atomic because the handler runs on a thread of the server while the test reads the count on
  // its own.
  std::atomic<int> requests{0};
  LoopbackServer loopback([&](httplib::Server& server) {
    server.Get("/config.json", [&](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(kDocument, "application/json");
    });
  });
  ASSERT_GT(loopback.port, 0);
  ASSERT_TRUE(loopback.server.is_running());
  int port = loopback.port;

  // The answer comes over a real socket, so simulated time alone will not bring it. Frames let the
  // game side pick it up, the short sleeps give the server time, and the deadline turns a lost
  // answer into a failed check instead of a hang.
  auto until = [](Harness& h, const std::vector<ConfigOrigin>& origins) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (origins.empty() && std::chrono::steady_clock::now() < deadline) {
      h.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  std::string base = "http://127.0.0.1:" + std::to_string(port);
  // The order matters: the first path fills the cache from which the second, a 404, is answered.
  for (std::string path : {"/config.json", "/missing.json"}) {
    auto h = Run(base + path);
    std::vector<ConfigOrigin> origins;
    h->services.remoteConfig().FetchCompleted += [&](const ConfigResponse& r) { origins.push_back(r.requestOrigin); };
    h->services.remoteConfig().FetchConfigs(Attributes{}, Attributes{});
    until(*h, origins);
    ASSERT_EQ(origins.size(), 1u) << path;
    // The second fetch misses, and answers from what the first one cached.
    EXPECT_EQ(origins[0], path == "/config.json" ? ConfigOrigin::Remote : ConfigOrigin::Cached) << path;
    EXPECT_FLOAT_EQ(h->services.remoteConfig().GetFloat("Firstad", 0), 30) << path;
  }
  EXPECT_TRUE(log.ContainsPrefix("Remote configuration fetch failed: " + base + "/missing.json: HTTP status 404"));
  // Counted in the handler of /config.json alone, so the missing page adds nothing; a repeated
  // fetch of the good page would.
  EXPECT_EQ(requests.load(), 1);
}

// Serves a good document, one that trickles for ever, one announced as 100 MB and one that runs
// past the size limit without saying its length.
struct AwkwardServer {
  AwkwardServer()
      : loopback([this](httplib::Server& server) {
          server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kDocument, "application/json");
          });
          // Sends an opening brace and then one space every 20 ms. The text stays a possible start
          // of valid JSON and bytes keep arriving, so neither a syntax error nor a silent
          // connection can end the fetch, just a limit on the whole answer.
          server.Get("/trickle.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
              ++trickled;
              std::this_thread::sleep_for(std::chrono::milliseconds(20));
              // Returning false ends the transfer. Once stopping is set the handler lets go, and
              // the server's thread can be joined.
              return !stopping && sink.write(trickled == 1 ? "{" : " ", 1);
            });
          });
          server.Get("/huge.json", [](const httplib::Request&, httplib::Response& res) {
            // Announces 100 shifted left by 20 bits, or 104857600 bytes, up front, so a client can
            // refuse it by the stated length.
            res.set_content_provider(size_t{100} << 20, "application/json",
                                     [](size_t, size_t length, httplib::DataSink& sink) {
                                       // At most 64 KB a call, and less at the end, so that no
                                       // more is sent than was announced.
                                       std::string spaces(std::min<size_t>(length, 65536), ' ');
                                       return sink.write(spaces.data(), spaces.size());
                                     });
          });
          server.Get("/long.json", [](const httplib::Request&, httplib::Response& res) {
            // The handler returns before the body is sent, so the count lives on the heap, kept
            // alive by the provider that holds it.
            auto sent = std::make_shared<size_t>(0);
            res.set_chunked_content_provider("application/json", [sent](size_t, httplib::DataSink& sink) {
              // The first piece opens an object with one text value, and the following ones fill
              // that text with 64 KB of x at a time.
              std::string chunk = *sent == 0 ? std::string("{\"a\": \"") : std::string(65536, 'x');
              *sent += chunk.size();
              // Past 3 MB the text and the object are closed properly. The document is therefore
              // valid JSON, and its size is the one thing wrong with it.
              if (*sent > (size_t{3} << 20)) {
                sink.write("\"}", 2);
                sink.done();
                return true;
              }
              return sink.write(chunk.data(), chunk.size());
            });
          });
        }) {}
  // Runs before the members are destroyed, so a trickling handler sees the flag by the time
  // loopback stops and joins its thread.
  ~AwkwardServer() { stopping = true; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(loopback.port) + path; }

  // The flags must stay above loopback. Members are destroyed in reverse order, so the server has
  // stopped before the values its handlers use are gone.
  std::atomic<bool> stopping{false};
  std::atomic<int> trickled{0};
  LoopbackServer loopback;
};

// Frames until the fetch has answered, at most `limit` seconds of wall time; the origins heard.
std::vector<ConfigOrigin> FetchLive(Harness& h, double limit) {
  std::vector<ConfigOrigin> origins;
  auto& config = h.services.remoteConfig();
  int id = config.FetchCompleted.Add([&](const ConfigResponse& r) { origins.push_back(r.requestOrigin); });
  config.FetchConfigs(Attributes{}, Attributes{});
  // When time runs out the list comes back empty, so the caller's comparison fails instead of the
  // test hanging.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  while (origins.empty() && std::chrono::steady_clock::now() < deadline) {
    h.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The handler writes to a local list and must not outlive this call.
  config.FetchCompleted.Remove(id);
  return origins;
}

// Both conditions must hold for the same line: the text inside a warning or a note does not count.
bool LoggedError(const platform::LogCapture& log, const std::string& part) {
  for (auto& line : log.Lines())
    if (line.level == platform::LogLevel::Error && line.text.find(part) != std::string::npos) return true;
  return false;
}

// An answer that trickles, or is too big, is given up at its deadline or its size and never
// cached; the fetch answers from the last good cache. Giving up needs no help from the server.
TEST_F(RemoteConfigTest, ATricklingOrHugeAnswerIsGivenUpAndTheCacheServes) {
  // Declared ahead of the harnesses, so each client is gone before the server shuts down.
  AwkwardServer server;
  ASSERT_GT(server.loopback.port, 0);
  {
    auto h = Run(server.Url("/config.json"));
    ASSERT_EQ(FetchLive(*h, 10), (std::vector<ConfigOrigin>{ConfigOrigin::Remote}));
  }
  const std::string cached = ReadTextFileOrEmpty((dir.path / "cache" / "remote-config-cache.json").string());
  // Without this, a cache that was never written would equal a cache that went missing, and the
  // comparison at the end of each row would prove nothing.
  ASSERT_FALSE(cached.empty());
  struct Case {
    const char* path;
    std::string error;
  };
  // The three ways to give up: by time, by the announced length, and by counting what has arrived
  // when no length was announced.
  const Case cases[] = {
      {"/trickle.json", ": no complete answer within 0.6 s"},
      {"/huge.json", ": the answer is 100 MB, more than the 1 MB allowed"},
      {"/long.json", ": the answer is longer than the 1 MB allowed"},
  };
  for (const Case& c : cases) {
    log.Clear();
    ServicesOptions options;
    options.remoteConfig.source = server.Url(c.path);
    options.remoteConfig.cacheDir = (dir.path / "cache").string();
    // The same 0.6 appears in the message expected for the trickling answer, so the two change
    // together.
    options.remoteConfig.timeoutSeconds = 0.6;
    Harness h(options);
    auto started = std::chrono::steady_clock::now();
    // The limit of 20 seconds just keeps the test from hanging; the check after it asks for an
    // answer in under 5.
    EXPECT_EQ(FetchLive(h, 20), (std::vector<ConfigOrigin>{ConfigOrigin::Cached})) << c.path;
    // Well before a server that trickles for ever would let go.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.path;
    EXPECT_TRUE(LoggedError(log, "Remote configuration fetch failed: " + server.Url(c.path) + c.error)) << c.path;
    EXPECT_FLOAT_EQ(h.services.remoteConfig().GetFloat("Firstad", 0), 30) << c.path;
    // Compared character by character, so even rewriting the same values in another layout would
    // fail.
    EXPECT_EQ(ReadTextFileOrEmpty((dir.path / "cache" / "remote-config-cache.json").string()), cached) << c.path;
  }
}

// Quitting in the middle of a download that would go on for a minute does not wait for it.
TEST_F(RemoteConfigTest, QuittingDuringADownloadDoesNotWaitForIt) {
  AwkwardServer server;
  ASSERT_GT(server.loopback.port, 0);
  ServicesOptions options;
  options.remoteConfig.source = server.Url("/trickle.json");
  // Far longer than the one second allowed below, so the run cannot pass by reaching its own
  // timeout.
  options.remoteConfig.timeoutSeconds = 60;
  auto h = std::make_unique<Harness>(options);
  h->services.remoteConfig().FetchConfigs(Attributes{}, Attributes{});
  // Waits until the provider has been called five times, which means the download is really under
  // way and not still connecting.
  while (server.trickled < 5) {
    h->Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(h->services.simulatedRemoteConfig().Fetching());
  auto started = std::chrono::steady_clock::now();
  // Destroying the harness has to break off the transfer, since the server would go on sending.
  h.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

// A fetch that fails says which address and why, not the library's one word.
TEST_F(RemoteConfigTest, AFailedConnectionNamesTheAddressAndTheReason) {
  // A port that was free a moment ago and has nobody listening now.
  int port = -1;
  {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was zeroed, so its port is 0 and the system picks a free one; getsockname then
    // tells which. The socket never listens and is closed right after, so a connection to that
    // port is refused.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    ::close(fd);
  }
  ASSERT_GT(port, 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/config.json";
  auto h = Run(url);
  // The temp folder is new and nothing was fetched before, so there is no cache to fall back on.
  EXPECT_EQ(FetchLive(*h, 10), (std::vector<ConfigOrigin>{ConfigOrigin::Default}));
  EXPECT_TRUE(LoggedError(log, "Remote configuration fetch failed: " + url + ": cannot connect to 127.0.0.1:" +
                                   std::to_string(port) + " (Connection refused)"))
      << (log.Lines().empty() ? "" : log.Lines().front().text);
}

TEST_F(RemoteConfigTest, TheScenarioForcesOriginKeysAndCoreFailure) {
  struct Case {
    const char* section;
    std::vector<ConfigOrigin> origins;
    bool coreSucceeds;
  };
  // The keys of a section are readable whatever origin it forces, even "default". The last row
  // gives no answer at all, which shows as an empty list.
  const Case cases[] = {
      {R"({"origin": "remote", "keys": {"InGameAd": true}})", {ConfigOrigin::Remote}, true},
      {R"({"origin": "cached", "keys": {"InGameAd": true}})", {ConfigOrigin::Cached}, true},
      {R"({"origin": "default", "keys": {"InGameAd": true}, "coreFails": true})", {ConfigOrigin::Default}, false},
      {R"({"origin": "never"})", {}, true},
  };
  for (const Case& c : cases) {
    // The source is a good document that has Firstad. The scenario must win over it, so that key
    // has to be missing afterwards.
    auto h = Run(dir.File("remote.json", kDocument));
    RemoteConfigScenario scenario;
    std::string error;
    ASSERT_TRUE(ParseRemoteConfigScenario(nlohmann::json::parse(c.section), "scenario", scenario, error)) << error;
    // Set before both the start and the fetch, because it decides the outcome of each.
    h->services.simulatedRemoteConfig().SetScenario(scenario);

    auto start = h->services.cloudCore().InitializeAsync();
    h->Frames(1);
    ASSERT_TRUE(start.IsDone());
    EXPECT_EQ(start.Result().succeeded, c.coreSucceeds) << c.section;
    // The message is empty exactly when the start succeeded, so the same flag serves for both
    // checks.
    EXPECT_EQ(start.Result().message.empty(), c.coreSucceeds) << c.section;

    // Ten seconds instead of the usual 0.3, so that silence in the "never" row is more than a late
    // answer.
    EXPECT_EQ(Fetch(*h, 10), c.origins) << c.section;
    if (!c.origins.empty()) {
      EXPECT_TRUE(h->services.remoteConfig().GetBool("InGameAd", false)) << c.section;
      EXPECT_FALSE(h->services.remoteConfig().HasKey("Firstad")) << "keys not named are missing: " << c.section;
    }
  }
}

TEST(RemoteConfigScenario, ABadSectionNamesItsPath) {
  struct Case {
    const char* section;
    const char* error;
  };
  // A misspelt key such as "orign" is refused, not skipped, so a typing error cannot quietly leave
  // the scenario without effect.
  const Case cases[] = {
      {R"({"origin": "server"})", "s.json: /origin: expected \"remote\", \"cached\", \"default\" or \"never\""},
      {R"({"keys": {"Firstad": {"x": 1}}})", "s.json /keys: /Firstad: expected a boolean, a number or a text"},
      {R"({"coreFails": "yes"})", "s.json: /coreFails: expected true or false"},
      {R"({"orign": "remote"})", "s.json: /orign: unknown key"},
  };
  for (const Case& c : cases) {
    RemoteConfigScenario scenario;
    // Set against its usual value: sections that do not mention coreFails succeed in the test
    // above. A parser that reset the scenario before failing would turn it back to false.
    scenario.coreFails = true;
    std::string error;
    EXPECT_FALSE(ParseRemoteConfigScenario(nlohmann::json::parse(c.section), "s.json", scenario, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_TRUE(scenario.coreFails) << "left as it was";
  }
}

// The switch board's start waits for the core in a routine.
class CoreStarter : public platform::Component {
 public:
  // Must be set before the component starts, since Run uses it without a check. The test does so
  // between AddComponent and the first frame.
  services::CloudCore* core = nullptr;
  std::string result = "waiting";
  void Start() override { StartRoutine(Run()); }
  platform::Routine Run() {
    auto start = core->InitializeAsync();
    // The routine is suspended here until the start has finished, which is what makes Result
    // readable on the next line.
    co_await start.Wait();
    result = start.Result().succeeded ? "initialised" : "failed: " + start.Result().message;
  }
};

TEST(CloudCore, ARoutineWaitsForTheStart) {
  Harness h;
  auto* starter = h.world.CreateObject("Board")->AddComponent<CoreStarter>();
  starter->core = &h.services.cloudCore();
  h.Frames(1);
  // After one frame the routine has not come past its wait; the result changes within the next
  // two.
  EXPECT_EQ(starter->result, "waiting");
  h.Frames(2);
  EXPECT_EQ(starter->result, "initialised");
  EXPECT_TRUE(h.services.cloudCore().IsInitialized());
}

TEST(RemoteConfigAssets, TheShippedDocumentHoldsEveryKey) {
  nlohmann::json doc;
  std::string error;
  std::string path = std::string(CATGAME_SOURCE_DIR) + "/assets/config/remote-config.json";
  ASSERT_TRUE(ReadJsonFile(path, doc, error)) << error;
  ASSERT_TRUE(SimulatedRemoteConfig::Validate(doc, path, error)) << error;
  // The counts belong together: 39 switches, 2 numbers and 3 texts make 44. Adding or removing a
  // key in the shipped document means updating them here.
  EXPECT_EQ(doc.size(), 44u);
  int bools = 0;
  for (auto& [key, value] : doc.items()) bools += value.is_boolean();
  EXPECT_EQ(bools, 39);
  // at throws for an absent key, so a renamed one fails the test even if the totals still agree.
  for (const char* key : {"Firstad", "InGameAdInterval"}) EXPECT_TRUE(doc.at(key).is_number()) << key;
  for (const char* key : {"moreGames", "privacyPolicy", "someKey"}) EXPECT_TRUE(doc.at(key).is_string()) << key;
}

}  // namespace
}  // namespace servicestest
