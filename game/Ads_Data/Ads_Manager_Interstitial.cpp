// Interstitials (MAX first, AdMob first) and the rewarded interstitial.

#include "game/Ads_Data/Ads_Manager.h"

#include "game/Ads_Data/AdsInternal.h"
#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "services/Services.h"

using ads_internal::Forward;
using platform::Log;

// ---- AppLovin MAX ----

void Ads_Manager::InitializeInterstitialAds() {
  services::Max* max = MaxSdk();
  // A missing SDK leaves interstitialSetUp_ false, so a later call can still finish the setup.
  // Once it is set, further calls stop here; subscribing twice would run each handler twice per
  // event.
  if (!max || interstitialSetUp_) return;
  interstitialSetUp_ = true;
  Log::Info("Initial Inters AppLovin");
  auto& events = max->Interstitial;
  Forward(*this, events.Loaded, &Ads_Manager::OnInterstitialLoadedEvent);
  Forward(*this, events.LoadFailed, &Ads_Manager::OnInterstitialFailedEvent);
  Forward(*this, events.DisplayFailed, &Ads_Manager::InterstitialFailedToDisplayEvent);
  Forward(*this, events.Hidden, &Ads_Manager::OnInterstitialDismissedEvent);
  Forward(*this, events.RevenuePaid, &Ads_Manager::OnAdRevenuePaidEvent);
  Forward(*this, events.Clicked, &Ads_Manager::OnInterstitialAdClickedEvent);
  // The first load comes after the subscriptions, so its success or failure already has a handler.
  LoadMaxInterstitial();
}

void Ads_Manager::LoadMaxInterstitial() {
  services::Max* max = MaxSdk();
  // With the AdInter switch off or no connection the request is dropped, and no retry is scheduled
  // from here. The next show attempt or dismissal calls this again.
  if (!max || !Switch(&RemoteConfigurationSetting::AdInter) || !IsOnline()) return;
  Log::Info("Load Inters AppLovin");
  max->LoadInterstitial(MAX_ID.LovinInterstitial);
}

void Ads_Manager::OnInterstitialLoadedEvent(const std::string&, const services::MaxAdInfo&) {
  Log::Info("Interstitial loaded");
  // A successful load ends the run of failures, so the next failure starts counting from zero.
  interstitialRetryAttempt = 0;
}

void Ads_Manager::OnInterstitialFailedEvent(const std::string&, const services::MaxErrorInfo& error) {
  Log::Info("Interstitial failed to load with error code: " + std::string(services::MaxErrorCodeName(error.code)));
  // The load method is passed as text, so renaming LoadMaxInterstitial means changing this string
  // too.
  ads_internal::ScheduleRetry(*this, interstitialRetryAttempt, "LoadMaxInterstitial");
}

void Ads_Manager::InterstitialFailedToDisplayEvent(const std::string&, const services::MaxErrorInfo& error,
                                                   const services::MaxAdInfo&) {
  Log::Info("Interstitial failed to display with error code: " + std::string(services::MaxErrorCodeName(error.code)));
  // Plain and rewarded interstitials share one ad unit. If the flag stayed set after a failed
  // display, the next plain interstitial would pay the reward when it closed.
  interReward = false;
  LoadMaxInterstitial();
}

void Ads_Manager::OnInterstitialAdClickedEvent(const std::string&, const services::MaxAdInfo&) {
  Log::Info("Interstitial Ad is Clicked");
  OppenApp_Not_Shown = true;
}

void Ads_Manager::OnInterstitialDismissedEvent(const std::string&, const services::MaxAdInfo&) {
  // A rewarded interstitial pays on closing, not through a reward event. The flag is cleared
  // before the callback runs, so a callback that shows another rewarded interstitial can set it
  // again without losing it.
  if (interReward) {
    Log::Info("Give Reward On Inter Dismissed");
    interReward = false;
    NotifyReward.Invoke();
  }
  Log::Info("Interstitial dismissed");
  world().SetTimeScale(1);
  // The shown ad is used up, so the next one is requested at once to be ready for a later show
  // call.
  LoadMaxInterstitial();
  OppenApp_Not_Shown = true;
  ShowAoopenInterClose();
}

void Ads_Manager::ShowMaxInterstitial() {
  SetUpMaxFormatsIfDue();
  services::Max* max = MaxSdk();
  if (!IsOnline() || !Switch(&RemoteConfigurationSetting::AdInter) || !max) return;
  Log::Info("Inters AppLovin Show Call");
  if (max->IsInterstitialReady(MAX_ID.LovinInterstitial)) {
    OppenApp_Not_Shown = true;
    Log::Info("Inters AppLovin Will Display");
    max->ShowInterstitial(MAX_ID.LovinInterstitial);
    return;
  }
  Log::Info("Inters AppLovin Not Loaded");
  // The load finishes later and serves a later call; this call can only be filled by the other
  // network.
  LoadMaxInterstitial();
  // ShowAdmobInterstitial names this method as its own fallback, so with both networks empty and
  // both switches on they could call each other. Both directions therefore pass the same
  // inFallback_ marker.
  ads_internal::HopToOtherNetwork(Switch(&RemoteConfigurationSetting::InterMaxMissAdmob), inFallback_,
                                  [this] { ShowAdmobInterstitial(); });
}

void Ads_Manager::ShowInterstitial(RewardUserDelegate reward) {
  SetUpMaxFormatsIfDue();
  services::Max* max = MaxSdk();
  // Returning here drops the reward without calling it. The AdInter switch is not read on this
  // path, only inside LoadMaxInterstitial.
  if (!IsOnline() || !max) return;
  Log::Info("Rewarded Inters AppLovin Show Call");
  if (max->IsInterstitialReady(MAX_ID.LovinInterstitial)) {
    Log::Info("Rewarded Inters AppLovin Will Display");
    // Both the flag and the callback must be in place before the show call, because
    // OnInterstitialDismissedEvent reads them when the ad closes.
    interReward = true;
    NotifyReward = std::move(reward);
    max->ShowInterstitial(MAX_ID.LovinInterstitial);
    return;
  }
  Log::Info("Rewarded Inters AppLovin Not Loaded");
  // There is no hop to AdMob here, unlike ShowMaxInterstitial: the reward is discarded and the
  // caller has to ask again once an ad has loaded.
  LoadMaxInterstitial();
}

// ---- AdMob ----

void Ads_Manager::ShowAdmobInterstitial() {
  SetUpMaxFormatsIfDue();
  if (!isAdmobInitialized || adsStatus == AdType::NoAds || !Switch(&RemoteConfigurationSetting::AdmobIntertital)) return;
  if (!IsOnline()) {
    Log::Info("QX >> Admob:iad:ShowCall:Offline");
    return;
  }
  Log::Info("QX >> Admob:iad:ShowCall");
  if (IsInterstitialAdAvailable()) {
    OppenApp_Not_Shown = true;
    Log::Info("QX >> Admob:iad:WillDisplay");
    interstitialAd->Show();
    return;
  }
  Log::Info("QX >> Admob:Interstitial Ad No Inventory.");
  // This only prepares an ad for a later call. The hop below follows immediately and does not wait
  // for the answer.
  LoadAdmobInterstitial();
  ads_internal::HopToOtherNetwork(Switch(&RemoteConfigurationSetting::InterAdmobMissMax), inFallback_,
                                  [this] { ShowMaxInterstitial(); });
}

// Holding an ad is not enough, since the pointer stays set after the ad has been shown until the
// next load replaces it.
bool Ads_Manager::IsInterstitialAdAvailable() const { return interstitialAd && interstitialAd->CanShow(); }

void Ads_Manager::LoadAdmobInterstitial() {
  if (!isAdmobInitialized) return;
  if (IsInterstitialAdAvailable()) return;
  // Allows one request at a time; a second call while the first is pending does nothing.
  if (iAdStatus == AdLoadingStatus::Loading) return;
  if (adsStatus == AdType::NoAds) return;
  if (!IsOnline()) return;
  Log::Info("QX >> Admob: inter ad :LoadRequest");
  // Set before the request goes out, so that whatever the load callback writes is the final state.
  iAdStatus = AdLoadingStatus::Loading;
  LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void Ads_Manager::DestroyInterstitialAd() {
  ads_internal::DestroyHeld(interstitialAd, "QX >> Admob:Interstitial Ad Destroyed.");
}

void Ads_Manager::LoadInterAd(const std::string& unit) {
  // The held ad can no longer be shown when LoadAdmobInterstitial gets here, so it is released
  // before its replacement is requested.
  if (interstitialAd) DestroyInterstitialAd();
  services::AdMob* admob = AdmobSdk();
  if (!admob) return;
  const services::AdRequest request = CreateAdRequest();
  admob->LoadInterstitialAd(
      unit, request,
      Guarded([this](const std::shared_ptr<services::InterstitialAd>& ad, const services::AdError* error) {
        // An error and an answer without an ad both end in NoInventory. That state does not block
        // LoadAdmobInterstitial, so the next call may request again; no timed retry is started
        // here.
        if (error) {
          iAdStatus = AdLoadingStatus::NoInventory;
          Log::Info("QX >> Admob:Interstitial Ad failed to load with error: " + error->message);
          return;
        }
        if (!ad) {
          iAdStatus = AdLoadingStatus::NoInventory;
          Log::Info("QX >> Admob:Interstitial Ad failed to load.");
          return;
        }
        iAdStatus = AdLoadingStatus::Loaded;
        Log::Info("QX >> Admob:Interstitial Ad loaded.");
        interstitialAd = ad;
        // These handlers belong to this one ad object, so each newly loaded ad has to be given its
        // own set.
        ad->FullScreenContentOpened += Guarded([] {
          Log::Info("QX >> Admob:Interstitial Ad open.");
          iAdStatus = AdLoadingStatus::NotLoaded;
        });
        ad->ImpressionRecorded += Guarded([] { Log::Info("QX >> Admob:Interstitial Ad recorded an impression."); });
        ad->Clicked += Guarded([] {
          Log::Info("QX >> Admob:Interstitial Ad recorded a click.");
          OppenApp_Not_Shown = true;
        });
        ad->FullScreenContentFailed += Guarded([](const services::AdError& e) {
          Log::Info("QX >> Admob:Interstitial Ad failed to show with error: " + e.message);
        });
        ad->FullScreenContentClosed += Guarded([this] {
          iAdStatus = AdLoadingStatus::NotLoaded;
          // Closing the ad is the moment to fetch its successor, so that a later show call can
          // find one in hand.
          LoadAdmobInterstitial();
          Log::Info("QX >> Admob: Interstitial Ad closed.");
          OppenApp_Not_Shown = true;
          ShowAppOpenInterAdmobClose();
        });
        ad->Paid += Guarded([](const services::AdValue& value) {
          ads_internal::LogPaidEvent("Interstitial ad received a paid event.", value);
        });
      }));
}
