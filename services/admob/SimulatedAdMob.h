#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/admob/AdMob.h"
#include "services/admob/CallbackThread.h"
#include "services/adnetworks/AdNetworks.h"

namespace platform {
class World;
}

namespace services {

// A view ad as the host draws it (when visible and loaded) and tests read it.
struct AdMobBannerState {
  std::string unit;
  AdSize size;
  AdPosition position = AdPosition::Top;
  bool visible = true;
  bool loaded = false;
};

// AdMob answering from the shared simulation settings. The game may call it from the main thread or
// from the callback thread; its timing runs on the main thread (Tick, Flush), in unscaled time.
class SimulatedAdMob final : public AdMob {
 public:
  SimulatedAdMob(platform::World& world, AdNetworks& networks);
  ~SimulatedAdMob() override;

  void SetRaiseEventsOnMainThread(bool onMainThread) override;
  void Initialize(std::function<void(const InitializationStatus&)> onInitialized) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition position) override;
  void LoadInterstitialAd(const std::string& unit, const AdRequest& request,
                          AdLoadCallback<InterstitialAd> onLoaded) override;
  void LoadRewardedAd(const std::string& unit, const AdRequest& request, AdLoadCallback<RewardedAd> onLoaded) override;
  void LoadAppOpenAd(const std::string& unit, const AdRequest& request, AdLoadCallback<AppOpenAd> onLoaded) override;

  // ---- Simulation (main thread) ----
  // Which settings format a unit id answers with ("appOpen2", "banner2"...); others answer with
  // the format they are used as.
  void SetUnitFormat(const std::string& unit, std::string format);
  // Takes the requests made since the last frame and runs what is due.
  void Tick();
  // Hands the callbacks that came due to the callback thread, and waits for it.
  void Flush();

  // ---- Inspection ----
  std::thread::id CallbackThreadId() const;
  bool RaisesEventsOnMainThread() const;
  int LoadRequests(const std::string& unit) const;
  std::vector<AdMobBannerState> Banners() const;

 private:
  class Core;
  std::shared_ptr<Core> core_;
};

}  // namespace services
