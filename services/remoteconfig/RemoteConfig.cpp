#include "services/remoteconfig/RemoteConfig.h"

#include <httplib.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "services/Json.h"

namespace services {
namespace {

bool IsUrl(std::string_view source) { return source.starts_with("http://") || source.starts_with("https://"); }

// "http://host:port/path?q" -> ("http://host:port", "/path?q")
std::pair<std::string, std::string> SplitUrl(const std::string& url) {
  size_t schemeEnd = url.find("://") + 3;
  size_t pathStart = url.find('/', schemeEnd);
  if (pathStart == std::string::npos) return {url, "/"};
  return {url.substr(0, pathStart), url.substr(pathStart)};
}

}  // namespace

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

SimulatedRemoteConfig::~SimulatedRemoteConfig() {
  if (download_.joinable()) download_.join();
}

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

std::string SimulatedRemoteConfig::CacheFile() const {
  if (options_.cacheDir.empty()) return {};
  return (std::filesystem::path(options_.cacheDir) / "remote-config-cache.json").string();
}

// ---- The core ----

Async<CoreInitResult> SimulatedRemoteConfig::InitializeAsync() {
  Async<CoreInitResult> start;
  coreStarts_.push_back(start);
  return start;
}

// ---- Fetch ----

void SimulatedRemoteConfig::FetchConfigs(const Attributes& user, const Attributes& app) {
  user_ = user;
  app_ = app;
  ++fetches_;
  if (fetching_) return;  // one answer serves the fetches asked meanwhile
  fetching_ = true;
  if (scenario_) {
    scenarioFetchDue_ = scenario_->mode == RemoteConfigScenario::Mode::Serve;
    return;
  }
  if (IsUrl(options_.source))
    StartDownload(options_.source);
  else
    fileFetchDue_ = true;
}

void SimulatedRemoteConfig::StartDownload(const std::string& url) {
  if (download_.joinable()) download_.join();
  pending_ = std::make_shared<Download>();
  auto result = pending_;
  double timeout = options_.timeoutSeconds;
  download_ = std::thread([url, timeout, result] {
    auto [origin, path] = SplitUrl(url);
    std::string text, failure;
    try {
      httplib::Client client(origin);
      auto seconds = static_cast<time_t>(timeout);
      auto micros = static_cast<time_t>((timeout - static_cast<double>(seconds)) * 1e6);
      client.set_connection_timeout(seconds, micros);
      client.set_read_timeout(seconds, micros);
      client.set_write_timeout(seconds, micros);
      client.set_follow_location(true);
      if (!client.is_valid()) {
        failure = url + ": unsupported address";
      } else if (auto response = client.Get(path)) {
        if (response->status == 200)
          text = response->body;
        else
          failure = url + ": HTTP status " + std::to_string(response->status);
      } else {
        failure = url + ": " + httplib::to_string(response.error());
      }
    } catch (const std::exception& e) {
      failure = url + ": " + e.what();
    }
    std::lock_guard lock(result->mutex);
    result->text = std::move(text);
    result->failure = std::move(failure);
    result->done = true;
  });
}

void SimulatedRemoteConfig::Tick() {
  if (!coreStarts_.empty()) {
    auto starts = std::move(coreStarts_);
    coreStarts_.clear();
    CoreInitResult result{true, {}};
    if (scenario_ && scenario_->coreFails)
      result = {false, "the services core could not reach its project (simulated failure)"};
    coreInitialized_ = result.succeeded;
    for (auto& s : starts) s.Complete(result);
  }
  if (scenarioFetchDue_) {
    scenarioFetchDue_ = false;
    valuesSource_ = "the scenario";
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
      if (!pending_->done) return;
      text = std::move(pending_->text);
      failure = std::move(pending_->failure);
    }
    pending_.reset();
    if (download_.joinable()) download_.join();
    Answer(text, failure);
  }
}

// A document from the source: remote when it is good, else the cache, else the defaults. A bad
// document never replaces the cache.
void SimulatedRemoteConfig::Answer(const std::string& text, const std::string& failure) {
  std::string error = failure;
  nlohmann::json doc;
  if (error.empty() && ParseJson(text, options_.source, doc, error) && Validate(doc, options_.source, error)) {
    if (std::string cache = CacheFile(); !cache.empty()) {
      std::string writeError;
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
    if (ReadJsonFile(cache, cached, cacheError) && Validate(cached, cache, cacheError)) {
      valuesSource_ = cache;
      Complete(ConfigOrigin::Cached, std::move(cached));
      return;
    }
    platform::Log::Error("Remote configuration cache unusable: " + cacheError);
  }
  valuesSource_ = "the defaults";
  Complete(ConfigOrigin::Default, nlohmann::json::object());
}

void SimulatedRemoteConfig::Complete(ConfigOrigin origin, nlohmann::json values) {
  fetching_ = false;
  values_ = std::move(values);
  reportedKeys_.clear();
  FetchCompleted.Raise(ConfigResponse{origin});
}

// ---- Getters ----

const nlohmann::json* SimulatedRemoteConfig::Find(std::string_view key, nlohmann::json::value_t kind,
                                                  std::string_view kindName) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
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

bool SimulatedRemoteConfig::HasKey(std::string_view key) const { return values_.contains(key); }

}  // namespace services
