/*
 * Serves configuration values fetched from a file, a URL or a scripted scenario, and simulates the
 * start of the core services. FetchConfigs only marks work as due or starts a download thread;
 * Tick, which must be called repeatedly, collects the outcome. Tick hands file and URL results to
 * Answer, which picks between the document, the cache and an empty set, while scenario results
 * skip Answer and the cache. Both ways end in Complete, which swaps in the new values before
 * raising FetchCompleted. The thread shares just a Download record with the main thread, so it can
 * outlive the object that started it.
 */
#include "services/remoteconfig/RemoteConfig.h"

#include <httplib.h>

#include <fmt/format.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "services/Json.h"

namespace services {
namespace {

bool IsUrl(std::string_view source) { return source.starts_with("http://") || source.starts_with("https://"); }

// "http://host:port/path?q" -> ("http://host:port", "/path?q")
std::pair<std::string, std::string> SplitUrl(const std::string& url) {
  // Callers pass addresses that contain "://", since the search result is used unchecked. Starting
  // after it keeps the scheme's own slashes from being taken for the start of the path.
  size_t schemeEnd = url.find("://") + 3;
  size_t pathStart = url.find('/', schemeEnd);
  if (pathStart == std::string::npos) return {url, "/"};
  return {url.substr(0, pathStart), url.substr(pathStart)};
}

// "http://host:port" -> ("host", port); the scheme's port when none is given.
std::pair<std::string, int> HostAndPort(const std::string& origin) {
  bool secure = origin.starts_with("https://");
  std::string rest = origin.substr(origin.find("://") + 3);
  // Drops a user name and password, so "user:pw@host" looks up "host" and the colon in front of
  // the password is not read as a port separator.
  if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  int port = secure ? 443 : 80;
  size_t colon = rest.rfind(':');
  // A colon with a closing bracket after it belongs to an IPv6 address. "[::1]" keeps the scheme's
  // port, while "[::1]:8080" gives port 8080 and, once the brackets are stripped below, the host
  // "::1".
  if (colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
    port = std::atoi(rest.c_str() + colon + 1);
    rest.resize(colon);
  }
  if (rest.size() >= 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
  return {rest, port};
}

// "12 KB", "1.5 MB" for messages about sizes.
std::string Bytes(size_t n) {
  if (n < 1024) return std::to_string(n) + " bytes";
  // Dividing by a tenth of a unit, rounding and dividing by 10 keeps one decimal: 1536 / 102.4 =
  // 15, shown as "1.5 KB". The g format drops a trailing zero, so 2048 shows as "2 KB".
  if (n < 1024 * 1024) return fmt::format("{:g} KB", std::round(n / 102.4) / 10);
  return fmt::format("{:g} MB", std::round(n / (1024 * 102.4)) / 10);
}

std::string Seconds(double s) { return fmt::format("{:g} s", s); }

// Why a connection to host:port cannot be made, found by trying once more by hand: the library
// only says that it failed.
std::string WhyNoConnection(const std::string& host, int port, int timeoutMs) {
  // Blocks during the name look-up and for up to timeoutMs on each address, so it is called from
  // the download thread and not from the main thread.
  addrinfo hints{};
  hints.ai_family = 0;  // IPv4 or IPv6
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0)
    return "cannot find the host " + host + " (" + gai_strerror(rc) + ")";
  std::string why = "cannot connect to " + host + ":" + std::to_string(port);
  int err = 0;
  // Tries the addresses in turn until one connects. When none does, err holds the failure of the
  // last one tried, and that is the reason reported.
  for (addrinfo* a = found; a; a = a->ai_next) {
    // A non-blocking socket lets poll bound the wait; a blocking connect could hang for as long as
    // the system allows.
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      err = errno;
      continue;
    }
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      err = 0;
    } else if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, timeoutMs) == 1) {
        // Becoming writable means that the attempt has ended, not that it worked. SO_ERROR holds
        // the outcome and sets err to 0 on success.
        socklen_t len = sizeof err;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      } else {
        err = ETIMEDOUT;
      }
    } else {
      err = errno;
    }
    ::close(fd);
    if (err == 0) break;
  }
  freeaddrinfo(found);
  // It answered this time: the first try met a passing fault.
  if (err == 0) return why + " (it answered a second try too late)";
  return why + " (" + std::strerror(err) + ")";
}

}  // namespace

// One download, shared by the thread that runs it and the board that waits for it (or gave up).
struct SimulatedRemoteConfig::Download {
  // Guards done, text and failure once the thread runs. The deadline and the client are set before
  // the thread starts, and cancelled is atomic, so those are read without the lock.
  std::mutex mutex;
  bool done = false;
  std::string text;
  std::string failure;
  std::chrono::steady_clock::time_point deadline;
  std::atomic<bool> cancelled{false};
  std::shared_ptr<httplib::Client> client;
};

std::string_view ConfigOriginName(ConfigOrigin origin) {
  switch (origin) {
    case ConfigOrigin::Default:
      return "default";
    case ConfigOrigin::Cached:
      return "cached";
    case ConfigOrigin::Remote:
      return "remote";
  }
  return "default";
}

// Builds the result in a local copy and moves it to out at the very end, so an error halfway
// leaves the caller's scenario untouched. Keys that are absent keep the defaults of the struct.
bool ParseRemoteConfigScenario(const nlohmann::json& section, std::string_view source, RemoteConfigScenario& out,
                               std::string& error) {
  auto fail = [&](const std::string& path, const std::string& what) {
    error = std::string(source) + ": " + path + ": " + what;
    return false;
  };
  if (!section.is_object()) return fail("/", "expected an object");
  RemoteConfigScenario next;
  for (auto& [key, value] : section.items()) {
    std::string path = JsonPath("", key);
    if (key == "origin") {
      if (value == "remote")
        next.origin = ConfigOrigin::Remote;
      else if (value == "cached")
        next.origin = ConfigOrigin::Cached;
      else if (value == "default")
        next.origin = ConfigOrigin::Default;
      else if (value == "never")
        next.mode = RemoteConfigScenario::Mode::Never;
      else
        return fail(path, "expected \"remote\", \"cached\", \"default\" or \"never\"");
    } else if (key == "keys") {
      std::string why;
      // Validate reports paths counted from the keys object itself, so the path of the section is
      // added to the source name to show where that object sits.
      if (!SimulatedRemoteConfig::Validate(value, std::string(source) + " " + path, why)) {
        error = why;
        return false;
      }
      next.keys = value;
    } else if (key == "coreFails") {
      if (!value.is_boolean()) return fail(path, "expected true or false");
      next.coreFails = value.get<bool>();
    } else {
      return fail(path, "unknown key (expected origin, keys or coreFails)");
    }
  }
  out = std::move(next);
  return true;
}

SimulatedRemoteConfig::SimulatedRemoteConfig(RemoteConfigOptions options) : options_(std::move(options)) {}

// A std::thread destroyed while still joinable ends the program, so the download must be joined or
// detached first.
SimulatedRemoteConfig::~SimulatedRemoteConfig() { Abandon(); }

// Accepts flat documents only: a nested object, an array or a null is refused with its path, and
// the first bad key ends the check. An empty object passes.
bool SimulatedRemoteConfig::Validate(const nlohmann::json& doc, std::string_view source, std::string& error) {
  if (!doc.is_object()) {
    error = std::string(source) + ": /: expected an object of keys, found " + std::string(JsonKindName(doc));
    return false;
  }
  for (auto& [key, value] : doc.items()) {
    if (value.is_boolean() || value.is_number() || value.is_string()) continue;
    error = std::string(source) + ": " + JsonPath("", key) + ": expected a boolean, a number or a text, found " +
            std::string(JsonKindName(value));
    return false;
  }
  return true;
}

// An empty result means that caching is off; Answer tests for it before it writes or reads the
// cache.
std::string SimulatedRemoteConfig::CacheFile() const {
  if (options_.cacheDir.empty()) return {};
  return (std::filesystem::path(options_.cacheDir) / "remote-config-cache.json").string();
}

// ---- The core ----

Async<CoreInitResult> SimulatedRemoteConfig::InitializeAsync() {
  Async<CoreInitResult> start;
  // The start is kept until the next Tick completes it, so a caller can attach to the result
  // before it arrives.
  coreStarts_.push_back(start);
  return start;
}

// ---- Fetch ----

void SimulatedRemoteConfig::FetchConfigs(const Attributes& user, const Attributes& app) {
  // The newest attributes and the count are recorded even when a fetch is already under way and no
  // new work is started.
  user_ = user;
  app_ = app;
  ++fetches_;
  if (fetching_) return;  // one answer serves the fetches asked meanwhile
  fetching_ = true;
  if (scenario_) {
    // A scenario takes precedence over the source. In mode Never nothing falls due, so the fetch
    // stays open and FetchCompleted is not raised for it.
    scenarioFetchDue_ = scenario_->mode == RemoteConfigScenario::Mode::Serve;
    return;
  }
  if (IsUrl(options_.source))
    StartDownload(options_.source);
  else
    fileFetchDue_ = true;
}

void SimulatedRemoteConfig::StartDownload(const std::string& url) {
  // Any former thread must be let go first: assigning to a std::thread that is still joinable ends
  // the program.
  Abandon();
  pending_ = std::make_shared<Download>();
  auto result = pending_;
  // The lower bound of one millisecond keeps a zero or negative setting from producing a zero or
  // negative timeout.
  const double timeout = std::max(options_.timeoutSeconds, 0.001);
  const size_t maxBytes = options_.maxBytes;
  result->deadline =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(timeout));
  // Plain names, not bindings: the download's lambda captures them.
  const auto split = SplitUrl(url);
  const std::string origin = split.first, path = split.second;
  try {
    result->client = std::make_shared<httplib::Client>(origin);
  } catch (const std::exception& e) {
    // No thread exists yet, so the record is filled in without the lock. The next Tick finds it
    // done and answers with this failure like any other.
    result->failure = url + ": " + e.what();
    result->done = true;
    return;
  }
  const auto address = HostAndPort(origin);
  const std::string host = address.first;
  const int port = address.second;
  // Captures values and shared pointers, and not this: the object may be destroyed while the
  // detached thread is still running.
  download_ = std::thread([url, path, host, port, timeout, maxBytes, result, client = result->client] {
    std::string text, failure, refused;
    try {
      auto seconds = static_cast<time_t>(timeout);
      // The client takes whole seconds and microseconds apart: 1.5 becomes 1 and 500000.
      auto micros = static_cast<time_t>((timeout - static_cast<double>(seconds)) * 1e6);
      client->set_connection_timeout(seconds, micros);
      client->set_read_timeout(seconds, micros);
      client->set_write_timeout(seconds, micros);
      client->set_follow_location(true);
      // The client's timeouts apply to single operations, so a server sending a few bytes at a
      // time would never trip them. This check in both callbacks holds the transfer as a whole to
      // the deadline.
      auto late = [&] {
        if (result->cancelled) return true;
        if (std::chrono::steady_clock::now() < result->deadline) return false;
        refused = "no complete answer within " + Seconds(timeout);
        return true;
      };
      int status = 0;
      auto onResponse = [&](const httplib::Response& response) {
        status = response.status;
        if (late()) return false;
        // Returning true lets the request finish normally, so the status can be reported below.
        // Returning false would turn it into a cancelled request.
        if (status != 200) return true;  // its body is not read as the configuration
        if (response.has_header("Content-Length")) {
          auto length = std::strtoull(response.get_header_value("Content-Length").c_str(), nullptr, 10);
          if (length > maxBytes) {
            refused = "the answer is " + Bytes(length) + ", more than the " + Bytes(maxBytes) + " allowed";
            return false;
          }
        }
        return true;
      };
      auto onContent = [&](const char* data, size_t size) {
        if (late()) return false;
        if (status != 200) return true;
        // Needed besides the header check because an answer may carry no Content-Length, as with
        // chunked transfer. An answer of exactly maxBytes is still accepted.
        if (text.size() + size > maxBytes) {
          refused = "the answer is longer than the " + Bytes(maxBytes) + " allowed";
          return false;
        }
        text.append(data, size);
        return true;
      };
      if (!client->is_valid()) {
        failure = url + ": unsupported address";
      } else if (auto response = client->Get(path, onResponse, onContent)) {
        if (response->status != 200) {
          failure = url + ": HTTP status " + std::to_string(response->status);
          text.clear();
        }
      } else if (!refused.empty()) {
        failure = url + ": " + refused;
      } else {
        switch (response.error()) {
          case httplib::Error::Connection:
          case httplib::Error::ConnectionTimeout: {
            auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(result->deadline -
                                                                                   std::chrono::steady_clock::now());
            failure = url + ": " +
                      WhyNoConnection(host, port,
                                      static_cast<int>(std::clamp<long long>(remaining.count(), 1, 1000)));
            break;
          }
          case httplib::Error::Read:
            failure = url + ": the connection broke off while the answer was read";
            break;
          case httplib::Error::Write:
            failure = url + ": the request could not be sent";
            break;
          case httplib::Error::ExceedRedirectCount:
            failure = url + ": too many redirects";
            break;
          case httplib::Error::SSLConnection:
            failure = url + ": the secure connection could not be set up";
            break;
          case httplib::Error::SSLServerVerification:
            failure = url + ": the server's certificate is not trusted";
            break;
          case httplib::Error::Canceled:
            failure = url + ": cancelled";
            break;
          default:
            failure = url + ": " + httplib::to_string(response.error());
            break;
        }
      }
    } catch (const std::exception& e) {
      failure = url + ": " + e.what();
    }
    // Text, failure and done change under one lock, so Tick sees either an unfinished download or
    // a complete result. Text is passed on only when there is no failure.
    std::lock_guard lock(result->mutex);
    result->text = failure.empty() ? std::move(text) : std::string();
    result->failure = std::move(failure);
    result->done = true;
  });
}

// Cuts the download off and lets its thread end on its own; it only touches its shared state.
void SimulatedRemoteConfig::Abandon() {
  if (pending_) {
    pending_->cancelled = true;
    // Stopping the client closes its connection, which makes a blocked read or write return early;
    // the flag set before it ends the transfer at the next callback.
    if (pending_->client) pending_->client->stop();
  }
  bool done = true;
  if (pending_) {
    std::lock_guard lock(pending_->mutex);
    done = pending_->done;
  }
  if (download_.joinable()) {
    if (done)
      download_.join();  // it has handed its answer over; nothing left to wait for
    else
      download_.detach();
  }
  pending_.reset();
}

void SimulatedRemoteConfig::Tick() {
  if (!coreStarts_.empty()) {
    // The list is moved out before anything completes, so a start requested by a completion
    // handler joins a fresh list and waits for the next Tick.
    auto starts = std::move(coreStarts_);
    coreStarts_.clear();
    CoreInitResult result{true, {}};
    if (scenario_ && scenario_->coreFails)
      result = {false, "the services core could not reach its project (simulated failure)"};
    // Set before the handlers run, so that they already see the new state through IsInitialized.
    coreInitialized_ = result.succeeded;
    for (auto& s : starts) s.Complete(result);
  }
  if (scenarioFetchDue_) {
    scenarioFetchDue_ = false;
    valuesSource_ = "the scenario";
    // The scenario may have been cleared since the fetch was asked for; the fetch then completes
    // with no values and the Default origin.
    Complete(scenario_ ? scenario_->origin : ConfigOrigin::Default,
             scenario_ ? scenario_->keys : nlohmann::json::object());
  }
  if (fileFetchDue_) {
    fileFetchDue_ = false;
    std::string text, error;
    if (ReadTextFile(options_.source, text, error))
      Answer(text, {});
    else
      Answer({}, error);
  }
  if (pending_) {
    std::string text, failure;
    {
      std::lock_guard lock(pending_->mutex);
      if (!pending_->done) {
        // The thread gives up at the deadline too, but a connection or a name look-up that hangs
        // must not hold the answer back.
        if (std::chrono::steady_clock::now() < pending_->deadline) return;
        failure = options_.source + ": no complete answer within " + Seconds(options_.timeoutSeconds);
      } else {
        text = std::move(pending_->text);
        failure = std::move(pending_->failure);
      }
    }
    // Must run after the lock above is released, because Abandon locks the same mutex. It must
    // also run before Answer: a FetchCompleted handler may start another download, which a later
    // Abandon would cut off.
    Abandon();
    Answer(text, failure);
  }
}

// A document from the source: remote when it is good, else the cache, else the defaults. A bad
// document never replaces the cache.
void SimulatedRemoteConfig::Answer(const std::string& text, const std::string& failure) {
  std::string error = failure;
  nlohmann::json doc;
  // A failed download skips parsing. Otherwise ParseJson and Validate put their reason in error,
  // so the log line below covers all three cases.
  if (error.empty() && ParseJson(text, options_.source, doc, error) && Validate(doc, options_.source, error)) {
    if (std::string cache = CacheFile(); !cache.empty()) {
      std::string writeError;
      // A failed write is logged and nothing more: the fetched values are good and are still
      // served as Remote.
      if (!WriteTextFileAtomically(cache, doc.dump(2), writeError))
        platform::Log::Error("Remote configuration cache not written: " + writeError);
    }
    valuesSource_ = options_.source;
    Complete(ConfigOrigin::Remote, std::move(doc));
    return;
  }
  platform::Log::Error("Remote configuration fetch failed: " + error);
  if (std::string cache = CacheFile(); !cache.empty() && std::filesystem::exists(cache)) {
    nlohmann::json cached;
    std::string cacheError;
    // The cache goes through the same check as a fresh document, as the file may have been damaged
    // or edited since it was written.
    if (ReadJsonFile(cache, cached, cacheError) && Validate(cached, cache, cacheError)) {
      valuesSource_ = cache;
      Complete(ConfigOrigin::Cached, std::move(cached));
      return;
    }
    platform::Log::Error("Remote configuration cache unusable: " + cacheError);
  }
  valuesSource_ = "the defaults";
  // With an empty object, each getter returns the default its caller passes.
  Complete(ConfigOrigin::Default, nlohmann::json::object());
}

void SimulatedRemoteConfig::Complete(ConfigOrigin origin, nlohmann::json values) {
  // Cleared before the event is raised, so a handler can call FetchConfigs again at once. The
  // values are replaced first too, so handlers read the new ones.
  fetching_ = false;
  values_ = std::move(values);
  reportedKeys_.clear();
  FetchCompleted.Raise(ConfigResponse{origin});
}

// ---- Getters ----

const nlohmann::json* SimulatedRemoteConfig::Find(std::string_view key, nlohmann::json::value_t kind,
                                                  std::string_view kindName) const {
  // Returns null both for a missing key and for a value of the wrong kind; only the second is
  // logged. The pointer refers into values_ and holds until the next Complete replaces them.
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  // JSON keeps 3 and 3.5 as different kinds, so a request for a number accepts either; a boolean
  // or a text must match exactly.
  bool matches = kind == nlohmann::json::value_t::number_float ? it->is_number() : it->type() == kind;
  if (matches) return &*it;
  // Said once per key and fetch, so a reader in a loop does not flood the log.
  if (reportedKeys_.insert(std::string(key)).second)
    platform::Log::Error("Remote configuration: " + valuesSource_ + ": " + JsonPath("", key) + " is " +
                         std::string(JsonKindName(*it)) + ", expected " + std::string(kindName) +
                         "; the default is used");
  return nullptr;
}

bool SimulatedRemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
  const nlohmann::json* v = Find(key, nlohmann::json::value_t::boolean, "a boolean");
  return v ? v->get<bool>() : defaultValue;
}

float SimulatedRemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
  const nlohmann::json* v = Find(key, nlohmann::json::value_t::number_float, "a number");
  return v ? v->get<float>() : defaultValue;
}

std::string SimulatedRemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* v = Find(key, nlohmann::json::value_t::string, "a text");
  return v ? v->get<std::string>() : std::string(defaultValue);
}

// Tells just that the key is present: it is true even when the value is of a kind that the getter
// called for it would turn down.
bool SimulatedRemoteConfig::HasKey(std::string_view key) const { return values_.contains(key); }

}  // namespace services
