#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/JsonLinesWriter.h"

namespace services {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;  // in the order they were given
};

// The analytics service as the game calls it.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) = 0;
};

// Keeps every event for tests and the scenario checks; the hosts also write them as JSON lines:
// {"event": "ad_impression", "params": [["ad_platform", "AppLovin"], ["value", 0.012]]}
class AnalyticsRecorder final : public Analytics {
 public:
  explicit AnalyticsRecorder(std::string jsonLinesPath = {}) : writer_(std::move(jsonLinesPath)) {}

  void LogEvent(std::string_view name) override { LogEvent(name, {}); }
  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) override;

  void SetOutputFile(std::string path) { writer_.Open(std::move(path)); }
  std::vector<AnalyticsEvent> Events() const;
  // The events from index `first` on (a scenario's window after its mark).
  std::vector<AnalyticsEvent> EventsSince(size_t first) const;
  size_t Size() const;
  int Count(std::string_view name) const;
  void Clear();

  static nlohmann::json ToJson(const AnalyticsEvent& event);

 private:
  mutable std::mutex mutex_;
  std::vector<AnalyticsEvent> events_;
  JsonLinesWriter writer_;
};

}  // namespace services
