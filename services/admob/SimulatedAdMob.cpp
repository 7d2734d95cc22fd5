/*
 * Simulates the ad network on the main thread's clock and raises its answers on a separate
 * callback thread. A load or show becomes a queued request, which Tick takes up and turns into
 * timeline entries. An entry that comes due decides the result and puts a callback into a batch,
 * which Flush hands to the callback thread or, through it, to the world's main-thread queue.
 * Records keyed by ad id are shared between threads under one non-recursive mutex, so callbacks
 * are never run, queued or delivered while it is held.
 */
#include "services/admob/SimulatedAdMob.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/adnetworks/Timeline.h"

namespace services {

// ---- The ad objects ----

bool FullScreenAd::CanShow() const {
  auto backend = backend_.lock();
  // The ad holds its network weakly, so one that outlives the simulation answers false here and
  // its other calls do nothing.
  return backend && backend->CanShow(id_);
}

void FullScreenAd::Destroy() {
  if (auto backend = backend_.lock()) backend->DestroyAd(id_);
}

void FullScreenAd::ShowWith(std::function<void(const Reward&)> onReward) {
  if (auto backend = backend_.lock()) backend->ShowAd(shared_from_this(), std::move(onReward));
}

void BannerView::LoadAd(const AdRequest& request) {
  if (auto backend = backend_.lock()) backend->LoadBanner(id_, request);
}
void BannerView::Show() {
  if (auto backend = backend_.lock()) backend->SetBannerVisible(id_, true);
}
void BannerView::Hide() {
  if (auto backend = backend_.lock()) backend->SetBannerVisible(id_, false);
}
void BannerView::SetPosition(AdPosition position) {
  position_ = position;
  if (auto backend = backend_.lock()) backend->SetBannerPosition(id_, position);
}
void BannerView::Destroy() {
  if (auto backend = backend_.lock()) backend->DestroyAd(id_);
}

// ---- The simulation ----

// Everything the ad objects and the callback thread may touch sits behind mutex_. Requests made by
// the game are queued and taken by the main thread's Tick, where the settings and the clock live.
class SimulatedAdMob::Core final : public AdMobBackend, public std::enable_shared_from_this<Core> {
 public:
  Core(platform::World& world, AdNetworks& networks) : world_(world), networks_(networks) {}

  // ---- Called from any thread ----
  void SetOnMainThread(bool on) { onMainThread_ = on; }
  bool OnMainThread() const { return onMainThread_; }

  void Initialize(std::function<void(const InitializationStatus&)> onInitialized) {
    // The stamp is the moment of the request, so waiting for Tick adds no delay. Asked at 10.0 and
    // taken at 10.1 with initSeconds 0.5, the answer is due at 10.5, not 10.6.
    double stamp = now_;
    Queue([this, stamp, onInitialized = std::move(onInitialized)]() mutable {
      ScheduleInitialize(std::move(onInitialized), stamp);
    });
  }

  template <class Ad>
  void LoadFullScreen(std::string usedAs, const std::string& unit, AdLoadCallback<Ad> onLoaded) {
    double stamp = now_;
    {
      std::lock_guard lock(mutex_);
      // Counted at the call rather than in Tick, so LoadRequests sees it at once.
      ++loadRequests_[unit];
    }
    Queue([this, usedAs = std::move(usedAs), unit, onLoaded = std::move(onLoaded), stamp]() mutable {
      ScheduleLoad<Ad>(usedAs, unit, std::move(onLoaded), stamp);
    });
  }

  std::shared_ptr<BannerView> CreateBanner(const std::string& unit, AdSize size, AdPosition position) {
    std::lock_guard lock(mutex_);
    // Ids start at 1, which leaves 0 free to mean no ad in Deliver.
    uint64_t id = ++nextId_;
    auto view = std::make_shared<BannerView>(weak_from_this(), id, unit, size, position);
    Record& r = records_[id];
    r.unit = unit;
    r.isBanner = true;
    r.banner = view;
    r.size = size;
    r.position = position;
    return view;
  }

  bool CanShow(uint64_t ad) const override {
    std::lock_guard lock(mutex_);
    return CanShowLocked(ad);
  }

  void ShowAd(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> onReward) override {
    bool ok;
    {
      std::lock_guard lock(mutex_);
      ok = CanShowLocked(ad->id());
      // Test and mark share one lock, so of two quick Show calls just the first gets through. The
      // result travels with the request, because CanShowLocked would already answer false by the
      // time StartShow runs.
      if (ok) records_[ad->id()].shown = true;  // a full-screen ad shows once
    }
    Queue([this, ad, ok, onReward = std::move(onReward)]() mutable { StartShow(ad, ok, std::move(onReward)); });
  }

  void DestroyAd(uint64_t ad) override {
    std::lock_guard lock(mutex_);
    // The record stays until the ad object itself is gone; the flag is what makes pending
    // callbacks and later loads drop out.
    if (auto it = records_.find(ad); it != records_.end()) it->second.destroyed = true;
  }

  void LoadBanner(uint64_t ad, const AdRequest& /*request*/) override {
    double stamp = now_;
    {
      std::lock_guard lock(mutex_);
      auto it = records_.find(ad);
      if (it == records_.end() || it->second.destroyed) return;
      ++loadRequests_[it->second.unit];
    }
    Queue([this, ad, stamp] { ScheduleBannerLoad(ad, stamp); });
  }

  void SetBannerVisible(uint64_t ad, bool visible) override {
    {
      std::lock_guard lock(mutex_);
      auto it = records_.find(ad);
      if (it == records_.end() || it->second.destroyed) return;
      it->second.visible = visible;
    }
    // Showing may owe an impression, and that touches the timeline, which belongs to the main
    // thread, so it waits for Tick.
    if (visible) Queue([this, ad] { MaybeImpress(ad); });
  }

  void SetBannerPosition(uint64_t ad, AdPosition position) override {
    std::lock_guard lock(mutex_);
    if (auto it = records_.find(ad); it != records_.end()) it->second.position = position;
  }

  int LoadRequests(const std::string& unit) const {
    std::lock_guard lock(mutex_);
    auto it = loadRequests_.find(unit);
    return it == loadRequests_.end() ? 0 : it->second;
  }

  std::vector<AdMobBannerState> Banners() const {
    std::lock_guard lock(mutex_);
    std::vector<AdMobBannerState> out;
    for (auto& [id, r] : records_)
      if (r.isBanner && !r.destroyed) out.push_back({r.unit, r.size, r.position, r.visible, r.loaded});
    return out;
  }

  std::thread::id CallbackThreadId() const { return thread_.id(); }

  // ---- Main thread ----
  void SetUnitFormat(const std::string& unit, std::string format) { unitFormats_[unit] = std::move(format); }

  void Tick() {
    now_ = networks_.Now();
    std::vector<std::function<void()>> requests;
    {
      std::lock_guard lock(mutex_);
      // Swapping the list out lets the requests run without the lock, which they take themselves.
      // One queued while they run waits for the next Tick.
      requests.swap(requests_);
    }
    for (auto& r : requests) r();
    timeline_.RunDue(now_);
    // Ads the game let go of can raise nothing more; their records go.
    std::lock_guard lock(mutex_);
    // Records hold weak pointers, while undelivered callbacks and running shows hold strong ones,
    // so an ad with an event pending is not erased here.
    std::erase_if(records_, [](const auto& entry) {
      const Record& r = entry.second;
      return r.isBanner ? r.banner.expired() : r.fullScreen.expired();
    });
  }

  void Flush() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(batch_);
    }
    if (batch.empty()) return;
    // The flag is read at handover, so it applies to the whole batch. The wrapped call still
    // contains Deliver's destroyed check, which then runs when the world gets to it.
    if (onMainThread_) {
      // Still handed over by the network's thread, as the real one does, but run by the world.
      for (auto& call : batch) call = [&queue = world_.mainThread(), call = std::move(call)] { queue.Post(call); };
    }
    // The caller is blocked until the batch is done, so mutex_ must be free here: callbacks lock
    // it in Destroyed and when they use an ad.
    thread_.RunAndWait(std::move(batch));
  }

 private:
  struct Record {
    std::string unit;
    std::string settingsFormat;
    bool isBanner = false;
    std::weak_ptr<FullScreenAd> fullScreen;
    std::weak_ptr<BannerView> banner;
    bool loaded = false;
    bool shown = false;
    bool destroyed = false;
    bool canShowSetting = true;
    double expiresAt = 0;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool visible = true;
    bool impressed = false;
    // Number of the latest load taken up; a timeline entry carrying another number is stale.
    uint64_t generation = 0;
  };

  void Queue(std::function<void()> request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }

  // A callback for the callback thread; it does nothing once its ad is destroyed.
  void Deliver(uint64_t ad, std::function<void()> call) {
    std::weak_ptr<Core> weak = weak_from_this();
    // The destroyed test runs just before the call, not when it is queued, so Destroy also
    // silences events already waiting. Destroyed releases the lock before call() runs, so a
    // handler may use the ad again. The pointer to the core is weak because the world's queue may
    // still hold the call after the simulation has gone.
    auto guarded = [weak, ad, call = std::move(call)] {
      if (ad != 0) {
        auto core = weak.lock();
        if (!core || core->Destroyed(ad)) return;
      }
      call();
    };
    std::lock_guard lock(mutex_);
    batch_.push_back(std::move(guarded));
  }

  bool Destroyed(uint64_t ad) const {
    std::lock_guard lock(mutex_);
    auto it = records_.find(ad);
    return it == records_.end() || it->second.destroyed;
  }

  bool CanShowLocked(uint64_t ad) const {
    auto it = records_.find(ad);
    if (it == records_.end()) return false;
    const Record& r = it->second;
    // The caller holds mutex_. An ad loaded at 20 with expireSeconds 3600 can show while the clock
    // is below 3620, and no longer at 3620 itself.
    return !r.isBanner && r.loaded && !r.shown && !r.destroyed && r.canShowSetting &&
           (r.expiresAt == 0 || now_.load() < r.expiresAt);
  }

  std::string SettingsFormat(const std::string& unit, std::string_view usedAs) const {
    auto it = unitFormats_.find(unit);
    return it != unitFormats_.end() ? it->second : std::string(usedAs);
  }
  const UnitSettings& Settings(const std::string& format) const { return networks_.settings().admob.Format(format); }

  static AdError ErrorOf(const SimulatedError& e) {
    AdError error;
    error.code = e.code;
    error.message = e.message;
    return error;
  }

  static AdError OfflineError() { return AdError{2, "simulated", "Network error."}; }

  // What one impression of a format earns, in the network's micro-units.
  static AdValue PaidValue(const UnitSettings& s) {
    AdValue value;
    // A revenue of 0.0125 becomes 12500. Rounding keeps a product that lands just under a whole
    // number from losing a micro to truncation.
    value.micros = static_cast<int64_t>(std::llround(s.revenue * 1e6));
    value.currency = s.currency;
    return value;
  }

  void ScheduleInitialize(std::function<void(const InitializationStatus&)> onInitialized, double stamp) {
    const NetworkSettings& settings = networks_.settings().admob;
    // Nothing is scheduled in this case, so the callback is never called.
    if (!settings.initCompletes) return;
    InitializationStatus status;
    for (auto& [name, ready] : settings.adapters) {
      AdapterStatus s;
      s.ready = ready;
      s.description = ready ? "Ready" : "Timeout";
      status.adapters.emplace_back(name, s);
    }
    timeline_.At(stamp + settings.initSeconds, [this, status, onInitialized = std::move(onInitialized)] {
      if (onInitialized) Deliver(0, [status, onInitialized] { onInitialized(status); });
    });
  }

  template <class Ad>
  void ScheduleLoad(const std::string& usedAs, const std::string& unit, AdLoadCallback<Ad> onLoaded, double stamp) {
    std::string format = SettingsFormat(unit, usedAs);
    // The delay is fixed when the request is taken, but errors and expiry are read from the
    // settings when the entry comes due.
    timeline_.At(stamp + Settings(format).loadSeconds, [this, format, unit, onLoaded = std::move(onLoaded)] {
      const UnitSettings& s = Settings(format);
      // With no callback nobody could receive the ad, so no fill is decided and no record made.
      if (!onLoaded) return;
      if (!networks_.Online()) {
        AdError error = OfflineError();
        // The pointer refers to the callback's own copy of the error, so it is valid during the
        // call alone.
        Deliver(0, [onLoaded, error] { onLoaded(nullptr, &error); });
        return;
      }
      if (!networks_.DecideFill(AdNetworkId::AdMob, format)) {
        if (s.emptyAnswer) {
          Deliver(0, [onLoaded] { onLoaded(nullptr, nullptr); });
        } else {
          AdError error = ErrorOf(s.loadError);
          Deliver(0, [onLoaded, error] { onLoaded(nullptr, &error); });
        }
        return;
      }
      std::shared_ptr<Ad> ad;
      {
        std::lock_guard lock(mutex_);
        uint64_t id = ++nextId_;
        ad = std::make_shared<Ad>(weak_from_this(), id, unit);
        Record& r = records_[id];
        r.unit = unit;
        r.settingsFormat = format;
        r.fullScreen = ad;
        r.loaded = true;
        r.canShowSetting = s.canShow;
        r.expiresAt = s.expireSeconds > 0 ? now_ + s.expireSeconds : 0;
      }
      // This callback holds the strong reference to the new ad, since the record is weak. If the
      // receiver keeps no copy, the ad ends with the callback and a later Tick drops its record.
      Deliver(0, [onLoaded, ad] { onLoaded(ad, nullptr); });
    });
  }

  void StartShow(std::shared_ptr<FullScreenAd> ad, bool ok, std::function<void(const Reward&)> onReward) {
    uint64_t id = ad->id();
    std::string unit = ad->adUnitId(), format;
    {
      std::lock_guard lock(mutex_);
      auto it = records_.find(id);
      if (it == records_.end()) return;
      format = it->second.settingsFormat;
    }
    if (!ok) {
      Deliver(id, [ad] {
        ad->FullScreenContentFailed.Raise(AdError{4, "simulated", "The ad is not ready to be shown."});
      });
      return;
    }
    const UnitSettings& s = Settings(format);
    if (s.outcome == ShowOutcome::FailDisplay) {
      AdError error = ErrorOf(s.displayError);
      Deliver(id, [ad, error] { ad->FullScreenContentFailed.Raise(error); });
      return;
    }
    AdValue value = PaidValue(s);
    // Both closures hold the ad, so it lives through the show even if the game lets go of it.
    bool began = networks_.Begin(
        ShowingAd{AdNetworkId::AdMob, format, unit, 0, s.showSeconds, s.outcome},
        [this, id, ad, value] {
          Deliver(id, [ad, value] {
            ad->FullScreenContentOpened.Raise();
            ad->ImpressionRecorded.Raise();
            ad->Paid.Raise(value);
          });
        },
        [this, id, ad, onReward](ShowOutcome outcome) {
          Deliver(id, [ad, onReward, outcome] {
            // The order is click, reward, close, so a handler for closing already knows whether
            // the reward was earned. A click earns it just as a completed view does; other
            // outcomes only close the ad.
            if (outcome == ShowOutcome::Click) ad->Clicked.Raise();
            if (onReward && (outcome == ShowOutcome::Complete || outcome == ShowOutcome::Click))
              onReward(Reward{"Reward", 1});
            ad->FullScreenContentClosed.Raise();
          });
        });
    // ShowAd has already marked the ad as shown, so its CanShow stays false after this failure and
    // another ad has to be loaded.
    if (!began)
      Deliver(id, [ad] { ad->FullScreenContentFailed.Raise(AdError{19, "simulated", "Another ad is showing."}); });
  }

  void ScheduleBannerLoad(uint64_t id, double stamp) {
    std::string format;
    uint64_t generation;
    {
      std::lock_guard lock(mutex_);
      auto it = records_.find(id);
      if (it == records_.end() || it->second.destroyed) return;
      Record& r = it->second;
      format = SettingsFormat(r.unit, r.size.kind == AdSize::Kind::MediumRectangle ? "mrec" : "banner");
      r.settingsFormat = format;
      // A newer load overtakes an older one still waiting. If two quick LoadAd calls get numbers 1
      // and 2, the first comes due, finds 2 in the record and ends, so one answer is given and one
      // refresh chain goes on.
      generation = r.generation = ++generations_;
    }
    timeline_.At(stamp + Settings(format).loadSeconds, [this, id, format, generation] {
      const UnitSettings& s = Settings(format);
      std::shared_ptr<BannerView> view;
      {
        std::lock_guard lock(mutex_);
        auto it = records_.find(id);
        if (it == records_.end() || it->second.destroyed || it->second.generation != generation) return;
        view = it->second.banner.lock();
      }
      if (!view) return;
      bool online = networks_.Online();
      bool filled = online && networks_.DecideFill(AdNetworkId::AdMob, format);
      {
        std::lock_guard lock(mutex_);
        // The lock was released in between, but Tick erases records on this same thread, so the
        // entry is still there.
        Record& r = records_[id];
        r.loaded = filled;
        r.impressed = false;
      }
      if (filled) {
        Deliver(id, [view] { view->Loaded.Raise(); });
        MaybeImpress(id);
      } else {
        AdError error = online ? ErrorOf(s.loadError) : OfflineError();
        Deliver(id, [view, error] { view->LoadFailed.Raise(error); });
      }
      // Refreshing goes on after a failed load and while the view is hidden. With refreshSeconds
      // 30 and loadSeconds 1, a load answered at 5 is asked again at 35 and due at 36.
      if (s.refreshSeconds > 0)
        timeline_.At(now_ + s.refreshSeconds, [this, id, generation] {
          bool current;
          {
            std::lock_guard lock(mutex_);
            auto it = records_.find(id);
            current = it != records_.end() && !it->second.destroyed && it->second.generation == generation;
          }
          if (current) ScheduleBannerLoad(id, now_);
        });
    });
  }

  // A loaded view on screen records one impression per load.
  void MaybeImpress(uint64_t id) {
    std::shared_ptr<BannerView> view;
    std::string format;
    uint64_t generation;
    {
      std::lock_guard lock(mutex_);
      auto it = records_.find(id);
      if (it == records_.end()) return;
      Record& r = it->second;
      // Reached both when a load is filled and when the view is shown, so whichever comes last
      // triggers the impression. A banner loaded while hidden is counted on its first Show; hiding
      // and showing it again adds nothing.
      if (r.destroyed || !r.visible || !r.loaded || r.impressed) return;
      view = r.banner.lock();
      if (!view) return;
      r.impressed = true;
      format = r.settingsFormat;
      generation = r.generation;
    }
    const UnitSettings& s = Settings(format);
    AdValue value = PaidValue(s);
    Deliver(id, [view, value] {
      view->ImpressionRecorded.Raise();
      view->Paid.Raise(value);
    });
    // The click follows showSeconds after the impression, and is dropped if the view is hidden by
    // then or another load has been taken up.
    if (s.outcome == ShowOutcome::Click)
      timeline_.At(now_ + s.showSeconds, [this, id, view, generation] {
        {
          std::lock_guard lock(mutex_);
          auto it = records_.find(id);
          if (it == records_.end() || !it->second.visible || it->second.generation != generation) return;
        }
        Deliver(id, [view] { view->Clicked.Raise(); });
      });
  }

  platform::World& world_;
  AdNetworks& networks_;
  Timeline timeline_;
  // Atomic because calls from the callback thread read it for their stamps and expiry tests, while
  // Tick writes it.
  std::atomic<double> now_{0};
  std::atomic<bool> onMainThread_{false};
  std::map<std::string, std::string> unitFormats_;  // main thread

  mutable std::mutex mutex_;
  std::vector<std::function<void()>> requests_;
  std::vector<std::function<void()>> batch_;
  std::map<uint64_t, Record> records_;
  std::map<std::string, int> loadRequests_;
  uint64_t nextId_ = 0;
  uint64_t generations_ = 0;

  CallbackThread thread_;  // last: joined first, while the rest still exists
};

// Core has to be owned by a shared_ptr, because it hands weak_from_this to ads and callbacks.
SimulatedAdMob::SimulatedAdMob(platform::World& world, AdNetworks& networks)
    : core_(std::make_shared<Core>(world, networks)) {}

SimulatedAdMob::~SimulatedAdMob() = default;

void SimulatedAdMob::SetRaiseEventsOnMainThread(bool onMainThread) { core_->SetOnMainThread(onMainThread); }
void SimulatedAdMob::Initialize(std::function<void(const InitializationStatus&)> onInitialized) {
  core_->Initialize(std::move(onInitialized));
}
std::shared_ptr<BannerView> SimulatedAdMob::CreateBannerView(const std::string& unit, AdSize size,
                                                             AdPosition position) {
  return core_->CreateBanner(unit, size, position);
}
// The name passed on picks the settings for units without a mapping from SetUnitFormat. The
// request's keywords and extras have no effect on the answer.
void SimulatedAdMob::LoadInterstitialAd(const std::string& unit, const AdRequest&,
                                        AdLoadCallback<InterstitialAd> onLoaded) {
  core_->LoadFullScreen<InterstitialAd>("interstitial", unit, std::move(onLoaded));
}
void SimulatedAdMob::LoadRewardedAd(const std::string& unit, const AdRequest&, AdLoadCallback<RewardedAd> onLoaded) {
  core_->LoadFullScreen<RewardedAd>("rewarded", unit, std::move(onLoaded));
}
void SimulatedAdMob::LoadAppOpenAd(const std::string& unit, const AdRequest&, AdLoadCallback<AppOpenAd> onLoaded) {
  core_->LoadFullScreen<AppOpenAd>("appOpen", unit, std::move(onLoaded));
}
void SimulatedAdMob::SetUnitFormat(const std::string& unit, std::string format) {
  core_->SetUnitFormat(unit, std::move(format));
}
// Callbacks collected by Tick stay unsent until Flush, so a frame needs both, in this order, for
// its answers to go out within it.
void SimulatedAdMob::Tick() { core_->Tick(); }
void SimulatedAdMob::Flush() { core_->Flush(); }
std::thread::id SimulatedAdMob::CallbackThreadId() const { return core_->CallbackThreadId(); }
bool SimulatedAdMob::RaisesEventsOnMainThread() const { return core_->OnMainThread(); }
// Counts the game's own calls; automatic banner refreshes are not included.
int SimulatedAdMob::LoadRequests(const std::string& unit) const { return core_->LoadRequests(unit); }
std::vector<AdMobBannerState> SimulatedAdMob::Banners() const { return core_->Banners(); }

}  // namespace services
