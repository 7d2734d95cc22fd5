/*
 * Records analytics events in memory and passes each one to a JSON lines writer. A mutex guards
 * the list, and readers get copies, so a result stays valid while more events are logged.
 */
#include "services/analytics/Analytics.h"

namespace services {

void AnalyticsRecorder::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
  AnalyticsEvent event{std::string(name), std::move(parameters)};
  // Must come before the move into the list, which empties `event`. It also runs outside the lock,
  // so readers do not wait for the writing.
  writer_.Write(ToJson(event));
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

nlohmann::json AnalyticsRecorder::ToJson(const AnalyticsEvent& event) {
  // Pairs in an array keep the parameters' order and allow repeated names, which a JSON object
  // would not. Texts stay texts and numbers stay numbers.
  nlohmann::json params = nlohmann::json::array();
  for (auto& p : event.parameters)
    std::visit([&](const auto& v) { params.push_back(nlohmann::json::array({p.name, v})); }, p.value);
  return {{"event", event.name}, {"params", params}};
}

std::vector<AnalyticsEvent> AnalyticsRecorder::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<AnalyticsEvent> AnalyticsRecorder::EventsSince(size_t first) const {
  std::lock_guard lock(mutex_);
  // A mark beyond the end, as after Clear, gives an empty list instead of an invalid range. With 5
  // events, `first` 3 returns the last two.
  if (first >= events_.size()) return {};
  return {events_.begin() + static_cast<std::ptrdiff_t>(first), events_.end()};
}

size_t AnalyticsRecorder::Size() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

int AnalyticsRecorder::Count(std::string_view name) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& e : events_) n += e.name == name;
  return n;
}

void AnalyticsRecorder::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace services
