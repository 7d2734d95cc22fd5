#pragma once

// A small world for the ad tests: an in-memory preference store, the device facts, the services
// with settings the test controls (networks, unit ids, the served remote configuration), a fake
// wall clock, and on their objects the switch board and the ad manager with its no-ad notice and
// loading overlay. Step(seconds) runs frames of 0.1 s.
//
//   adstest::AdsWorldOptions o;
//   o.remoteKeys = {{"AdInter", true}};
//   adstest::AdsTestWorld w(o);
//   w.Step(2);                       // fetch, hand-over, both networks ready, first loads done
//   w.manager->ShowMaxInterstitial();

#include "game/Ads_Data/Ads_Manager.h"
#include "game/Ads_Data/GoogleReviewAndUpdate.h"
#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "services/Services.h"
#include "tests/services/ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace adstest {

// The unit ids of assets/config/ads.json (MAX units start with "max-", AdMob units with "admob-").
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

// A format that never fills.
inline services::UnitSettings NoFill() {
  services::UnitSettings u;
  u.fill.kind = services::FillRule::Kind::Never;
  u.loadSeconds = 0.2;
  u.showSeconds = 1;
  return u;
}

struct AdsWorldOptions {
  int memoryMB = 4096;
  bool online = true;
  // The switch board and the ad manager, each on an object of its own (none without its flag).
  bool withBoard = true;
  // The served configuration's keys and origin; `fetchNever` makes the fetch never complete.
  nlohmann::json remoteKeys = nlohmann::json::object();
  // Both networks initialise in 0.2 s; every format fills in 0.2 s and shows for 1 s.
  services::AdNetworkSettings ads = servicestest::QuickSettings();
  // Scene values of the ad manager, set before its creation callback.
  std::function<void(Ads_Manager&)> configure = nullptr;
  services::ConfigOrigin origin = services::ConfigOrigin::Remote;
  bool fetchNever = false;
  bool coreFails = false;
  bool withManager = true;
  bool linkBoard = true;  // board.adsManager and manager.remoteSetting
  uint64_t seed = 7;
};

// `options` with the shows of one network's format ending with `outcome`.
inline AdsWorldOptions EndingWith(AdsWorldOptions options, services::AdNetworkId network, const std::string& format,
                                  services::ShowOutcome outcome) {
  auto& settings = network == services::AdNetworkId::Max ? options.ads.max : options.ads.admob;
  settings.formats[format].outcome = outcome;
  return options;
}

// Names a table's tests after their rows: INSTANTIATE_TEST_SUITE_P(Table, Suite, Values(...), RowName()).
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

// A requester: its payout counts, and it can be destroyed like a scene's component.
class Requester : public platform::Component {
 public:
  int paid = 0;
  int* paidOutside = nullptr;  // also counted here, readable once the requester is gone
  float timeScaleAtPay = -1;   // the world's time scale when the payout ran
  void Pay() {
    ++paid;
    if (paidOutside) ++*paidOutside;
    timeScaleAtPay = world().timeScale();
  }
  RewardUserDelegate Delegate() { return RewardUserDelegate::Bind(this, &Requester::Pay); }
};

class AdsTestWorld {
 public:
  explicit AdsTestWorld(AdsWorldOptions options = {}) : options_(std::move(options)), world(Options(options_)) {
    ResetRun();
    mainThread_ = std::this_thread::get_id();
    sink_ = platform::Log::AddSink([this](const platform::LogLine& line) {
      if (std::this_thread::get_id() == mainThread_) timed.push_back({world.time().unscaledTime, line.text});
      else {
        std::lock_guard lock(offMainMutex_);
        offMainThreadLines.push_back(line.text);
      }
    });
    world.SetClock(std::make_unique<platform::FakeClock>());
    prefs = &world.AddSystem<platform::Preferences>("");
    device = &world.AddSystem<platform::Device>();
    device->SetMemoryMB(options_.memoryMB);
    SetOnline(options_.online);

    services::ServicesOptions so;
    so.ads = options_.ads;
    so.units = TestUnits();
    so.remoteConfig.source = "";
    so.remoteConfig.cacheDir = "";
    platform::Device* d = device;
    so.online = [d] { return d->IsOnline(); };
    svc = &services::Services::Install(world, std::move(so));

    services::RemoteConfigScenario scenario;
    scenario.mode = options_.fetchNever ? services::RemoteConfigScenario::Mode::Never
                                        : services::RemoteConfigScenario::Mode::Serve;
    scenario.origin = options_.origin;
    scenario.keys = options_.remoteKeys;
    scenario.coreFails = options_.coreFails;
    svc->simulatedRemoteConfig().SetScenario(scenario);

    platform::World::Construction build(world);
    if (options_.withManager) {
      managerObject = world.CreateObject("Ads_Manager");
      noAd = world.CreateObject("NoAdLoaded", managerObject);
      noAd->SetActive(false);
      loading = world.CreateObject("NewLoading", managerObject);
      loading->SetActive(false);
      manager = managerObject->AddComponent<Ads_Manager>();
      manager->NoAdLoaded = noAd;
      manager->NewLoading = loading;
    }
    if (options_.withBoard) {
      boardObject = world.CreateObject("RemoteConfigurationSetting");
      board = boardObject->AddComponent<RemoteConfigurationSetting>();
    }
    if (options_.linkBoard && manager && board) {
      manager->remoteSetting = board;
      board->adsManager = manager;
    }
    if (options_.configure && manager) options_.configure(*manager);
  }

  // Log lines with the world's unscaled time at which they were written (main thread only).
  struct TimedLine {
    double time;
    std::string text;
  };
  std::vector<TimedLine> timed;
  std::vector<double> TimesOf(const std::string& text) const {
    std::vector<double> out;
    for (auto& l : timed)
      if (l.text == text) out.push_back(l.time);
    return out;
  }

  ~AdsTestWorld() {
    platform::Log::RemoveSink(sink_);
    ResetRun();
  }

  // The statics of a run, back to their start: each test is a run of its own.
  static void ResetRun() {
    Ads_Manager::ResetSharedState();
    RemoteConfigurationSetting::instance.Reset();
    GoogleReviewAndUpdate::Instace.Reset();
  }

  // Frames of `dt` covering `seconds` of unscaled time (one at the least).
  void Step(double seconds, float dt = 0.1f) { Frames(std::max(1, static_cast<int>(std::lround(seconds / dt))), dt); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  void Frame(float dt = 0.1f) { world.Step(dt); }
  // Enough for the fetch, both networks' start and the first loads.
  void StartUp() { Step(1.5); }
  void Focus(bool focused) { world.SendApplicationFocus(focused); }

  void SetOnline(bool online) {
    device->SetReachability(online ? platform::Reachability::LocalNetwork : platform::Reachability::NotReachable);
  }

  Requester* AddRequester(const std::string& name = "Requester") {
    return world.CreateObject(name)->AddComponent<Requester>();
  }
  // A new requester, and a rewarded request made on its behalf:
  //   Requester* r = w.RequestFor(&Ads_Manager::ShowRewardedVideo);
  Requester* RequestFor(void (Ads_Manager::*request)(RewardUserDelegate)) {
    Requester* requester = AddRequester();
    (manager->*request)(requester->Delegate());
    return requester;
  }

  bool NoticeShowing() const { return noAd && noAd->activeSelf(); }
  bool OverlayShowing() const { return loading && loading->activeSelf(); }

  services::SimulatedMax& max() { return svc->simulatedMax(); }
  services::SimulatedAdMob& admob() { return svc->simulatedAdMob(); }
  services::AdNetworks& networks() { return svc->adNetworks(); }
  services::AnalyticsRecorder& analytics() { return svc->analyticsRecorder(); }
  services::AttributionRecorder& attribution() { return svc->attributionRecorder(); }
  platform::FakeClock& clock() { return static_cast<platform::FakeClock&>(world.clock()); }
  // Changes one format's settings of a network.
  void SetFormat(services::AdNetworkId network, std::string_view format, services::UnitSettings unit) {
    networks().SetFormat(network, format, std::move(unit));
  }

 private:
  static platform::WorldOptions Options(const AdsWorldOptions& o) {
    platform::WorldOptions w;
    w.seed = o.seed;
    w.announceFocus = false;
    return w;
  }
  AdsWorldOptions options_;
  int sink_ = 0;
  std::mutex offMainMutex_;
  std::thread::id mainThread_;

 public:
  platform::LogCapture log;
  // Lines written on another thread than the test's (the thread rule says: none of the manager's).
  std::vector<std::string> offMainThreadLines;
  platform::World world;
  platform::Preferences* prefs = nullptr;
  platform::Device* device = nullptr;
  services::Services* svc = nullptr;
  platform::GameObject* managerObject = nullptr;
  platform::GameObject* noAd = nullptr;
  platform::GameObject* loading = nullptr;
  platform::GameObject* boardObject = nullptr;
  Ads_Manager* manager = nullptr;
  RemoteConfigurationSetting* board = nullptr;
};

}  // namespace adstest
