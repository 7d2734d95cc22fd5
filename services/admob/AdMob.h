#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/Event.h"

namespace services {

// The AdMob network as the game calls it. Its callbacks (initialisation, loads, ad events, rewards)
// arrive on a thread of the network's own, unless SetRaiseEventsOnMainThread(true) was called first:
// then they come through the world's main-thread queue.

// The network's own position codes.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct AdSize {
  enum class Kind { Standard, Smart, Leaderboard, AnchoredAdaptive, MediumRectangle };
  static constexpr int kFullWidth = -1;
  Kind kind = Kind::Standard;
  int width = 320;
  int height = 50;

  static AdSize Standard() { return {Kind::Standard, 320, 50}; }
  static AdSize Smart() { return {Kind::Smart, kFullWidth, 50}; }
  static AdSize Leaderboard() { return {Kind::Leaderboard, 728, 90}; }
  static AdSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
  // For the current orientation; the height is the network's to choose.
  static AdSize AnchoredAdaptive(int width = kFullWidth) { return {Kind::AnchoredAdaptive, width, 0}; }
  bool operator==(const AdSize&) const = default;
};

// A request carries no keywords, extras or targeting unless the caller adds them.
struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;
};

struct AdError {
  int code = 0;
  std::string domain = "simulated";
  std::string message;
};

// What a paid impression earned.
struct AdValue {
  int64_t micros = 0;  // millionths of the currency
  std::string currency = "USD";
};

struct Reward {
  std::string type;
  double amount = 0;
};

struct AdapterStatus {
  bool ready = false;
  std::string description;
};

// Adapter name -> status, in the network's order.
struct InitializationStatus {
  std::vector<std::pair<std::string, AdapterStatus>> adapters;
};

// What the ad objects call back into; the simulated network implements it.
class FullScreenAd;

class AdMobBackend {
 public:
  virtual ~AdMobBackend() = default;
  virtual bool CanShow(uint64_t ad) const = 0;
  // The network keeps a showing ad alive, whether or not the game still holds it.
  virtual void ShowAd(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> onReward) = 0;
  virtual void DestroyAd(uint64_t ad) = 0;
  virtual void LoadBanner(uint64_t ad, const AdRequest& request) = 0;
  virtual void SetBannerVisible(uint64_t ad, bool visible) = 0;
  virtual void SetBannerPosition(uint64_t ad, AdPosition position) = 0;
};

// What every full-screen ad of the network has: its events, the can-show test, destroy.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(std::weak_ptr<AdMobBackend> backend, uint64_t id, std::string unit)
      : backend_(std::move(backend)), id_(id), unit_(std::move(unit)) {}
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  virtual ~FullScreenAd() = default;

  bool CanShow() const;
  void Destroy();
  const std::string& adUnitId() const { return unit_; }
  uint64_t id() const { return id_; }

  Event<> FullScreenContentOpened;
  Event<> FullScreenContentClosed;
  Event<AdError> FullScreenContentFailed;
  Event<> ImpressionRecorded;
  Event<> Clicked;
  Event<AdValue> Paid;

 protected:
  void ShowWith(std::function<void(const Reward&)> onReward);

 private:
  std::weak_ptr<AdMobBackend> backend_;
  uint64_t id_;
  std::string unit_;
};

class InterstitialAd final : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  void Show() { ShowWith(nullptr); }
};

class AppOpenAd final : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  void Show() { ShowWith(nullptr); }
};

class RewardedAd final : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  // onReward runs (on the network's callback thread) when the player has earned the reward.
  void Show(std::function<void(const Reward&)> onReward) { ShowWith(std::move(onReward)); }
};

// A view ad. Not hidden, it becomes visible when its ad loads.
class BannerView {
 public:
  BannerView(std::weak_ptr<AdMobBackend> backend, uint64_t id, std::string unit, AdSize size, AdPosition position)
      : backend_(std::move(backend)), id_(id), unit_(std::move(unit)), size_(size), position_(position) {}
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void SetPosition(AdPosition position);
  void Destroy();
  const std::string& adUnitId() const { return unit_; }
  AdSize size() const { return size_; }
  uint64_t id() const { return id_; }

  Event<> Loaded;
  Event<AdError> LoadFailed;
  Event<> ImpressionRecorded;
  Event<> Clicked;
  Event<> FullScreenContentOpened;
  Event<> FullScreenContentClosed;
  Event<AdValue> Paid;

 private:
  std::weak_ptr<AdMobBackend> backend_;
  uint64_t id_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
};

// Load callbacks get an ad, an error, or neither (both null).
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, const AdError* error)>;

class AdMob {
 public:
  virtual ~AdMob() = default;

  // Switched on before Initialize, as the game does.
  virtual void SetRaiseEventsOnMainThread(bool onMainThread) = 0;
  virtual void Initialize(std::function<void(const InitializationStatus&)> onInitialized) = 0;

  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition position) = 0;
  virtual void LoadInterstitialAd(const std::string& unit, const AdRequest& request,
                                  AdLoadCallback<InterstitialAd> onLoaded) = 0;
  virtual void LoadRewardedAd(const std::string& unit, const AdRequest& request,
                              AdLoadCallback<RewardedAd> onLoaded) = 0;
  virtual void LoadAppOpenAd(const std::string& unit, const AdRequest& request, AdLoadCallback<AppOpenAd> onLoaded) = 0;
};

}  // namespace services
