#pragma once

#include <functional>
#include <map>
#include <optional>
#include <pcg_random.hpp>
#include <string>

#include "services/adnetworks/AdNetworkSettings.h"

namespace platform {
class World;
}

namespace services {

// The full-screen ad on screen: what the desktop host draws as an overlay with a close button.
struct ShowingAd {
  AdNetworkId network = AdNetworkId::Max;
  std::string format;  // "interstitial", "rewarded", "appOpen", "appOpen2"
  std::string unit;
  double since = 0;  // unscaled seconds of the world
  double showSeconds = 0;
  ShowOutcome outcome = ShowOutcome::Complete;
};

// What both simulated networks share: their settings, the fill draws from the run's seed, and the
// one full-screen ad slot. Also the control surface for tests, the scenario steps and the hosts.
// Main thread only.
class AdNetworks {
 public:
  AdNetworks(platform::World& world, AdNetworkSettings settings);

  // ---- Control ----
  const AdNetworkSettings& settings() const { return settings_; }
  void SetSettings(AdNetworkSettings settings);
  // A scenario's "ads" section onto the current settings; on an error nothing changes.
  bool Apply(const nlohmann::json& section, std::string_view source, std::string& error);
  void SetFormat(AdNetworkId network, std::string_view format, UnitSettings unit);
  // Headless runs end a full-screen ad by itself after its showSeconds; the window waits for Close.
  void SetEndAutomatically(bool automatic) { endAutomatically_ = automatic; }
  // Whether the world pauses while a full-screen ad is on screen.
  void SetPauseBehindAds(bool pause) { pauseBehindAds_ = pause; }
  bool pausesBehindAds() const { return pauseBehindAds_; }

  // ---- The full-screen slot ----
  const ShowingAd* Showing() const { return showing_ ? &*showing_ : nullptr; }
  // The host's close button: the ad ends at the next frame, with its outcome when it has been on
  // screen for its showSeconds, closed early otherwise.
  void Close();

  // The device's reachability; unset, the networks are always reachable.
  void SetOnlineTest(std::function<bool()> online) { online_ = std::move(online); }

  // ---- For the networks ----
  double Now() const;
  // A load that completes while the device is offline fails, whatever its fill rule.
  bool Online() const { return !online_ || online_(); }
  // Decides the fill of one load by the format's rule (sequences advance load by load).
  bool DecideFill(AdNetworkId network, std::string_view format);
  // Takes the screen (focus lost, the app paused behind it where it pauses), then onShown; false
  // when another ad is on screen.
  bool Begin(ShowingAd ad, std::function<void()> onShown, std::function<void(ShowOutcome)> onEnded);
  // Ends the ad on screen when it is due or closed: the pause lifted, focus gained, then onEnded.
  void Tick();

 private:
  void ResetDrawsWhereFillChanged(const AdNetworkSettings& before);

  platform::World& world_;
  AdNetworkSettings settings_;
  pcg32 random_;
  std::map<std::string, size_t, std::less<>> loadsByFormat_;
  std::optional<ShowingAd> showing_;
  std::function<void(ShowOutcome)> onEnded_;
  bool closeRequested_ = false;
  bool endAutomatically_ = true;
  bool pauseBehindAds_ = false;
  bool pausedWorld_ = false;  // the ad on screen paused the world
  std::function<bool()> online_;
};

}  // namespace services
