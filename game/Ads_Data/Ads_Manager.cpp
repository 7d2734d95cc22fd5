// The ad manager core — creation, first frame, the start-up chain, the request
// interface, the no-ad notice, the loading overlay, the revenue report and the late MAX set-up.

#include "game/Ads_Data/Ads_Manager.h"

#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "platform/device/Device.h"
#include "services/Services.h"

using platform::Log;

// Brings both ad networks up and passes placement requests to the one that should serve them.
// Awake settles which manager is the run's instance, sets the shared memory gate and completes the
// ad ids; it must come before InitializeMaxlovin, which reads the SDK key. That call starts MAX
// and then AdMob, and their initialised callbacks set up or load the formats. If MAX reports while
// the device is offline, its formats wait until a placement or a regained focus finds a
// connection. Static members outlive a single manager, while the set-up flags belong to the
// object.
Ads_Manager::RewardUserDelegate Ads_Manager::NotifyReward;

// The values repeat the initialisers in the header, so a change to one needs the same change to
// the other. Per-object state, such as the retry counts and maxFormatsSetUp_, is not touched here
// and starts fresh only with a new manager.
void Ads_Manager::ResetSharedState() {
  instance.Reset();
  OppenApp_Not_Shown = false;
  NotifyReward = RewardUserDelegate();
  TimeForAppOpenAds = kAdMinDate;
  firstOpen = true;
  firstOpen2 = true;
  interReward = false;
  adsStatus = AdType::NoAds;
  smallBannerStatus = AdLoadingStatus::NotLoaded;
  smallBanner2Status = AdLoadingStatus::NotLoaded;
  mediumBannerStatus = AdLoadingStatus::NotLoaded;
  isSmallBannerLoaded = false;
  isSmallBanner2Loaded = false;
  isMediumBannerLoaded = false;
  iAdStatus = AdLoadingStatus::NotLoaded;
  rAdStatus = AdLoadingStatus::NotLoaded;
  networksStarted = false;
}

// The operation strings are what Invoke and CancelInvoke look up. "DisanleNoAd" and "delayoff" are
// scheduled by name further down, so a renamed string must change there too.
void Ads_Manager::Register(platform::TypeBuilder<Ads_Manager>& t) {
  t.Group("Settings")
      .Field("remoteSetting", &Ads_Manager::remoteSetting)
      .Group("Banners")
      .Field("isShowBanner", &Ads_Manager::isShowBanner)
      .Field("isDoubleBannerBanner", &Ads_Manager::isDoubleBannerBanner)
      .Field("_BannerPosition", &Ads_Manager::_BannerPosition)
      .Field("_BannerPosition2", &Ads_Manager::_BannerPosition2)
      .Field("_MRecPosition", &Ads_Manager::_MRecPosition)
      .Field("isBannerShowing", &Ads_Manager::isBannerShowing)
      .Field("isBanner2Showing", &Ads_Manager::isBanner2Showing)
      .Field("isMRecShowing", &Ads_Manager::isMRecShowing)
      .Group("Retries")
      .Field("interstitialRetryAttempt", &Ads_Manager::interstitialRetryAttempt)
      .Field("rewardedRetryAttempt", &Ads_Manager::rewardedRetryAttempt)
      .Group("Notice and overlay")
      .Field("NoAdLoaded", &Ads_Manager::NoAdLoaded)
      .Field("NewLoading", &Ads_Manager::NewLoading)
      .Group("Network choice")
      .Field("isAdmobBanner", &Ads_Manager::isAdmobBanner)
      .Field("isAdmobMedium", &Ads_Manager::isAdmobMedium)
      .Field("isAdmobInter", &Ads_Manager::isAdmobInter)
      .Field("isAdmobRewarded", &Ads_Manager::isAdmobRewarded)
      .Field("isAdmobAppOpen", &Ads_Manager::isAdmobAppOpen)
      .Group("AdMob banners")
      .Field("AdmobBannerPos", &Ads_Manager::AdmobBannerPos)
      .Field("AdmobBanner2Pos", &Ads_Manager::AdmobBanner2Pos)
      .Field("_AdmobBannerPos", &Ads_Manager::_AdmobBannerPos)
      .Field("_AdmobBanner2Pos", &Ads_Manager::_AdmobBanner2Pos)
      .Field("_AdmobBannerSize", &Ads_Manager::_AdmobBannerSize)
      .Field("_AdmobBanner2Size", &Ads_Manager::_AdmobBanner2Size)
      .Field("_AdmobMediumBannerPos", &Ads_Manager::_AdmobMediumBannerPos)
      .Field("isAdmobInitialized", &Ads_Manager::isAdmobInitialized)
      .Field("isAdmobBannerInitialized", &Ads_Manager::isAdmobBannerInitialized);

  // Operations reached by name: delayed calls, buttons and callback lists.
  t.Op<&Ads_Manager::InitializeMaxlovin>("InitializeMaxlovin")
      .Op<&Ads_Manager::InitializeAdmob>("InitializeAdmob")
      .Op<&Ads_Manager::MediationAdapterConsent>("MediationAdapterConsent")
      .Op<&Ads_Manager::EnableNoAdLoaded>("EnableNoAdLoaded")
      .Op<&Ads_Manager::DisanleNoAd>("DisanleNoAd")
      .Op<&Ads_Manager::GenericLoading>("GenericLoading")
      .Op<&Ads_Manager::delayoff>("delayoff")
      .Op<&Ads_Manager::ShowMaxInterstitial>("ShowMaxInterstitial")
      .Op<&Ads_Manager::ShowAdmobInterstitial>("ShowAdmobInterstitial")
      .Op<&Ads_Manager::FirstMenuAd>("FirstMenuAd")
      .Op<&Ads_Manager::SecondMenuAd>("SecondMenuAd")
      .Op<&Ads_Manager::ThirdMenuAd>("ThirdMenuAd")
      .Op<&Ads_Manager::ShowGenericInterstitialAd>("ShowGenericInterstitialAd")
      .Op<&Ads_Manager::LoadMaxInterstitial>("LoadMaxInterstitial")
      .Op<&Ads_Manager::LoadAdmobInterstitial>("LoadAdmobInterstitial")
      .Op<&Ads_Manager::LoadRewardedVideo>("LoadRewardedVideo")
      .Op<&Ads_Manager::LoadAdmobRewardedVideo>("LoadAdmobRewardedVideo")
      .Op<&Ads_Manager::LoadAppOpen>("LoadAppOpen")
      .Op<&Ads_Manager::ShowAppOpen>("ShowAppOpen")
      .Op<&Ads_Manager::LoadAdmobAppOpenAd>("LoadAdmobAppOpenAd")
      .Op<&Ads_Manager::LoadAdmobAppOpenAd2>("LoadAdmobAppOpenAd2")
      .Op<&Ads_Manager::ShowAdmobAppOpenAd>("ShowAdmobAppOpenAd")
      .Op<&Ads_Manager::ShowAdmobAppOpenAd2>("ShowAdmobAppOpenAd2")
      .Op<&Ads_Manager::ShowSmallBanner>("ShowSmallBanner")
      .Op<&Ads_Manager::ShowMediumBanner>("ShowMediumBanner")
      .Op<&Ads_Manager::HideMediumBanner>("HideMediumBanner")
      .Op<&Ads_Manager::HideMaxSmallBanner>("HideMaxSmallBanner")
      .Op<&Ads_Manager::HideMaxSmallBanner2>("HideMaxSmallBanner2")
      .Op<&Ads_Manager::HideAdmobSmallBanner>("HideAdmobSmallBanner")
      .Op<&Ads_Manager::HideAdmobSmallBanner2>("HideAdmobSmallBanner2");
}
PLATFORM_REGISTER_COMPONENT(Ads_Manager);

// ---- Helpers ----

services::Services* Ads_Manager::Svc() const { return services::Services::Of(world()); }

// The pointer refers into the services object and is not owned by the manager. It is looked up
// anew on every call, so callers test it for null each time instead of keeping it.
services::Max* Ads_Manager::MaxSdk() const {
  auto* s = Svc();
  return s ? &s->max() : nullptr;
}

services::AdMob* Ads_Manager::AdmobSdk() const {
  auto* s = Svc();
  return s ? &s->admob() : nullptr;
}

// A world without a device counts as offline, which stops the placements and the late MAX set-up.
bool Ads_Manager::IsOnline() const {
  auto* device = world().Get<platform::Device>();
  return device && device->IsOnline();
}

RemoteConfigurationSetting* Ads_Manager::Board() const { return remoteSetting.get(); }

// Taking a pointer to member lets one null check cover whichever switch is asked for. With no
// board, the three menu placements show nothing, while the generic one falls through to MAX.
bool Ads_Manager::Switch(bool RemoteConfigurationSetting::*field) const {
  RemoteConfigurationSetting* board = Board();
  return board && board->*field;
}

// ---- Lifecycle ----

void Ads_Manager::Awake() {
  auto* device = world().Get<platform::Device>();
  // 1. Keep the screen awake for the rest of the run.
  if (device) device->SetKeepScreenAwake(true);

  // 2. The first manager of the run is the instance; a later copy destroys its own object at the
  //    end of this frame. The remaining steps run in both cases.
  if (instance && instance.get() != this) {
    // Destruction waits for the end of the frame, so the copy can still receive calls until then.
    // The flag makes OnApplicationFocus and the late MAX set-up ignore it.
    isCopy_ = true;
    world().Destroy(&gameObject());
  } else {
    // The reference turns empty once its manager is gone, so a manager created after that takes
    // this branch and becomes the new instance.
    instance = this;
    world().KeepAcrossLoads(&gameObject());
  }

  // 3. Memory gate.
  const int memory = device ? device->memoryMB() : 0;
  // The limit is exclusive: 1024 MB gives NoAds and 1025 gives Ads. A missing device reads as 0 MB
  // and so also gives NoAds. The result is shared, and a later copy writes it again.
  if (memory > 1024) {
    adsStatus = AdType::Ads;
    Log::Info("QX >> System Memory is greater than 1024, Showing Ads");
  } else {
    adsStatus = AdType::NoAds;
    Log::Info("QX >> System Memory is less than or equal to 1024, Not Showing Ads");
  }

  // The configured ad units (assets/config/ads.json) fill what the scene object leaves empty.
  if (auto* s = Svc()) {
    const services::AdUnits& u = s->units();
    // A value set on the scene object wins; the configured one is used only where the field is
    // empty. If both are empty, the field stays empty.
    auto fill = [](std::string& field, std::string_view value) {
      if (field.empty()) field = std::string(value);
    };
    // From here on MAX_ID holds the key in readable form, so the struct must not be written to a
    // log as a whole.
    fill(MAX_ID.MaxSdkKey, u.max.sdkKey.Reveal());
    fill(MAX_ID.LovinBanner, u.max.banner);
    fill(MAX_ID.LovinBanner2, u.max.banner2);
    fill(MAX_ID.LovinMRec, u.max.mrec);
    fill(MAX_ID.LovinInterstitial, u.max.interstitial);
    fill(MAX_ID.LovinRewarded, u.max.rewarded);
    fill(MAX_ID.LovinAppOpen, u.max.appOpen);
    fill(ADMOB_ID.ADMOB_APP_ID, u.admob.appId);
    fill(ADMOB_ID.ADMOB_BANNER_AD_ID, u.admob.banner);
    fill(ADMOB_ID.ADMOB_BANNER_AD_ID_2, u.admob.banner2);
    fill(ADMOB_ID.ADMOB_MEDIUM_BANNER_AD_ID, u.admob.mrec);
    fill(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID, u.admob.interstitial);
    fill(ADMOB_ID.ADMOB_REWARDED_AD_ID, u.admob.rewarded);
    fill(ADMOB_ID.ADMOB_AppOpen_AD_ID, u.admob.appOpen);
    fill(ADMOB_ID.ADMOB_AppOpen_AD_ID_2, u.admob.appOpen2);
  }

  // 4. The AdMob banner sizes and positions (the banner tables).
  ApplyConfiguredBannerLayout();
}

void Ads_Manager::Start() {
  interReward = false;
  OppenApp_Not_Shown = false;
}

void Ads_Manager::OnApplicationFocus(bool focused) {
  if (isCopy_) return;
  // The rule is told about losing focus as well as gaining it, whereas the MAX set-up below runs
  // only on a gain.
  ResumeAppOpenRule(focused);
  if (focused) SetUpMaxFormatsIfDue();
}

// ---- Start-up chain ----

void Ads_Manager::InitializeMaxlovin() {
  // A second call would subscribe OnMaxSdkInitialized again and start both networks twice. The
  // flag is static, so the guard holds across managers until ResetSharedState.
  if (networksStarted) return;
  services::Max* max = MaxSdk();
  if (!max) return;
  // Set only after the services were found, so a call made in a world without them leaves a later
  // call free to start the networks.
  networksStarted = true;

  max->SetUserConsent(true);
  Log::Info("Initial Max AppLovin");
  // Consent, the handler and the key all go in before Initialize; a handler added afterwards could
  // miss the event.
  max->SdkInitialized += Guarded([this](const services::MaxInitialization& init) { OnMaxSdkInitialized(init); });
  max->SetSdkKey(MAX_ID.MaxSdkKey);
  max->Initialize();
  // AdMob starts straight away, without waiting for MAX to report, so the two initialised handlers
  // may arrive in either order.
  InitializeAdmob();
}

void Ads_Manager::InitializeAdmob() {
  services::AdMob* admob = AdmobSdk();
  if (!admob) return;
  // The thread rule: the network raises its events on the main thread, switched on first.
  admob->SetRaiseEventsOnMainThread(true);
  admob->Initialize(Guarded([this](const services::InitializationStatus& status) { OnAdmobInitialized(status); }));
}

void Ads_Manager::OnMaxSdkInitialized(const services::MaxInitialization&) {
  Log::Info("InitSuccess");
  if (!IsOnline()) {
    // Nothing is set up or retried here. The flag records that MAX is ready and lets
    // SetUpMaxFormatsIfDue finish the work later.
    maxInitializedOffline_ = true;
    return;
  }
  SetUpMaxFormats();
}

void Ads_Manager::SetUpMaxFormats() {
  // Both flags change before any format is touched, so a call to SetUpMaxFormatsIfDue made during
  // the set-up returns at once.
  maxFormatsSetUp_ = true;
  maxInitializedOffline_ = false;
  if (!isAdmobBanner) {
    InitializeSmallBanner();
    if (isDoubleBannerBanner) InitializeSmallBanner2();
  }
  if (!isAdmobAppOpen) InitializeAppOppen();
  if (!isAdmobMedium) InitializeMediumBanner();
  // Interstitials and rewarded ads are set up whatever isAdmobInter and isAdmobRewarded say,
  // because the placements choose the interstitial network at show time and can pick MAX in either
  // case.
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

void Ads_Manager::SetUpMaxFormatsIfDue() {
  // Before MAX has reported, maxInitializedOffline_ is still false, so an early request does not
  // set the formats up too soon. For example, MAX reports offline and the flag turns true; the
  // next focus gain with a connection runs the set-up; every later call stops at maxFormatsSetUp_.
  if (isCopy_ || maxFormatsSetUp_ || !maxInitializedOffline_ || !IsOnline()) return;
  Log::Info("Max formats set up now that the device is online");
  maxSetUpLate_ = true;
  SetUpMaxFormats();
}

void Ads_Manager::OnAdmobInitialized(const services::InitializationStatus& status) {
  Log::Info("QX >> Admob:Initialized");
  // The status holds one entry per mediation adapter. Ready ones are passed on by name, and
  // MediationAdapterConsent picks out the one that starts the loads.
  for (const auto& [name, adapter] : status.adapters) {
    if (!adapter.ready) {
      Log::Info("QX >> Adapter: " + adapter.description + " not ready.Name=" + name);
    } else {
      Log::Info("QX >> Adapter: " + name + " is initialized.");
      MediationAdapterConsent(name);
    }
  }
}

void Ads_Manager::MediationAdapterConsent(const std::string& adapterName) {
  // A substring test, so the name may carry a package or class prefix. Other adapters can be ready
  // without starting a load, and if no ready name matches, no AdMob format is loaded from here.
  if (adapterName.find("MobileAds") == std::string::npos) return;
  Log::Info("QX >> Admob consent is send");
  isAdmobInitialized = true;
  isAdmobBannerInitialized = true;
  Log::Info("......Load calls");
  if (isAdmobBanner) {
    LoadAdmobSmallBanner();
    if (isDoubleBannerBanner) LoadAdmobSmallBanner2();
  }
  if (isAdmobAppOpen) {
    LoadAdmobAppOpenAd();
    // The board is read at this moment. If the switch is off or no board is linked yet, the second
    // app-open ad is not loaded by this chain.
    if (Switch(&RemoteConfigurationSetting::AdAppopen2)) LoadAdmobAppOpenAd2();
  }
  if (isAdmobMedium) LoadAdmobMediumBanner();
  if (isAdmobInter) LoadAdmobInterstitial();
  if (isAdmobRewarded) LoadAdmobRewardedVideo();
}

// ---- Placements ----

void Ads_Manager::FirstMenuAd() {
  // The late set-up comes before the checks, so even a placement that is switched off lets the MAX
  // formats recover once the device is online.
  SetUpMaxFormatsIfDue();
  if (!IsOnline() || !Switch(&RemoteConfigurationSetting::IsShowFirstIntertital)) return;
  if (Switch(&RemoteConfigurationSetting::AdmobIntertitalFirst))
    ShowAdmobInterstitial();
  else
    ShowMaxInterstitial();
}

void Ads_Manager::SecondMenuAd() {
  SetUpMaxFormatsIfDue();
  if (!IsOnline() || !Switch(&RemoteConfigurationSetting::IsShowSecondIntertital)) return;
  if (Switch(&RemoteConfigurationSetting::AdmobIntertitalSecond))
    ShowAdmobInterstitial();
  else
    ShowMaxInterstitial();
}

void Ads_Manager::ThirdMenuAd() {
  SetUpMaxFormatsIfDue();
  if (!IsOnline() || !Switch(&RemoteConfigurationSetting::IsShowThirdIntertital)) return;
  if (Switch(&RemoteConfigurationSetting::AdmobIntertitalThird))
    ShowAdmobInterstitial();
  else
    ShowMaxInterstitial();
}

// Unlike the menu placements, this one has no on/off switch of its own: the board only chooses the
// network, and without a board the choice is MAX.
void Ads_Manager::ShowGenericInterstitialAd() {
  SetUpMaxFormatsIfDue();
  if (!IsOnline()) return;
  if (Switch(&RemoteConfigurationSetting::AdmobGenericIntertital))
    ShowAdmobInterstitial();
  else
    ShowMaxInterstitial();
}

// ---- No-ad notice and loading overlay ----

void Ads_Manager::EnableNoAdLoaded() {
  // A notice still on screen gets a full new second. Shown at 0.0 s and requested again at 0.8 s,
  // it hides at 1.8 s; without the cancel, the first timer would hide it at 1.0 s.
  if (NoAdLoaded && NoAdLoaded->activeSelf()) {
    CancelInvoke("DisanleNoAd");
    NoAdLoaded->SetActive(false);
  }
  if (NoAdLoaded) NoAdLoaded->SetActive(true);
  Invoke("DisanleNoAd", 1.0f);
}

void Ads_Manager::DisanleNoAd() {
  if (NoAdLoaded) NoAdLoaded->SetActive(false);
  // Drops a pending timer when the notice is closed by a direct call, so that timer cannot cut a
  // later notice short.
  CancelInvoke("DisanleNoAd");
}

// The overlay comes off by timer, 6.1 seconds after the call; nothing here ties it to an ad
// opening or closing.
void Ads_Manager::GenericLoading() {
  if (NewLoading) NewLoading->SetActive(true);
  Invoke("delayoff", 6.1f);
}

void Ads_Manager::delayoff() {
  if (NewLoading) NewLoading->SetActive(false);
}

// ---- Revenue report ----

void Ads_Manager::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/, const services::MaxAdInfo& impression) {
  // One paid impression goes to two receivers, analytics and attribution. The unit is taken from
  // the impression, not from the event's first argument. MAX reports revenue in US dollars, hence
  // the fixed currency in both.
  auto* s = Svc();
  if (!s) return;
  s->analytics().LogEvent("ad_impression", {
                                               {"ad_platform", std::string("AppLovin")},
                                               {"ad_source", impression.network},
                                               {"ad_unit_name", impression.unitId},
                                               {"ad_format", impression.format},
                                               {"value", impression.revenue},
                                               {"currency", std::string("USD")},
                                           });
  services::AdRevenueData data;
  data.monetisationNetwork = impression.network;
  data.mediationNetwork = services::MediationNetwork::AppLovinMax;
  data.revenue = impression.revenue;
  data.currency = "USD";
  std::vector<std::pair<std::string, std::string>> extras;
  extras.emplace_back("ad_unit", impression.unitId);
  extras.emplace_back("ad_type", impression.format);
  s->attribution().LogAdRevenue(data, std::move(extras));
}
