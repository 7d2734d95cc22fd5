#pragma once

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "services/admob/SimulatedAdMob.h"
#include "services/adnetworks/AdNetworks.h"
#include "services/adnetworks/AdUnits.h"
#include "services/analytics/Analytics.h"
#include "services/android/AndroidBridge.h"
#include "services/attribution/Attribution.h"
#include "services/max/SimulatedMax.h"
#include "services/remoteconfig/RemoteConfig.h"
#include "services/store/Store.h"

namespace services {

struct ServicesOptions {
  AdNetworkSettings ads;  // assets/config/ad-networks.json in the hosts
  AdUnits units;          // assets/config/ads.json
  RemoteConfigOptions remoteConfig;
  StoreSettings store;
  std::string analyticsFile;                  // JSON lines; "" writes none
  std::string attributionFile;                // JSON lines; "" writes none
  bool desktopHandoff = false;                // mail and share to the desktop's mail program
  bool endFullScreenAdsAutomatically = true;  // false in the window: the overlay waits for Close
  // The hosts: the app pauses behind a full-screen ad, as on a phone (World::SetPaused). Small
  // worlds of tests leave it off unless they look at the pause itself.
  bool pauseBehindFullScreenAds = false;
  // Whether the device reaches the internet now (the device facts); unset: always. Ad loads that
  // complete offline fail.
  std::function<bool()> online;
};

// Fills the options from a config folder (assets/config): the simulated networks from
// ad-networks.json, the unit ids and SDK key from ads.json, and remote-config.json as the served
// configuration. On an error (naming the file and the JSON path) `options` is left as it was.
bool LoadServicesConfig(const std::string& configDir, ServicesOptions& options, std::string& error);

// Every outside service of a run, as one system of the world. The game reaches the interfaces;
// tests, the scenario runner and the hosts also reach the simulations behind them. All of them
// advance in the input step of each frame, in unscaled time.
class Services final : public platform::WorldSystem {
 public:
  Services(platform::World& world, ServicesOptions options);
  ~Services() override;

  static Services& Install(platform::World& world, ServicesOptions options = {});
  // nullptr when the world has none.
  static Services* Of(const platform::World& world) { return world.Get<Services>(); }

  // ---- What the game calls ----
  Max& max() { return max_; }
  AdMob& admob() { return admob_; }
  Analytics& analytics() { return analytics_; }
  Attribution& attribution() { return attribution_; }
  CloudCore& cloudCore() { return remoteConfig_; }
  RemoteConfig& remoteConfig() { return remoteConfig_; }
  Store& store() { return store_; }
  AndroidBridge& android() { return android_; }
  const AdUnits& units() const { return units_; }

  // ---- Simulations and recorders ----
  AdNetworks& adNetworks() { return networks_; }
  SimulatedMax& simulatedMax() { return max_; }
  SimulatedAdMob& simulatedAdMob() { return admob_; }
  AnalyticsRecorder& analyticsRecorder() { return analytics_; }
  AttributionRecorder& attributionRecorder() { return attribution_; }
  SimulatedRemoteConfig& simulatedRemoteConfig() { return remoteConfig_; }
  SimulatedStore& simulatedStore() { return store_; }
  SimulatedAndroid& simulatedAndroid() { return android_; }

  void OnInput(float dt) override;
  // The ad on screen counts down and the networks call back while the app is paused behind it.
  bool RunsWhilePaused() const override { return true; }

 private:
  AdUnits units_;
  AdNetworks networks_;
  SimulatedMax max_;
  SimulatedAdMob admob_;
  AnalyticsRecorder analytics_;
  AttributionRecorder attribution_;
  SimulatedRemoteConfig remoteConfig_;
  SimulatedStore store_;
  SimulatedAndroid android_;
};

}  // namespace services
