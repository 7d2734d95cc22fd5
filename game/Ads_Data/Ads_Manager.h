#pragma once
// Complete: the other ad files build against this.

// The ad manager of the run with every format's members: app-open ads, interstitials and the
// rewarded interstitial, rewarded videos, banners and the medium rectangle.
//
// Files: Ads_Manager.cpp (the core), Ads_Manager_Interstitial.cpp, Ads_Manager_Rewarded.cpp,
// Ads_Manager_AppOpen.cpp, Ads_Manager_Banners.cpp.
//
// Threads: everything runs on the main thread. The AdMob network is told to raise its events on the
// main thread (SetRaiseEventsOnMainThread(true)) before it is initialised, so its callbacks arrive
// through the world's main-thread queue. Every network callback that touches the manager is wrapped
// with Guarded(), so it does nothing once the manager is gone.

#include "platform/core/World.h"
#include "services/admob/AdMob.h"
#include "services/max/Max.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

class RemoteConfigurationSetting;

namespace services {
class Services;
}

enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };
enum class AdType { NoAds = 0, Ads = 1 };
enum class BannerSize { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };
enum class BannerPos { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

// AdMob ids, configured (assets/config/ads.json, "admob"); empty by default.
struct AdmobId {
  std::string ADMOB_APP_ID;
  std::string ADMOB_BANNER_AD_ID;
  std::string ADMOB_BANNER_AD_ID_2;
  std::string ADMOB_MEDIUM_BANNER_AD_ID;
  std::string ADMOB_INTERTITIAL_AD_ID;
  std::string ADMOB_REWARDED_AD_ID;
  std::string ADMOB_AppOpen_AD_ID;
  std::string ADMOB_AppOpen_AD_ID_2;
};

// AppLovin MAX SDK key and unit ids, configured (assets/config/ads.json, "max"); empty by default.
// The SDK key is a secret: it is handed to the network and never logged.
struct MaxId {
  std::string MaxSdkKey;
  std::string LovinBanner;
  std::string LovinBanner2;
  std::string LovinMRec;
  std::string LovinInterstitial;
  std::string LovinRewarded;
  std::string LovinAppOpen;
};

// Wall-clock values: seconds since the Unix epoch, on the clock the member names
// (UTC or local); time spans in seconds.
using AdDateTime = double;
using AdTimeSpan = double;
// "The minimum date": 0001-01-01T00:00:00Z.
inline constexpr AdDateTime kAdMinDate = -62135596800.0;

class Ads_Manager : public platform::Component {
 public:
  // The reward callback: no arguments, no result. Bound to its requester through a platform::Ref,
  // it does nothing once the requester is gone. Copies share the binding.
  class RewardUserDelegate {
   public:
    RewardUserDelegate() = default;

    // A requester's own operation: RewardUserDelegate::Bind(this, &RewardWheel::GiveSpin).
    template <class T>
    static RewardUserDelegate Bind(T* requester, void (T::*method)()) {
      platform::Ref<T> ref(requester);
      RewardUserDelegate d;
      d.id_ = NextId();
      d.alive_ = [ref] { return static_cast<bool>(ref); };
      d.run_ = [ref, method] {
        if (T* r = ref.get()) (r->*method)();
      };
      return d;
    }
    // Any call guarded by a requester's life (a component or an object).
    static RewardUserDelegate Bind(const platform::Trackable* requester, std::function<void()> call) {
      std::shared_ptr<platform::LifeToken> life = requester ? requester->Life() : nullptr;
      RewardUserDelegate d;
      d.id_ = NextId();
      d.alive_ = [life] { return life && life->alive; };
      d.run_ = [life, call = std::move(call)] {
        if (life && life->alive && call) call();
      };
      return d;
    }
    // A call with no requester to outlive (tests, scenario hooks).
    static RewardUserDelegate Unbound(std::function<void()> call) {
      RewardUserDelegate d;
      d.id_ = NextId();
      d.alive_ = [] { return true; };
      d.run_ = std::move(call);
      return d;
    }

    // Holds a callback (its requester may be gone).
    bool IsSet() const { return static_cast<bool>(run_); }
    explicit operator bool() const { return IsSet(); }
    // Holds a callback whose requester still lives.
    bool IsRequesterAlive() const { return alive_ && alive_(); }
    // Runs the requester's operation; nothing when empty or when the requester is gone.
    void Invoke() const {
      if (run_) run_();
    }
    void operator()() const { Invoke(); }
    // Identity of the binding (0 when empty): copies share it, each Bind makes a new one.
    uint64_t id() const { return id_; }
    bool operator==(const RewardUserDelegate& other) const { return id_ == other.id_; }

   private:
    static uint64_t NextId() {
      static uint64_t next = 0;
      return ++next;
    }
    uint64_t id_ = 0;
    std::function<bool()> alive_;
    std::function<void()> run_;
  };

  static void Register(platform::TypeBuilder<Ads_Manager>& t);

  // ---- Shared (per-run) members ----
  static inline platform::Ref<Ads_Manager> instance;
  static inline bool OppenApp_Not_Shown = false;
  static RewardUserDelegate NotifyReward;  // defined in Ads_Manager.cpp
  static inline AdDateTime TimeForAppOpenAds = kAdMinDate;  // UTC
  static inline bool firstOpen = true;
  static inline bool firstOpen2 = true;
  static inline bool interReward = false;
  static inline AdType adsStatus = AdType::NoAds;
  static inline AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus smallBanner2Status = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus mediumBannerStatus = AdLoadingStatus::NotLoaded;
  static inline bool isSmallBannerLoaded = false;
  static inline bool isSmallBanner2Loaded = false;
  static inline bool isMediumBannerLoaded = false;
  static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
  static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
  // The networks have been started in this run (InitializeMaxlovin runs once per run).
  static inline bool networksStarted = false;

  // Back to the start of a run: every shared member above to its initial value. The process holds
  // one run; tests that build several worlds call this between them.
  static void ResetSharedState();

  // ---- Fields, in declaration order (configured values are set on the scene object) ----
  platform::Ref<RemoteConfigurationSetting> remoteSetting;
  MaxId MAX_ID;        // empty fields are filled from the services' configured units at creation
  AdmobId ADMOB_ID;    // likewise
  bool isShowBanner = false;
  bool isDoubleBannerBanner = false;
  services::MaxAdViewPosition _BannerPosition = services::MaxAdViewPosition::TopCenter;
  services::MaxAdViewPosition _BannerPosition2 = services::MaxAdViewPosition::TopCenter;
  services::MaxAdViewPosition _MRecPosition = services::MaxAdViewPosition::BottomLeft;
  bool isBannerShowing = false;
  bool isBanner2Showing = false;
  bool isMRecShowing = false;
  int32_t interstitialRetryAttempt = 0;
  int32_t rewardedRetryAttempt = 0;
  platform::Ref<platform::GameObject> NoAdLoaded;
  platform::Ref<platform::GameObject> NewLoading;
  bool isAdmobBanner = false;
  bool isAdmobMedium = false;
  bool isAdmobInter = false;
  bool isAdmobRewarded = false;
  bool isAdmobAppOpen = false;
  services::AdPosition AdmobBannerPos = services::AdPosition::Top;   // derived at creation
  services::AdPosition AdmobBanner2Pos = services::AdPosition::Top;  // derived at creation
  BannerPos _AdmobBannerPos = BannerPos::Top;
  BannerPos _AdmobBanner2Pos = BannerPos::Top;
  BannerSize _AdmobBannerSize = BannerSize::Small;
  BannerSize _AdmobBanner2Size = BannerSize::Small;
  services::AdSize bannerSize = services::AdSize::Standard();   // derived at creation
  services::AdSize banner2Size = services::AdSize::Standard();  // derived at creation
  services::AdPosition _AdmobMediumBannerPos = services::AdPosition::Top;
  bool isAdmobInitialized = false;
  bool isAdmobBannerInitialized = false;
  std::shared_ptr<services::BannerView> banner;
  std::shared_ptr<services::BannerView> banner2;
  std::shared_ptr<services::BannerView> mediumbanner;
  std::shared_ptr<services::InterstitialAd> interstitialAd;
  std::shared_ptr<services::RewardedAd> rewardedAd;
  std::shared_ptr<services::AppOpenAd> appOpenAd;
  const AdTimeSpan APPOPEN_TIMEOUT = 4 * 3600.0;
  AdDateTime appOpenExpireTime = 0;  // local clock; meaningful while appOpenAd is held
  std::shared_ptr<services::AppOpenAd> appOpenAd2;
  const AdTimeSpan APPOPEN_TIMEOUT2 = 4 * 3600.0;
  AdDateTime appOpenExpireTime2 = 0;  // local clock

  // ---- Lifecycle ----
  void Awake() override;
  void Start() override;
  // Gaining focus: the resume rule (ResumeAppOpenRule), then the late MAX set-up
  // (SetUpMaxFormatsIfDue).
  void OnApplicationFocus(bool focused) override;

  // ---- Start-up chain ----
  void InitializeMaxlovin();
  void InitializeAdmob();
  void OnMaxSdkInitialized(const services::MaxInitialization& init);       // the MAX-initialised handler
  void OnAdmobInitialized(const services::InitializationStatus& status);  // the AdMob-initialised handler
  void MediationAdapterConsent(const std::string& adapterName);

  // ---- Requests (the request table) ----
  void ShowRewardedVideo(RewardUserDelegate reward);
  void ShowInterstitial(RewardUserDelegate reward);    // rewarded interstitial
  void ShowMaxInterstitial();
  void ShowAdmobInterstitial();
  void FirstMenuAd();
  void SecondMenuAd();
  void ThirdMenuAd();
  void ShowGenericInterstitialAd();
  void GenericLoading();

  // ---- No-ad notice and loading overlay ----
  void EnableNoAdLoaded();
  void DisanleNoAd();
  void delayoff();

  // ---- Revenue report ----
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::MaxAdInfo& impression);

  // ---- Late MAX set-up (mended fault) ----
  // The MAX network reported itself initialised while offline: the formats are set up the first
  // time a request or a return to the game finds the device online.
  void SetUpMaxFormatsIfDue();
  bool MaxFormatsSetUp() const { return maxFormatsSetUp_; }
  bool MaxInitializedOffline() const { return maxInitializedOffline_; }

  // ---- Interstitials and the rewarded interstitial ----
  void InitializeInterstitialAds();
  void LoadMaxInterstitial();
  void LoadAdmobInterstitial();
  void LoadInterAd(const std::string& unit);
  void DestroyInterstitialAd();
  bool IsInterstitialAdAvailable() const;
  bool IsInterstitialAdReady() const { return IsInterstitialAdAvailable(); }
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnInterstitialFailedEvent(const std::string& adUnitId, const services::MaxErrorInfo& error);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const services::MaxErrorInfo& error,
                                        const services::MaxAdInfo& info);
  void OnInterstitialDismissedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnInterstitialAdClickedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);

  // ---- Rewarded videos ----
  void InitializeRewardedAds();
  void LoadRewardedVideo();
  void ShowAdmobRewardedVideo(RewardUserDelegate reward);
  void LoadAdmobRewardedVideo();
  void LoadRewardedAd(const std::string& unit);
  void DestroyRewardedlAd();
  bool IsRewardedAdAvailable() const;
  bool IsRewardedAdReady() const { return IsRewardedAdAvailable(); }
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const services::MaxErrorInfo& error);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const services::MaxErrorInfo& error,
                                        const services::MaxAdInfo& info);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const services::MaxReward& reward,
                                       const services::MaxAdInfo& info);

  // ---- Helpers every format uses (Ads_Manager.cpp) ----
  // Online: the internet reachable by carrier data or local network, at this moment.
  bool IsOnline() const;
  // The linked switch board while it lives, else nullptr (every switch reads as off).
  RemoteConfigurationSetting* Board() const;
  // A switch of the board; false while no board lives.
  bool Switch(bool RemoteConfigurationSetting::*field) const;
  services::Services* Svc() const;       // nullptr when the world has none
  services::Max* MaxSdk() const;         // nullptr when the world has no services
  services::AdMob* AdmobSdk() const;     // nullptr when the world has no services

  // A network callback that does nothing once this manager is gone:
  //   max.Rewarded.Loaded += Guarded([this](const std::string& u, const MaxAdInfo& i) { ... });
  template <class F>
  auto Guarded(F f) {
    return [self = platform::Ref<Ads_Manager>(this), f = std::move(f)](const auto&... args) {
      if (self) f(args...);
    };
  }

  // ---- App-open ads ----
  // Implemented in Ads_Manager_AppOpen.cpp.
 public:
  void InitializeAppOppen();
  void LoadAppOpen();
  void ShowAppOpen();
  void OnAppOpenLoadedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnAppOpenClickedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void LoadAdmobAppOpenAd();
  void LoadAdmobAppOpenAd2();
  void LoadAdmobOpenAd(const std::string& unit);
  void LoadAdmobOpenAd2(const std::string& unit);
  bool IsAppOpenAdAvailable() const;
  bool IsAppOpenAdAvailable2() const;
  void ShowAdmobAppOpenAd();
  void ShowAdmobAppOpenAd2();
  void DestroyAppOpenAd();
  void DestroyAppOpenAd2();
  void ShowAoopenInterClose();
  void ShowAppOpenInterAdmobClose();
  bool isDealayCompleteForAppOpenAds();
  void setTime1ForAds();
  // The in-game show.
  void ShowInGameAppOpen();
  // The resume rule, called by OnApplicationFocus before anything else.
  void ResumeAppOpenRule(bool focused);

 private:
  // (App-open private members.)

  // ---- Banners and medium rectangle ----
  // Implemented in Ads_Manager_Banners.cpp.
 public:
  void ShowSmallBanner();
  void ShowMediumBanner();
  void HideMediumBanner();
  void InitializeSmallBanner();
  void InitializeSmallBanner2();
  void InitializeMediumBanner();
  void LoadAdmobSmallBanner();
  void LoadAdmobSmallBanner2();
  void LoadAdmobMediumBanner();
  static services::AdRequest CreateAdRequest();
  void DestroyBannerAd();
  void DestroyBanner2Ad();
  void DestroyMediumBannerAd();
  void LoadMaxSmallBanner();
  void LoadMaxSmallBanner2();
  void LoadMaxMediumBanner();
  void ShowMaxSmallBanner();
  void ShowMaxSmallBanner2();
  void ShowMaxMediumBanner();
  void HideMaxSmallBanner();
  void HideMaxSmallBanner2();
  void HideMaxMediumBanner();
  void HideAdmobSmallBanner();
  void HideAdmobSmallBanner2();
  void HideAdmobMediumBanner();
  void ResetMaxBannerPos(services::MaxAdViewPosition position);
  void ResetMaxBanner2Pos(services::MaxAdViewPosition position);
  void ResetMaxMediumBannerPos(services::MaxAdViewPosition position);
  void SetBannerPos(BannerPos position);
  void SetBanner2Pos(BannerPos position);
  void LoadAdmobBannerAd(const std::string& unit);
  void LoadAdmobBanner2Ad(const std::string& unit);
  void LoadMediumBannerAd(const std::string& unit);
  void ShowAdmobSmallBanner();
  void ShowAdmobSmallBanner(BannerPos position);
  void ShowAdmobSmallBanner2();
  void ShowAdmobSmallBanner2(BannerPos position);
  void ShowAdmobMediumBanner();
  bool IsBannerAdAvailable() const;
  bool IsBanner2AdAvailable() const;
  bool IsMediumBannerAdAvailable() const;
  static bool IsAdmobSmallBannerReady();
  static bool IsAdmobSmallBanner2Ready();
  static bool IsMediumBannerReady();
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnBannerAdFailedEvent(const std::string& adUnitId, const services::MaxErrorInfo& error);
  void OnBannerAdClickedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnBannerAdLoadedEvent2(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnBannerAdFailedEvent2(const std::string& adUnitId, const services::MaxErrorInfo& error);
  void OnBannerAdClickedEvent2(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnMRecAdLoadedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  void OnMRecAdFailedEvent(const std::string& adUnitId, const services::MaxErrorInfo& error);
  void OnMRecAdClickedEvent(const std::string& adUnitId, const services::MaxAdInfo& info);
  // The configured AdMob sizes and positions of banners 1 and 2 turned into
  // the network's (bannerSize, banner2Size, AdmobBannerPos, AdmobBanner2Pos); called by Awake.
  void ApplyConfiguredBannerLayout();
  // Position table; false (and `out` untouched) for a value outside the six.
  static bool ToAdmobPosition(BannerPos position, services::AdPosition& out);
  // Size table.
  static services::AdSize ToAdmobSize(BannerSize size);
  // The held AdMob small banners are destroyed and the banner bookkeeping reset.
  void OnDisable() override;

 private:
  // (Banner private members.)

  // ---- Internals (Ads_Manager.cpp and the full-screen format files) ----
 private:
  void SetUpMaxFormats();
  // Runs a show operation as a fallback hop: the fallback's own miss does not hop again.
  bool inFallback_ = false;
  // This manager destroys itself at the end of its first frame (a later copy).
  bool isCopy_ = false;
  bool maxInitializedOffline_ = false;
  bool maxFormatsSetUp_ = false;
  bool maxSetUpLate_ = false;  // set up when the device came online after the MAX start
  bool interstitialSetUp_ = false;
  bool rewardedSetUp_ = false;

 public:
  bool IsCopy() const { return isCopy_; }
};

using RewardUserDelegate = Ads_Manager::RewardUserDelegate;
