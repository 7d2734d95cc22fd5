// The view ads: small banners 1 and 2 and the medium rectangle, on AppLovin MAX or AdMob as the
// switch board says, and the empty request every AdMob load uses.

#include "game/Ads_Data/Ads_Manager.h"

#include "game/Ads_Data/AdsInternal.h"
#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "services/Services.h"

#include <exception>

using ads_internal::Forward;
using platform::Log;

namespace {

using Board = RemoteConfigurationSetting;

// What tells the three AdMob views apart: their members, shared bookkeeping and log texts.
struct AdmobView {
  // The view belongs to one manager object, while the two bookkeeping pointers below lead to
  // static flags that all manager objects share.
  std::shared_ptr<services::BannerView> Ads_Manager::*view;
  bool* loaded;
  // Kept beside the loaded flag because the load gates read both: one stops a request when an ad
  // is there, the other while a request is under way.
  AdLoadingStatus* status;
  const char* loadedLog;
  // The network's error message is appended to this text.
  const char* noInventory;
  const char* displayed;
  const char* displayedImpression;
  const char* click;
  const char* opening;
  const char* closed;
  const char* paid;
};

// Built once and kept at a fixed address, which the view's handlers depend on: they hold a pointer
// to this table for as long as the view can raise events.
const AdmobView& SmallBanner() {
  static const AdmobView view{&Ads_Manager::banner,
                              &Ads_Manager::isSmallBannerLoaded,
                              &Ads_Manager::smallBannerStatus,
                              "QX >> Admob:smallBanner:Loaded.",
                              "QX >> Admob:smallBanner:NoInventory :: ",
                              "QX >> Admob:smallBanner:Displayed",
                              "QX >> Admob:smallBanner:Displayed recorded an impression",
                              "QX >> Admob:smallBanner : Click.",
                              "QX >> Admob:smallBanner : Opening.",
                              "QX >> Admob:smallBanner : Closed.",
                              "Banner ad received a paid event."};
  return view;
}

const AdmobView& SmallBanner2() {
  static const AdmobView view{&Ads_Manager::banner2,
                              &Ads_Manager::isSmallBanner2Loaded,
                              &Ads_Manager::smallBanner2Status,
                              "QX >> Admob:smallBanner2:Loaded.",
                              "QX >> Admob:smallBanner2:NoInventory :: ",
                              "QX >> Admob:smallBanner2:Displayed",
                              "QX >> Admob:smallBanner2:Displayed recorded an impression",
                              "QX >> Admob:smallBanner2 : Click.",
                              "QX >> Admob:smallBanner2 : Opening.",
                              "QX >> Admob:smallBanner2 : Closed.",
                              "Banner2 ad received a paid event."};
  return view;
}

const AdmobView& MediumBanner() {
  static const AdmobView view{&Ads_Manager::mediumbanner,
                              &Ads_Manager::isMediumBannerLoaded,
                              &Ads_Manager::mediumBannerStatus,
                              "QX >> Admob:mediumBanner:Loaded.",
                              "QX >> Admob:mediumBanner:NoInventory :: ",
                              "QX >> Admob:mediumBanner:Displayed",
                              "QX >> Admob:mediumBanner:Displayed recorded an impression",
                              "QX >> Admob:mediumBanner : Click.",
                              "QX >> Admob:mediumBanner : Opening.",
                              "QX >> Admob:mediumBanner : Closed.",
                              "mediumBanner received a paid event."};
  return view;
}

// Creates the view, attaches its handlers (loaded, load failed, impression, click, opened,
// closed, paid), asks it to load and hides it at once unless it may show when it loads.
void CreateAdmobView(Ads_Manager& ads, const AdmobView& v, const std::string& unit, services::AdSize size,
                     services::AdPosition position, bool hide) {
  // Stops before the member is touched, so without the SDK no view is created or stored.
  auto* admob = ads.AdmobSdk();
  if (!admob) return;
  auto view = admob->CreateBannerView(unit, size, position);
  // Stored before the load starts, so a show or hide request that arrives while the ad is loading
  // already finds the view.
  ads.*v.view = view;
  const AdmobView* p = &v;
  // AdMob events come through the main-thread queue, so the shared flags are only touched here.
  view->Loaded += ads.Guarded([p] {
    *p->loaded = true;
    *p->status = AdLoadingStatus::Loaded;
    Log::Info(p->loadedLog);
  });
  // The status leaves Loading here, so the load gate no longer treats a request as under way. The
  // view itself stays in its member.
  view->LoadFailed += ads.Guarded([p](const services::AdError& error) {
    *p->loaded = false;
    *p->status = AdLoadingStatus::NoInventory;
    Log::Info(p->noInventory + error.message);
  });
  view->ImpressionRecorded += ads.Guarded([p] {
    Log::Info(p->displayed);
    Log::Info(p->displayedImpression);
  });
  // Unlike AppLovin's, AdMob banner clicks leave the return-to-game app-open alone.
  view->Clicked += ads.Guarded([p] { Log::Info(p->click); });
  view->FullScreenContentOpened += ads.Guarded([p] { Log::Info(p->opening); });
  view->FullScreenContentClosed += ads.Guarded([p] { Log::Info(p->closed); });
  view->Paid += ads.Guarded([p](const services::AdValue& value) { ads_internal::LogPaidEvent(p->paid, value); });
  // Comes after all the handlers are attached, so the outcome of the load cannot be missed.
  view->LoadAd(Ads_Manager::CreateAdRequest());
  // Hiding does not cancel the request: the ad goes on loading out of sight until a show call.
  // With isShowBanner true the small banners pass false here, and the view may appear as soon as
  // it has loaded.
  if (hide) view->Hide();
}

}  // namespace

// ---- Requests ----

void Ads_Manager::ShowSmallBanner() {
  if (!IsOnline()) return;
  // Runs before the network is chosen, so the MAX formats get their chance to be set up before the
  // MAX branch tries to show one.
  SetUpMaxFormatsIfDue();
  if (Switch(&Board::AdmobBanner)) {
    // Both small banners are requested on the chosen network. Each function checks its own switch,
    // so banner 2 can stay away while banner 1 shows.
    ShowAdmobSmallBanner();
    ShowAdmobSmallBanner2();
  } else {
    ShowMaxSmallBanner();
    ShowMaxSmallBanner2();
  }
}

void Ads_Manager::ShowMediumBanner() {
  if (!IsOnline()) return;
  SetUpMaxFormatsIfDue();
  // One switch picks the network for the medium rectangle, separately from the small banners, so
  // the two kinds may run on different networks.
  if (Switch(&Board::AdmobMediumBanner))
    ShowAdmobMediumBanner();
  else
    ShowMaxMediumBanner();
}

// Online or not: taking an ad down needs no network.
void Ads_Manager::HideMediumBanner() {
  // Reads the same switch as the show, so the hide goes to the network that the show was sent to
  // as long as the switch has not changed in between.
  if (Switch(&Board::AdmobMediumBanner))
    HideAdmobMediumBanner();
  else
    HideMaxMediumBanner();
}

// ---- AppLovin MAX set-up ----

void Ads_Manager::InitializeSmallBanner() {
  auto* max = MaxSdk();
  if (!max) return;
  // The handlers are subscribed before LoadMaxSmallBanner creates the view, because creating it
  // starts the load.
  Forward(*this, max->Banner.Loaded, &Ads_Manager::OnBannerAdLoadedEvent);
  Forward(*this, max->Banner.LoadFailed, &Ads_Manager::OnBannerAdFailedEvent);
  Forward(*this, max->Banner.Clicked, &Ads_Manager::OnBannerAdClickedEvent);
  // Reports every banner unit's paid impressions, banner 2's included.
  Forward(*this, max->Banner.RevenuePaid, &Ads_Manager::OnAdRevenuePaidEvent);
  LoadMaxSmallBanner();
}

void Ads_Manager::InitializeSmallBanner2() {
  auto* max = MaxSdk();
  if (!max) return;
  // Paid impressions are left out on purpose: banner 1's subscription to the shared stream already
  // covers them, and a second one would report the same impression twice.
  Forward(*this, max->Banner.Loaded, &Ads_Manager::OnBannerAdLoadedEvent2);
  Forward(*this, max->Banner.LoadFailed, &Ads_Manager::OnBannerAdFailedEvent2);
  Forward(*this, max->Banner.Clicked, &Ads_Manager::OnBannerAdClickedEvent2);
  LoadMaxSmallBanner2();
}

void Ads_Manager::InitializeMediumBanner() {
  auto* max = MaxSdk();
  if (!max) return;
  // The medium rectangle has an event group of its own, which is why its handlers do not compare
  // unit ids as the banner handlers do.
  Forward(*this, max->MRec.Loaded, &Ads_Manager::OnMRecAdLoadedEvent);
  Forward(*this, max->MRec.LoadFailed, &Ads_Manager::OnMRecAdFailedEvent);
  Forward(*this, max->MRec.Clicked, &Ads_Manager::OnMRecAdClickedEvent);
  Forward(*this, max->MRec.RevenuePaid, &Ads_Manager::OnAdRevenuePaidEvent);
  LoadMaxMediumBanner();
}

// Creating a view makes the network load it; it stays hidden until shown.
void Ads_Manager::LoadMaxSmallBanner() {
  // With the switch off no view is created, so no loaded event comes and isBannerShowing is not
  // set by one.
  if (!Switch(&Board::AdBanner)) return;
  auto* max = MaxSdk();
  if (!max) return;
  Log::Info("Initialized Banner");
  max->CreateBanner(MAX_ID.LovinBanner, _BannerPosition);
  // The two layouts exclude each other: a fixed width of 300 with adaptive sizing turned off, or
  // adaptive sizing with a black background behind whatever the ad does not fill.
  if (!Switch(&Board::AdBannerAdaptive)) {
    max->SetBannerExtraParameter(MAX_ID.LovinBanner, "adaptive_banner", "false");
    max->SetBannerWidth(MAX_ID.LovinBanner, 300);
  } else {
    max->SetBannerExtraParameter(MAX_ID.LovinBanner, "adaptive_banner", "true");
    max->SetBannerBackgroundColor(MAX_ID.LovinBanner, platform::Color::Black());
  }
}

// Banner 2 is never adaptive.
void Ads_Manager::LoadMaxSmallBanner2() {
  // The adaptive switch rules banner 2 out altogether. The same test returns in its show and move
  // functions, so a switch that changes later still keeps it from being shown.
  if (!Switch(&Board::AdBanner2) || Switch(&Board::AdBannerAdaptive)) return;
  auto* max = MaxSdk();
  if (!max) return;
  Log::Info("Initialized Banner2");
  max->CreateBanner(MAX_ID.LovinBanner2, _BannerPosition2);
  max->SetBannerExtraParameter(MAX_ID.LovinBanner2, "adaptive_banner", "false");
  max->SetBannerWidth(MAX_ID.LovinBanner2, 300);
}

void Ads_Manager::LoadMaxMediumBanner() {
  if (!Switch(&Board::AdMrec)) return;
  auto* max = MaxSdk();
  if (!max) return;
  Log::Info("Initial MRec AppLovin");
  // The view is created at the configured position, the one ShowMaxMediumBanner returns it to on
  // each show.
  max->CreateMRec(MAX_ID.LovinMRec, _MRecPosition);
}

// ---- AppLovin MAX events ----
// One stream carries every banner unit: each banner's handlers act only on their own unit.

void Ads_Manager::OnBannerAdLoadedEvent(const std::string& adUnitId, const services::MaxAdInfo&) {
  if (adUnitId != MAX_ID.LovinBanner) return;
  Log::Info("Banner ad loaded");
  // Despite its name the flag means that an ad has loaded, not that it is visible. It must be set
  // before the call below, since ShowMaxSmallBanner returns at once while it is false.
  isBannerShowing = true;
  // isShowBanner says whether banners are wanted now. If it is false, the loaded banner stays
  // hidden until a show request.
  if (isShowBanner) ShowMaxSmallBanner();
}

void Ads_Manager::OnBannerAdFailedEvent(const std::string& adUnitId, const services::MaxErrorInfo& error) {
  if (adUnitId != MAX_ID.LovinBanner) return;
  Log::Info("Banner ad failed to load with error code: " + std::string(services::MaxErrorCodeName(error.code)));
  // Show requests do nothing from here until a later load succeeds and sets the flag again.
  isBannerShowing = false;
}

void Ads_Manager::OnBannerAdClickedEvent(const std::string& adUnitId, const services::MaxAdInfo&) {
  if (adUnitId != MAX_ID.LovinBanner) return;
  Log::Info("Banner ad clicked");
  // A click takes the player out of the game. The flag makes ResumeAppOpenRule skip one return, so
  // that coming back from this ad does not bring up an app-open ad.
  OppenApp_Not_Shown = true;
}

void Ads_Manager::OnBannerAdLoadedEvent2(const std::string& adUnitId, const services::MaxAdInfo&) {
  if (adUnitId != MAX_ID.LovinBanner2) return;
  Log::Info("Banner ad loaded");
  isBanner2Showing = true;
  // Both banners follow the one isShowBanner wish but have separate loaded flags, so either can
  // appear while the other is still loading.
  if (isShowBanner) ShowMaxSmallBanner2();
}

void Ads_Manager::OnBannerAdFailedEvent2(const std::string& adUnitId, const services::MaxErrorInfo& error) {
  if (adUnitId != MAX_ID.LovinBanner2) return;
  Log::Info("Banner ad failed to load with error code: " + std::string(services::MaxErrorCodeName(error.code)));
  isBanner2Showing = false;
}

void Ads_Manager::OnBannerAdClickedEvent2(const std::string& adUnitId, const services::MaxAdInfo&) {
  if (adUnitId != MAX_ID.LovinBanner2) return;
  Log::Info("Banner ad clicked");
  OppenApp_Not_Shown = true;
}

void Ads_Manager::OnMRecAdLoadedEvent(const std::string&, const services::MaxAdInfo&) {
  Log::Info("MRec ad loaded");
  // Only records the load. Unlike the small banners, the rectangle does not show itself when it
  // arrives; it waits for ShowMaxMediumBanner.
  isMRecShowing = true;
}

void Ads_Manager::OnMRecAdFailedEvent(const std::string&, const services::MaxErrorInfo& error) {
  Log::Info("MRec ad failed to load with error code: " + std::string(services::MaxErrorCodeName(error.code)));
  isMRecShowing = false;
}

void Ads_Manager::OnMRecAdClickedEvent(const std::string&, const services::MaxAdInfo&) {
  Log::Info("MRec ad clicked");
  // The same one-time skip as for a banner click, through the same flag, so several clicks before
  // a return still skip just one.
  OppenApp_Not_Shown = true;
}

// ---- AppLovin MAX show, move and hide (none of these loads) ----

void Ads_Manager::ShowMaxSmallBanner() {
  // A request made before the ad has loaded is dropped, not queued. The loaded handler makes up
  // for it by calling this again when isShowBanner is set.
  if (!IsOnline() || !Switch(&Board::AdBanner) || !isBannerShowing) return;
  auto* max = MaxSdk();
  if (!max) return;
  max->ShowBanner(MAX_ID.LovinBanner);
  Log::Info("Show Banner");
}

void Ads_Manager::ShowMaxSmallBanner2() {
  // The same checks as for banner 1, plus the adaptive switch, which must be off for banner 2.
  if (!IsOnline() || !isBanner2Showing || !Switch(&Board::AdBanner2) || Switch(&Board::AdBannerAdaptive)) return;
  auto* max = MaxSdk();
  if (!max) return;
  max->ShowBanner(MAX_ID.LovinBanner2);
  Log::Info("Show Banner2");
}

void Ads_Manager::ShowMaxMediumBanner() {
  if (!IsOnline() || !Switch(&Board::AdMrec) || !isMRecShowing) return;
  Log::Info("Show MRec AppLovin");
  // Showing goes through the move function, so an earlier move to another place is undone: a
  // rectangle moved to the top returns to _MRecPosition at the next show.
  ResetMaxMediumBannerPos(_MRecPosition);
}

// Makes no switch, online or loaded check itself; ShowMaxMediumBanner does that before calling.
// The position is passed on to MAX but not stored here.
void Ads_Manager::ResetMaxMediumBannerPos(services::MaxAdViewPosition position) {
  auto* max = MaxSdk();
  if (!max) return;
  // Hidden first so that the player does not see the ad jump from the old place to the new one.
  max->HideMRec(MAX_ID.LovinMRec);
  max->UpdateMRecPosition(MAX_ID.LovinMRec, position);
  max->ShowMRec(MAX_ID.LovinMRec);
  Log::Info("Show MRec on New Position");
}

// Moves banner 1 only; _BannerPosition keeps the position it was created at.
void Ads_Manager::ResetMaxBannerPos(services::MaxAdViewPosition position) {
  // An adaptive banner stays where it was created, so the request is ignored.
  if (Switch(&Board::AdBannerAdaptive)) return;
  auto* max = MaxSdk();
  if (!max) return;
  Log::Info("Show Banner on New Position");
  max->HideBanner(MAX_ID.LovinBanner);
  max->UpdateBannerPosition(MAX_ID.LovinBanner, position);
  max->ShowBanner(MAX_ID.LovinBanner);
}

void Ads_Manager::ResetMaxBanner2Pos(services::MaxAdViewPosition position) {
  // A move ends with a show, so it carries the full set of show checks. Otherwise moving banner 2
  // could make it visible when ShowMaxSmallBanner2 would refuse.
  if (!IsOnline() || !isBanner2Showing || !Switch(&Board::AdBanner2) || Switch(&Board::AdBannerAdaptive)) return;
  auto* max = MaxSdk();
  if (!max) return;
  max->HideBanner(MAX_ID.LovinBanner2);
  max->UpdateBannerPosition(MAX_ID.LovinBanner2, position);
  max->ShowBanner(MAX_ID.LovinBanner2);
  Log::Info("Show Banner2 on New Position");
}

void Ads_Manager::HideMaxSmallBanner() {
  // isBannerShowing is left alone: the ad is still loaded, and a later show can bring it back
  // without a new request.
  if (auto* max = MaxSdk()) max->HideBanner(MAX_ID.LovinBanner);
  Log::Info("Hide Banner");
}

void Ads_Manager::HideMaxSmallBanner2() {
  if (auto* max = MaxSdk()) max->HideBanner(MAX_ID.LovinBanner2);
  Log::Info("Hide Banner2");
}

void Ads_Manager::HideMaxMediumBanner() {
  Log::Info("Hide MRec AppLovin");
  // As with the banners, the loaded flag stays set, so the rectangle can be shown again straight
  // away.
  if (auto* max = MaxSdk()) max->HideMRec(MAX_ID.LovinMRec);
}

// ---- AdMob load gates ----

void Ads_Manager::LoadAdmobSmallBanner() {
  // Refuses when an ad is held, when a request is under way or when ads are off, so repeated show
  // calls cannot pile up requests. After a failure the status is NoInventory, which passes.
  if (!isAdmobInitialized || isSmallBannerLoaded || smallBannerStatus == AdLoadingStatus::Loading ||
      adsStatus == AdType::NoAds) {
    Log::Info("QX >> Admob:smallBanner: No Request Generated");
    return;
  }
  // These two refusals leave the status untouched, so the next call is free to try again.
  if (!IsOnline() || !Switch(&Board::AdBanner)) return;
  Log::Info("QX >> Admob:smallBanner:LoadRequest");
  // Set before the request goes out, so a second call made before the answer stops at the gate
  // above. The loaded and failed handlers later replace it.
  smallBannerStatus = AdLoadingStatus::Loading;
  LoadAdmobBannerAd(ADMOB_ID.ADMOB_BANNER_AD_ID);
}

void Ads_Manager::LoadAdmobSmallBanner2() {
  // Works on banner 2's own flag and status, so a request for banner 1 that is still under way
  // does not hold this one back.
  if (!isAdmobInitialized || isSmallBanner2Loaded || smallBanner2Status == AdLoadingStatus::Loading ||
      adsStatus == AdType::NoAds) {
    Log::Info("QX >> Admob:smallBanner2: No Request Generated");
    return;
  }
  // Banner 2 is not requested while the adaptive switch is on, the same rule as on MAX.
  if (!IsOnline() || !Switch(&Board::AdBanner2) || Switch(&Board::AdBannerAdaptive)) return;
  Log::Info("QX >> Admob:smallBanner2:LoadRequest");
  smallBanner2Status = AdLoadingStatus::Loading;
  LoadAdmobBanner2Ad(ADMOB_ID.ADMOB_BANNER_AD_ID_2);
}

void Ads_Manager::LoadAdmobMediumBanner() {
  // The same gate as for the small banners, but a refusal here leaves no log line.
  if (!isAdmobInitialized || isMediumBannerLoaded || mediumBannerStatus == AdLoadingStatus::Loading ||
      adsStatus == AdType::NoAds)
    return;
  if (!IsOnline() || !Switch(&Board::AdMrec)) return;
  Log::Info("QX >> Admob:mediumBanner:LoadRequest");
  // Blocks a second request until the view's loaded or failed handler sets the outcome.
  mediumBannerStatus = AdLoadingStatus::Loading;
  LoadMediumBannerAd(ADMOB_ID.ADMOB_MEDIUM_BANNER_AD_ID);
}

services::AdRequest Ads_Manager::CreateAdRequest() { return services::AdRequest{}; }

// ---- AdMob views ----

void Ads_Manager::LoadAdmobBannerAd(const std::string& unit) {
  // The old view is taken down before the new one is stored. Overwriting the pointer alone would
  // drop the manager's hold on a view that was never destroyed.
  if (banner) DestroyBannerAd();
  // The last argument is "hide", hence the negation: with isShowBanner true it is false, and the
  // view is left free to appear when the ad arrives.
  CreateAdmobView(*this, SmallBanner(), unit, bannerSize, AdmobBannerPos, !isShowBanner);
}

void Ads_Manager::LoadAdmobBanner2Ad(const std::string& unit) {
  if (banner2) DestroyBanner2Ad();
  // Size and position are banner 2's own, but it is hidden or not by the same isShowBanner as
  // banner 1.
  CreateAdmobView(*this, SmallBanner2(), unit, banner2Size, AdmobBanner2Pos, !isShowBanner);
}

// The medium rectangle is visible only after a show request.
void Ads_Manager::LoadMediumBannerAd(const std::string& unit) {
  if (mediumbanner) DestroyMediumBannerAd();
  // The size is fixed by the format, so there is no configured size to read, and the constant true
  // keeps the view hidden after loading.
  CreateAdmobView(*this, MediumBanner(), unit, services::AdSize::MediumRectangle(), _AdmobMediumBannerPos, true);
}

void Ads_Manager::DestroyBannerAd() {
  // The loaded flag and status are not reset in this function. A caller that wants the load gate
  // open again resets them itself, as OnDisable does.
  ads_internal::DestroyHeld(banner, "QX >> Admob:smallBanner : Destroyed");
}

void Ads_Manager::DestroyBanner2Ad() {
  ads_internal::DestroyHeld(banner2, "QX >> Admob:smallBanner2 : Destroyed");
}

void Ads_Manager::DestroyMediumBannerAd() {
  ads_internal::DestroyHeld(mediumbanner, "QX >> Admob: Medium Banner Ad Destroyed.");
}

// ---- AdMob show and hide ----

void Ads_Manager::ShowAdmobSmallBanner() {
  // Requires the status to be exactly Ads, while the load gate refuses only NoAds. Any other
  // status therefore stops a show here although the load gate would accept it.
  if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
  if (!IsOnline() || !Switch(&Board::AdBanner)) return;
  Log::Info("QX >> Admob:smallBanner:ShowCall");
  // A view that exists is shown again whether its ad has loaded or not; only a missing one loads.
  if (banner) {
    Log::Info("QX >> Admob:smallBanner:Hide Previous");
    // Hide, show and move run in this order even if the view is already visible, so repeating the
    // request also applies a position changed since the last show.
    banner->Hide();
    Log::Info("QX >> Admob:smallBanner:WillDisplay");
    banner->Show();
    banner->SetPosition(AdmobBannerPos);
  } else {
    Log::Info("QX >> Admob:smallBanner: No Ad Loaded");
    // Nothing appears in this call. Once loaded, the banner shows by itself if isShowBanner was
    // true when the view was created; otherwise it needs another show request.
    LoadAdmobSmallBanner();
  }
}

void Ads_Manager::ShowAdmobSmallBanner(BannerPos position) {
  // The checks of the plain show are repeated here so that a refused request does not change the
  // stored position.
  if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
  if (!IsOnline() || !Switch(&Board::AdBanner)) return;
  // The result is ignored: an unknown position leaves the stored one as it was, and the banner is
  // shown there. The new value also holds for later shows without an argument.
  ToAdmobPosition(position, AdmobBannerPos);
  ShowAdmobSmallBanner();
}

void Ads_Manager::ShowAdmobSmallBanner2() {
  if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
  if (!IsOnline() || !Switch(&Board::AdBanner2) || Switch(&Board::AdBannerAdaptive)) return;
  Log::Info("QX >> Admob:smallBanner2:ShowCall");
  // As with banner 1, an existing view is reused and a missing one is requested.
  if (banner2) {
    Log::Info("QX >> Admob:smallBanner2:Hide Previous");
    banner2->Hide();
    Log::Info("QX >> Admob:smallBanner2:WillDisplay");
    banner2->Show();
    banner2->SetPosition(AdmobBanner2Pos);
  } else {
    Log::Info("QX >> Admob:smallBanner2: No Ad Loaded");
    LoadAdmobSmallBanner2();
  }
}

void Ads_Manager::ShowAdmobSmallBanner2(BannerPos position) {
  if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
  if (!IsOnline() || !Switch(&Board::AdBanner2) || Switch(&Board::AdBannerAdaptive)) return;
  // Changes only banner 2's stored position, after the checks have passed, so the two banners can
  // be placed independently.
  ToAdmobPosition(position, AdmobBanner2Pos);
  ShowAdmobSmallBanner2();
}

void Ads_Manager::ShowAdmobMediumBanner() {
  if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus != AdType::Ads) return;
  // A failure inside the network's calls must not take the caller's panel down with it.
  try {
    if (!IsOnline() || !Switch(&Board::AdMrec)) return;
    Log::Info("QX >> Admob:MediumBanner:ShowCall");
    if (mediumbanner) {
      Log::Info("QX >> Admob:MediumBanner:WillDisplay");
      // Shown and then moved, without hiding first as the small banners do. Hidden after creation,
      // the rectangle becomes visible through this call.
      mediumbanner->Show();
      mediumbanner->SetPosition(_AdmobMediumBannerPos);
    } else {
      Log::Info("QX >> Admob: MediumBanner: No Ad Loaded");
      // The view this creates starts hidden, so a further show request is needed once it exists.
      LoadAdmobMediumBanner();
    }
  } catch (const std::exception& failure) {
    // Catches what derives from std::exception, including failures while loading. The message is
    // logged and the caller goes on as if the show had been refused.
    Log::Info(std::string("Medium Banner Error: ") + failure.what());
  }
}

void Ads_Manager::HideAdmobSmallBanner() {
  // There is no online or switch check, so a banner can be taken down even after its switch has
  // gone off. The view is kept and the next show reuses it.
  if (!banner) return;
  Log::Info("QX >> Admob:smallBanner:Hide");
  banner->Hide();
}

void Ads_Manager::HideAdmobSmallBanner2() {
  if (!banner2) return;
  Log::Info("QX >> Admob:smallBanner2:Hide");
  banner2->Hide();
}

void Ads_Manager::HideAdmobMediumBanner() {
  if (!mediumbanner) return;
  Log::Info("QX >> Admob:mediumbanner:Hide");
  mediumbanner->Hide();
}

// Takes effect at the next show, which moves the view after showing it.
void Ads_Manager::SetBannerPos(BannerPos position) { ToAdmobPosition(position, AdmobBannerPos); }

void Ads_Manager::SetBanner2Pos(BannerPos position) { ToAdmobPosition(position, AdmobBanner2Pos); }

// True as soon as a view exists, even if its ad is still loading or has failed. The Ready
// functions below answer the other question, whether an ad has loaded.
bool Ads_Manager::IsBannerAdAvailable() const { return banner != nullptr; }
bool Ads_Manager::IsBanner2AdAvailable() const { return banner2 != nullptr; }
bool Ads_Manager::IsMediumBannerAdAvailable() const { return mediumbanner != nullptr; }
// Reads the shared flag, not the view, so it turns true with the loaded event and false with a
// failed load.
bool Ads_Manager::IsAdmobSmallBannerReady() { return isSmallBannerLoaded; }
bool Ads_Manager::IsAdmobSmallBanner2Ready() { return isSmallBanner2Loaded; }
bool Ads_Manager::IsMediumBannerReady() { return isMediumBannerLoaded; }

// ---- Sizes and positions ----

bool Ads_Manager::ToAdmobPosition(BannerPos position, services::AdPosition& out) {
  // Writes the output only on a match. TopLeft stores AdPosition::TopLeft and returns true; a
  // number outside the enum, such as one cast from bad settings, returns false and keeps the
  // caller's old value.
  switch (position) {
    case BannerPos::Top: out = services::AdPosition::Top; return true;
    case BannerPos::TopLeft: out = services::AdPosition::TopLeft; return true;
    case BannerPos::TopRight: out = services::AdPosition::TopRight; return true;
    case BannerPos::Bottom: out = services::AdPosition::Bottom; return true;
    case BannerPos::BottomLeft: out = services::AdPosition::BottomLeft; return true;
    case BannerPos::BottomRight: out = services::AdPosition::BottomRight; return true;
  }
  return false;
}

services::AdSize Ads_Manager::ToAdmobSize(BannerSize size) {
  switch (size) {
    case BannerSize::Small: return services::AdSize::Standard();
    case BannerSize::Smart: return services::AdSize::Smart();
    case BannerSize::LeaderBoard: return services::AdSize::Leaderboard();
    // Anchored adaptive takes a width and lets the network choose the height; here the width is
    // the full one.
    case BannerSize::Adaptive: return services::AdSize::AnchoredAdaptive(services::AdSize::kFullWidth);
  }
  // A value outside the enum falls back to the standard size, so the caller gets a usable size in
  // any case.
  return services::AdSize::Standard();
}

void Ads_Manager::ApplyConfiguredBannerLayout() {
  // Turns the configured choices into the values the AdMob code works with. The size is read when
  // a view is created, so this must run before the first load; a view that already exists keeps
  // its size.
  bannerSize = ToAdmobSize(_AdmobBannerSize);
  banner2Size = ToAdmobSize(_AdmobBanner2Size);
  // Positions are read again at each show, so a change here also reaches an existing view. An
  // unknown configured value leaves the current position in place.
  ToAdmobPosition(_AdmobBannerPos, AdmobBannerPos);
  ToAdmobPosition(_AdmobBanner2Pos, AdmobBanner2Pos);
}

// ---- Leaving ----

void Ads_Manager::OnDisable() {
  // Runs before the check for a copy because the views belong to this object, while the flags
  // reset below are shared.
  DestroyBannerAd();
  DestroyBanner2Ad();
  // A copy that removes itself holds no banners: the shared flags describe the live manager's
  // views, and resetting them would let it load a second banner over its first.
  if (IsCopy() || (instance && instance.get() != this)) return;
  // The flag and the status are reset together because the load gate tests both. If either stayed
  // at loaded or loading, no new banner would be requested after the manager is enabled again.
  isSmallBannerLoaded = false;
  isSmallBanner2Loaded = false;
  smallBannerStatus = AdLoadingStatus::NotLoaded;
  smallBanner2Status = AdLoadingStatus::NotLoaded;
}
