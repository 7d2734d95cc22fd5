#pragma once

// A small world for the ad formats and the components around the ad manager: the device facts, a
// throw-away preference store, the simulated services on a fake wall clock, and (when asked) an
// ad manager with its switch board, which fetches the given remote keys and starts the networks.

#include "game/Ads_Data/Ads_Manager.h"
#include "game/Ads_Data/GoogleReviewAndUpdate.h"
#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "services/Services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace adsperiphery {

// The unit ids of assets/config/ads.json, so each unit answers with its own format's settings.
inline services::AdUnits TestUnits() {
  services::AdUnits u;
  u.max.sdkKey = services::Secret("test-sdk-key");
  u.max.banner = "max-banner-1";
  u.max.banner2 = "max-banner-2";
  u.max.mrec = "max-mrec";
  u.max.interstitial = "max-interstitial";
  u.max.rewarded = "max-rewarded";
  u.max.appOpen = "max-app-open";
  u.admob.appId = "admob-app-id";
  u.admob.banner = "admob-banner-1";
  u.admob.banner2 = "admob-banner-2";
  u.admob.mrec = "admob-mrec";
  u.admob.interstitial = "admob-interstitial";
  u.admob.rewarded = "admob-rewarded";
  u.admob.appOpen = "admob-app-open-1";
  u.admob.appOpen2 = "admob-app-open-2";
  return u;
}

// Every format fills 0.2 s after its load and a full-screen ad stays on screen for 1 s.
inline services::AdNetworkSettings QuickNetworks() {
  services::AdNetworkSettings s;
  for (auto* network : {&s.max, &s.admob}) {
    network->initSeconds = 0.2;
    for (const auto& format : services::AdFormatKeys()) {
      services::UnitSettings u;
      u.loadSeconds = 0.2;
      u.showSeconds = 1;
      network->formats[format] = u;
    }
  }
  return s;
}

struct WorldSetup {
  int memoryMB = 4096;
  bool online = true;
  // The remote keys the switch board fetches; without a board, none is made.
  bool withBoard = true;
  nlohmann::json keys = nlohmann::json::object();
  services::AdNetworkSettings networks = QuickNetworks();
  // Scene values of the ad manager, set before its creation callback.
  std::function<void(Ads_Manager&)> configure = nullptr;
  bool withAdsManager = true;
};

class AdsWorld {
 public:
  explicit AdsWorld(WorldSetup setup = {}) : world_(platform::WorldOptions{7, false}) {
    ResetRun();
    auto clock = std::make_unique<platform::FakeClock>();
    clock_ = clock.get();
    world_.SetClock(std::move(clock));
    prefs_ = &world_.AddSystem<platform::Preferences>("");
    device_ = &world_.AddSystem<platform::Device>();
    device_->SetMemoryMB(setup.memoryMB);
    SetOnline(setup.online);

    services::ServicesOptions options;
    options.ads = setup.networks;
    options.units = TestUnits();
    options.store.answerSeconds = 0.2;
    platform::Device* device = device_;
    options.online = [device] { return device->IsOnline(); };
    services_ = &services::Services::Install(world_, std::move(options));
    services::RemoteConfigScenario scenario;
    scenario.keys = setup.keys;
    services_->simulatedRemoteConfig().SetScenario(scenario);

    if (!setup.withAdsManager) return;
    platform::World::Construction building(world_);
    root_ = world_.CreateObject("AdsManager");
    ads_ = root_->AddComponent<Ads_Manager>();
    if (setup.withBoard) {
      board_ = world_.CreateObject("RemoteConfig", root_)->AddComponent<RemoteConfigurationSetting>();
      board_->adsManager = ads_;
      ads_->remoteSetting = board_;
    }
    if (setup.configure) setup.configure(*ads_);
  }

  ~AdsWorld() { ResetRun(); }

  // The statics of a run, back to their start: each test is a run of its own.
  static void ResetRun() {
    Ads_Manager::ResetSharedState();
    RemoteConfigurationSetting::instance.Reset();
    GoogleReviewAndUpdate::Instace.Reset();
  }

  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world_.Step(dt);
  }
  // Frames of 0.1 s covering `seconds`.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / 0.1))); }
  // Enough for the fetch, both networks' start and the first loads.
  void StartUp() { Run(1.5); }

  void SetOnline(bool online) {
    device_->SetReachability(online ? platform::Reachability::LocalNetwork : platform::Reachability::NotReachable);
  }
  void Focus(bool focused) { world_.SendApplicationFocus(focused); }

  platform::World& world() { return world_; }
  platform::FakeClock& clock() { return *clock_; }
  platform::Device& device() { return *device_; }
  platform::Preferences& prefs() { return *prefs_; }
  services::Services& services() { return *services_; }
  services::SimulatedMax& max() { return services_->simulatedMax(); }
  services::SimulatedAdMob& admob() { return services_->simulatedAdMob(); }
  services::AdNetworks& networks() { return services_->adNetworks(); }
  Ads_Manager& ads() { return *ads_; }
  RemoteConfigurationSetting& board() { return *board_; }
  platform::GameObject& root() { return *root_; }
  platform::LogCapture& log() { return log_; }

 private:
  platform::LogCapture log_;
  platform::World world_;
  platform::FakeClock* clock_ = nullptr;
  platform::Preferences* prefs_ = nullptr;
  platform::Device* device_ = nullptr;
  services::Services* services_ = nullptr;
  platform::GameObject* root_ = nullptr;
  Ads_Manager* ads_ = nullptr;
  RemoteConfigurationSetting* board_ = nullptr;
};

}  // namespace adsperiphery
