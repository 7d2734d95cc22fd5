#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "services/Async.h"
#include "services/Event.h"

namespace services {

// ---- The cloud services core ----

struct CoreInitResult {
  bool succeeded = false;
  std::string message;  // why it failed
};

class CloudCore {
 public:
  virtual ~CloudCore() = default;
  // Completes on the main thread.
  virtual Async<CoreInitResult> InitializeAsync() = 0;
  virtual bool IsInitialized() const = 0;
};

// ---- Remote configuration ----

enum class ConfigOrigin { Default, Cached, Remote };
std::string_view ConfigOriginName(ConfigOrigin origin);  // "default", "cached", "remote"

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

// User and app attribute records sent with a fetch.
struct Attributes {
  std::vector<std::pair<std::string, std::string>> values;
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  // Raised on the main thread when a fetch has its values.
  Event<ConfigResponse> FetchCompleted;
  virtual void FetchConfigs(const Attributes& user, const Attributes& app) = 0;
  // The fetched value, or the default when the key is missing (or holds another kind of value,
  // which is a logged error).
  virtual bool GetBool(std::string_view key, bool defaultValue = false) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
};

struct RemoteConfigOptions {
  // A JSON file, or an http:// or https:// URL that serves one.
  std::string source = "assets/config/remote-config.json";
  // Where a successful fetch is cached (the user data directory); "" caches nothing.
  std::string cacheDir;
  // The whole download, from the connection to the last byte; a server that trickles its answer
  // is given up at this point, and the fetch answers from the cache or the defaults.
  double timeoutSeconds = 5;
  // A larger answer is refused (and never cached); the configuration itself is a few kilobytes.
  size_t maxBytes = 1 << 20;
};

// A scenario's "remoteConfig": forced answers for the runner.
struct RemoteConfigScenario {
  enum class Mode { Serve, Never };
  Mode mode = Mode::Serve;
  ConfigOrigin origin = ConfigOrigin::Remote;
  nlohmann::json keys = nlohmann::json::object();
  bool coreFails = false;
};
// {"origin": "remote"|"cached"|"default"|"never", "keys": {...}, "coreFails": true}; on an error
// (naming `source` and the JSON path) `out` is left as it was.
bool ParseRemoteConfigScenario(const nlohmann::json& section, std::string_view source, RemoteConfigScenario& out,
                               std::string& error);

// Serves the configuration document from its source, falling back to the cache and then to the
// defaults. Main thread, except the download, which runs on a thread of its own; nothing ever
// waits for that thread: a download still running at the deadline or at destruction is cut off
// and left to end on its own.
class SimulatedRemoteConfig final : public CloudCore, public RemoteConfig {
 public:
  explicit SimulatedRemoteConfig(RemoteConfigOptions options);
  ~SimulatedRemoteConfig() override;

  Async<CoreInitResult> InitializeAsync() override;
  bool IsInitialized() const override { return coreInitialized_; }

  void FetchConfigs(const Attributes& user, const Attributes& app) override;
  bool GetBool(std::string_view key, bool defaultValue = false) const override;
  float GetFloat(std::string_view key, float defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  bool HasKey(std::string_view key) const override;

  // ---- Control ----
  void SetScenario(RemoteConfigScenario scenario) { scenario_ = std::move(scenario); }
  void ClearScenario() { scenario_.reset(); }
  void SetOptions(RemoteConfigOptions options) { options_ = std::move(options); }
  // Completes what is due: the core's start, fetched documents.
  void Tick();

  // ---- Inspection ----
  int Fetches() const { return fetches_; }
  bool Fetching() const { return fetching_; }
  const Attributes& lastUserAttributes() const { return user_; }
  const Attributes& lastAppAttributes() const { return app_; }
  std::string CacheFile() const;
  const nlohmann::json& values() const { return values_; }

  // Checks a configuration document: an object of booleans, numbers and texts.
  static bool Validate(const nlohmann::json& doc, std::string_view source, std::string& error);

 private:
  void Complete(ConfigOrigin origin, nlohmann::json values);
  void Answer(const std::string& text, const std::string& failure);
  void StartDownload(const std::string& url);
  const nlohmann::json* Find(std::string_view key, nlohmann::json::value_t kind, std::string_view kindName) const;

  RemoteConfigOptions options_;
  std::optional<RemoteConfigScenario> scenario_;
  std::vector<Async<CoreInitResult>> coreStarts_;
  bool coreInitialized_ = false;

  nlohmann::json values_ = nlohmann::json::object();
  std::string valuesSource_ = "the defaults";
  mutable std::set<std::string, std::less<>> reportedKeys_;
  Attributes user_, app_;
  int fetches_ = 0;
  bool fetching_ = false;
  bool fileFetchDue_ = false;
  bool scenarioFetchDue_ = false;

  struct Download;
  void Abandon();

  std::thread download_;
  std::shared_ptr<Download> pending_;
};

}  // namespace services
