#pragma once

// Helpers the ad manager's format files share; not for use outside game/Ads_Data.

#include "game/Ads_Data/Ads_Manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ads_internal {

// Marks the show that runs inside it as a fallback hop, so its own miss hops no further.
class FallbackHop {
 public:
  explicit FallbackHop(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~FallbackHop() { flag_ = previous_; }
  FallbackHop(const FallbackHop&) = delete;
  FallbackHop& operator=(const FallbackHop&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

// A missed show tries the other network when its switch is on, unless it is itself a fallback hop.
template <class Show>
void HopToOtherNetwork(bool switchOn, bool& inFallback, Show&& show) {
  if (!switchOn || inFallback) return;
  FallbackHop hop(inFallback);
  show();
}

// Counts one more failed load and calls `load` again after 2, 4, 8 ... up to 64 seconds.
inline void ScheduleRetry(Ads_Manager& ads, int32_t& attempt, std::string_view load) {
  ++attempt;
  ads.Invoke(load, static_cast<float>(std::pow(2.0, std::min(6, attempt))));
}

// Subscribes one of the manager's handlers to a network event; it does nothing once the manager
// is gone.
template <class Event, class... Args>
void Forward(Ads_Manager& ads, Event& event, void (Ads_Manager::*handler)(const Args&...)) {
  event += ads.Guarded([&ads, handler](const Args&... args) { (ads.*handler)(args...); });
}

// Destroys a held AdMob ad and lets it go, with the format's log line (when it has one).
template <class Ad>
void DestroyHeld(std::shared_ptr<Ad>& ad, const char* destroyedLog = nullptr) {
  if (!ad) return;
  if (destroyedLog) platform::Log::Info(destroyedLog);
  ad->Destroy();
  ad.reset();
}

// The log line of an AdMob paid event.
inline void LogPaidEvent(std::string_view what, const services::AdValue& value) {
  platform::Log::Info(fmt::format("{0} (currency: {1}, value: {2}", what, value.currency, value.micros));
}

}  // namespace ads_internal
