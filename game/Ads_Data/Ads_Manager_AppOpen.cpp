// App-open ads: the AppLovin MAX unit, the two AdMob units, the first open of a run, the show after
// a closed full-screen ad and the rule for returning to the game.

#include "game/Ads_Data/Ads_Manager.h"

#include "game/Ads_Data/AdsInternal.h"
#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "platform/audio/Audio.h"
#include "services/Services.h"

using ads_internal::Forward;
using platform::Log;

namespace {

using Board = RemoteConfigurationSetting;

// What tells the two AdMob app-open units apart: their members, switches and log texts.
struct AdmobAppOpenUnit {
  // These are pointers to members, so the shared load code below reaches either unit's state
  // through whichever manager it is handed.
  std::shared_ptr<services::AppOpenAd> Ads_Manager::*ad;
  AdDateTime Ads_Manager::*expireTime;
  const AdTimeSpan Ads_Manager::*timeout;
  // This is a plain pointer because the two flags are static: they belong to the run, not to one
  // manager object.
  bool* firstLoadPending;
  const char* firstLoadLog;
  bool Board::*firstSwitch;
  void (Ads_Manager::*load)();
  void (Ads_Manager::*show)();
  const char* failedWithError;
  const char* failedEmpty;
  const char* loaded;
  const char* opened;
  const char* closed;
  const char* impression;
  const char* click;
  const char* failedToShow;
  const char* paid;
};

// The initialisers go by position and must follow the field order above; the texts all have one
// type, so a swapped pair would still compile. The flag is the same firstOpen that the MAX loaded
// handler clears, so whichever of the two loads first uses it up.
const AdmobAppOpenUnit& Unit1() {
  static const AdmobAppOpenUnit unit{&Ads_Manager::appOpenAd,
                                     &Ads_Manager::appOpenExpireTime,
                                     &Ads_Manager::APPOPEN_TIMEOUT,
                                     &Ads_Manager::firstOpen,
                                     "FirstOpen AppOpen Ad",
                                     &Board::FirstAppOpen,
                                     &Ads_Manager::LoadAdmobAppOpenAd,
                                     &Ads_Manager::ShowAdmobAppOpenAd,
                                     "QX >> Admob: AppOpen Ad : failed to load with error: ",
                                     "QX >> Admob: AppOpen Ad : failed to load : ",
                                     "QX >> Admob: AppOpen Ad : loaded. Please background the app and return.",
                                     "QX >> Admob: AppOpen Ad : opened : ",
                                     "QX >> Admob: AppOpen Ad : closed : ",
                                     "QX >> Admob: App open ad recorded an impression : ",
                                     "QX >> Admob: App open ad recorded a click : ",
                                     "QX >> Admob: App open ad failed to show with error: ",
                                     "App open ad received a paid event."};
  return unit;
}

// Unit 2 has a flag of its own, so its first load can still lead to a show after unit 1 has spent
// firstOpen.
const AdmobAppOpenUnit& Unit2() {
  static const AdmobAppOpenUnit unit{&Ads_Manager::appOpenAd2,
                                     &Ads_Manager::appOpenExpireTime2,
                                     &Ads_Manager::APPOPEN_TIMEOUT2,
                                     &Ads_Manager::firstOpen2,
                                     "FirstOpen AppOpen Ad2",
                                     &Board::FirstAppOpen2,
                                     &Ads_Manager::LoadAdmobAppOpenAd2,
                                     &Ads_Manager::ShowAdmobAppOpenAd2,
                                     "QX >> Admob: AppOpen Ad2 : failed to load with error: ",
                                     "QX >> Admob: AppOpen Ad2 : failed to load : ",
                                     "QX >> Admob: AppOpen Ad2 : loaded. Please background the app and return.",
                                     "QX >> Admob: AppOpen Ad2 : opened : ",
                                     "QX >> Admob: AppOpen Ad2 : closed : ",
                                     "QX >> Admob: App open ad2 recorded an impression : ",
                                     "QX >> Admob: App open ad2 recorded a click : ",
                                     "QX >> Admob: App open ad2 failed to show with error: ",
                                     "App open ad2 received a paid event."};
  return unit;
}

}  // namespace

// ---- AppLovin MAX ----

void Ads_Manager::InitializeAppOppen() {
  Log::Info("Initial AppOpen AppLovin");
  auto* max = MaxSdk();
  if (!max) return;
  // No load-failure handler: a failed load waits for the next show request or hidden event.
  Forward(*this, max->AppOpen.Hidden, &Ads_Manager::OnAppOpenDismissedEvent);
  Forward(*this, max->AppOpen.Clicked, &Ads_Manager::OnAppOpenClickedEvent);
  Forward(*this, max->AppOpen.RevenuePaid, &Ads_Manager::OnAdRevenuePaidEvent);
  Forward(*this, max->AppOpen.Loaded, &Ads_Manager::OnAppOpenLoadedEvent);
  // The load comes last so that the loaded handler is in place before the first ad can arrive;
  // otherwise the first-open show could be missed.
  LoadAppOpen();
}

void Ads_Manager::LoadAppOpen() {
  // With the switch off or no connection this ends quietly and schedules no retry; a later show
  // request or hidden event tries again.
  if (!Switch(&Board::AdAppopen) || !IsOnline()) return;
  auto* max = MaxSdk();
  if (!max) return;
  Log::Info("Load AppOpen AppLovin");
  max->LoadAppOpenAd(MAX_ID.LovinAppOpen);
}

void Ads_Manager::ShowAppOpen() {
  if (!IsOnline() || !Switch(&Board::AdAppopen)) return;
  auto* max = MaxSdk();
  if (!max) return;
  Log::Info("AppOpen AppLovin Show Call");
  // An ad that is not ready is only loaded here, not shown once it arrives: the request is spent,
  // and the ad waits for the next one. Only the run's first load leads straight to a show.
  if (max->IsAppOpenAdReady(MAX_ID.LovinAppOpen)) {
    Log::Info("Ready To Show AppOpen AppLovin");
    max->ShowAppOpenAd(MAX_ID.LovinAppOpen);
  } else {
    LoadAppOpen();
  }
}

void Ads_Manager::OnAppOpenLoadedEvent(const std::string&, const services::MaxAdInfo&) {
  if (!firstOpen) return;
  // The flag is cleared before the switch is tested, so a first load that may not show still
  // counts as the first, and ResumeAppOpenRule may show ads from then on.
  firstOpen = false;
  Log::Info("FirstOpen AppOpen Ad");
  // The run's opening moment is long gone when the formats were set up late, in the middle of play.
  if (Switch(&Board::FirstAppOpen) && !maxSetUpLate_) ShowAppOpen();
}

// An ad is used up by its showing, so the next one is requested as soon as this one goes.
void Ads_Manager::OnAppOpenDismissedEvent(const std::string&, const services::MaxAdInfo&) { LoadAppOpen(); }

void Ads_Manager::OnAppOpenClickedEvent(const std::string&, const services::MaxAdInfo&) {
  Log::Info("AppOpen AD is Clicked");
}

// ---- AdMob, units 1 and 2 ----

void Ads_Manager::LoadAdmobAppOpenAd() {
  // The availability test protects a good ad: LoadAdmobAppOpenUnit drops the held ad before it
  // asks for another. An expired or used ad fails that test and so gets replaced.
  if (!isAdmobInitialized || IsAppOpenAdAvailable() || adsStatus != AdType::Ads || !IsOnline() ||
      !Switch(&Board::AdAppopen))
    return;
  Log::Info("QX >> Admob: AppOpen Ad : LoadRequest");
  LoadAdmobOpenAd(ADMOB_ID.ADMOB_AppOpen_AD_ID);
}

void Ads_Manager::LoadAdmobAppOpenAd2() {
  // Unit 2 tests its own ad and its own switch, so either unit can be turned off without stopping
  // the other.
  if (!isAdmobInitialized || IsAppOpenAdAvailable2() || adsStatus != AdType::Ads || !IsOnline() ||
      !Switch(&Board::AdAppopen2))
    return;
  Log::Info("QX >> Admob: AppOpen Ad2 : LoadRequest");
  LoadAdmobOpenAd2(ADMOB_ID.ADMOB_AppOpen_AD_ID_2);
}

namespace {

// Takes the answer to a load request: stores the ad with its expiry, hooks up its events and, for
// the unit's first success, tries to show it.
void OnAdmobAppOpenLoaded(Ads_Manager& ads, const AdmobAppOpenUnit& unit,
                          const std::shared_ptr<services::AppOpenAd>& loaded, const services::AdError* error) {
  // Both failure exits leave the first-load flag pending, so a later successful load still counts
  // as the unit's first.
  if (error) {
    Log::Info(unit.failedWithError + error->message);
    return;
  }
  if (!loaded) {
    Log::Info(unit.failedEmpty);
    return;
  }
  Log::Info(unit.loaded);
  // The ad and its expiry must be stored before the first-load step below, because the show method
  // reads both from the manager.
  ads.*unit.ad = loaded;
  // Loaded at 1000 s with a timeout of 600 s, the ad can show while the clock reads less than 1600
  // s. The availability tests must read the same local clock.
  ads.*unit.expireTime = ads.world().clock().LocalSeconds() + ads.*unit.timeout;

  // The handlers run long after this call, so they keep the address of the unit, which is a
  // function-local static and lasts until the program ends.
  const AdmobAppOpenUnit* u = &unit;
  loaded->FullScreenContentOpened += ads.Guarded([u] { Log::Info(u->opened); });
  // The reload goes through the unit's guarded load method, so the switch, connection and status
  // are tested again at the time of closing.
  loaded->FullScreenContentClosed += ads.Guarded([&ads, u] {
    Log::Info(u->closed);
    (ads.*u->load)();
  });
  loaded->ImpressionRecorded += ads.Guarded([u] { Log::Info(u->impression); });
  loaded->Clicked += ads.Guarded([u] { Log::Info(u->click); });
  // A failed show is only logged. The next show request tests the held ad again and either shows
  // it or loads a new one.
  loaded->FullScreenContentFailed +=
      ads.Guarded([u](const services::AdError& failure) { Log::Info(u->failedToShow + failure.message); });
  loaded->Paid += ads.Guarded([u](const services::AdValue& value) { ads_internal::LogPaidEvent(u->paid, value); });

  // Clearing the flag before the show limits this to once a run: if the show falls back to a load,
  // that load does not show by itself. A switch that is off uses up the chance too.
  if (*unit.firstLoadPending) {
    *unit.firstLoadPending = false;
    Log::Info(unit.firstLoadLog);
    if (ads.Switch(unit.firstSwitch)) (ads.*unit.show)();
  }
}

void LoadAdmobAppOpenUnit(Ads_Manager& ads, const AdmobAppOpenUnit& unit, const std::string& unitId) {
  // The held ad (expired or not) goes before a new one is asked for.
  ads_internal::DestroyHeld(ads.*unit.ad);
  auto* admob = ads.AdmobSdk();
  if (!admob) return;
  const AdmobAppOpenUnit* u = &unit;
  // The request returns without an ad; the result comes through the callback, with either an error
  // or the loaded ad.
  admob->LoadAppOpenAd(unitId, Ads_Manager::CreateAdRequest(),
                       ads.Guarded([&ads, u](const std::shared_ptr<services::AppOpenAd>& loaded,
                                             const services::AdError* error) {
                         OnAdmobAppOpenLoaded(ads, *u, loaded, error);
                       }));
}

}  // namespace

void Ads_Manager::LoadAdmobOpenAd(const std::string& unit) { LoadAdmobAppOpenUnit(*this, Unit1(), unit); }

void Ads_Manager::LoadAdmobOpenAd2(const std::string& unit) { LoadAdmobAppOpenUnit(*this, Unit2(), unit); }

// The expiry is exclusive: at the very second it is reached, the ad no longer counts as available
// and the next load replaces it.
bool Ads_Manager::IsAppOpenAdAvailable() const {
  return appOpenAd && appOpenAd->CanShow() && world().clock().LocalSeconds() < appOpenExpireTime;
}

bool Ads_Manager::IsAppOpenAdAvailable2() const {
  return appOpenAd2 && appOpenAd2->CanShow() && world().clock().LocalSeconds() < appOpenExpireTime2;
}

void Ads_Manager::ShowAdmobAppOpenAd() {
  if (!isAdmobInitialized || adsStatus != AdType::Ads || !IsOnline() || !Switch(&Board::AdAppopen)) return;
  Log::Info("QX >> Admob: AppOpen Ad:ShowCall");
  // Without an available ad this request shows nothing and only starts a load. The ad that arrives
  // waits for a later request, unless it is the unit's first.
  if (IsAppOpenAdAvailable()) {
    Log::Info("QX >> Admob: AppOpen Ad:WillDisplay");
    appOpenAd->Show();
  } else {
    Log::Info("QX >> Admob: AppOpen Ad: No Ad Loaded");
    LoadAdmobAppOpenAd();
  }
}

// Works as the unit 1 method does, on unit 2's ad and under AdAppopen2.
void Ads_Manager::ShowAdmobAppOpenAd2() {
  if (!isAdmobInitialized || adsStatus != AdType::Ads || !IsOnline() || !Switch(&Board::AdAppopen2)) return;
  Log::Info("QX >> Admob: AppOpen Ad2:ShowCall");
  if (IsAppOpenAdAvailable2()) {
    Log::Info("QX >> Admob: AppOpen Ad2:WillDisplay");
    appOpenAd2->Show();
  } else {
    Log::Info("QX >> Admob: AppOpen Ad2: No Ad Loaded");
    LoadAdmobAppOpenAd2();
  }
}

void Ads_Manager::DestroyAppOpenAd() {
  ads_internal::DestroyHeld(appOpenAd);
}

void Ads_Manager::DestroyAppOpenAd2() {
  ads_internal::DestroyHeld(appOpenAd2);
}

// ---- When app-open ads show ----

void Ads_Manager::ShowInGameAppOpen() {
  // One network serves the request, never both. On the AdMob side unit 2 is asked right after unit
  // 1, whether or not unit 1 had an ad, and it needs InGameAppOpen2 here as well as AdAppopen2 in
  // its own method.
  if (isAdmobAppOpen) {
    ShowAdmobAppOpenAd();
    if (Switch(&Board::InGameAppOpen2)) ShowAdmobAppOpenAd2();
  } else {
    ShowAppOpen();
  }
}

// Neither close rule looks at the first open, the suppression or the spacing: the player has
// just come back from an ad of ours.
void Ads_Manager::ShowAoopenInterClose() {
  if (Switch(&Board::InGameAppOpen) && Switch(&Board::InterMaxCloseAppOpen)) ShowInGameAppOpen();
}

// The switch goes by the network of the ad that closed; which network supplies the app-open ad is
// still decided by isAdmobAppOpen.
void Ads_Manager::ShowAppOpenInterAdmobClose() {
  if (Switch(&Board::InGameAppOpen) && Switch(&Board::InterAdmobCloseAppOpen)) ShowInGameAppOpen();
}

// A true answer also restarts the span, so ask once per decision. With the mark at 100 s, a call
// at 110 s is false, since exactly 10 is not enough; at 111 s it is true and the mark moves to
// 111, so a second call at once is false.
bool Ads_Manager::isDealayCompleteForAppOpenAds() {
  if (world().clock().UtcSeconds() - TimeForAppOpenAds > 10.0) {
    setTime1ForAds();
    return true;
  }
  return false;
}

// The mark must come from the UTC clock, since the test above subtracts it from UTC seconds.
void Ads_Manager::setTime1ForAds() { TimeForAppOpenAds = world().clock().UtcSeconds(); }

void Ads_Manager::ResumeAppOpenRule(bool focused) {
  if (!focused) return;
  // Sound resumes before the tests below, so it comes back whether or not an ad shows.
  platform::Audio::Of(world()).SetPaused(false);
  // Nothing shows on return until the run's first app-open ad has loaded.
  if (firstOpen) return;
  // The return from one of our own full-screen ads is skipped once, and keeps the spacing span.
  if (OppenApp_Not_Shown) {
    OppenApp_Not_Shown = false;
    return;
  }
  // This restarts the span even when the switch below then stops the ad. A return that comes too
  // early leaves the mark alone, so quick returns do not push the next ad further away.
  if (!isDealayCompleteForAppOpenAds()) return;
  if (!Switch(&Board::InGameAppOpen)) return;
  ShowInGameAppOpen();
}
