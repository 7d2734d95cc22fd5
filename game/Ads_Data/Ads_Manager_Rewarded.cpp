// Rewarded videos (AppLovin MAX first, the AdMob fallback).

#include "game/Ads_Data/Ads_Manager.h"

#include "game/Ads_Data/AdsInternal.h"
#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "services/Services.h"

using ads_internal::Forward;
using platform::Log;

// ---- AppLovin MAX ----

void Ads_Manager::InitializeRewardedAds() {
  services::Max* max = MaxSdk();
  // The flag is set only once the SDK exists, so an early call does not use up the setup. After
  // that, repeated calls must not subscribe again, or one watched ad would pay its reward twice.
  if (!max || rewardedSetUp_) return;
  rewardedSetUp_ = true;
  Log::Info("Initial Reward AppLovin");
  auto& events = max->Rewarded;
  Forward(*this, events.Loaded, &Ads_Manager::OnRewardedAdLoadedEvent);
  Forward(*this, events.LoadFailed, &Ads_Manager::OnRewardedAdFailedEvent);
  Forward(*this, events.DisplayFailed, &Ads_Manager::OnRewardedAdFailedToDisplayEvent);
  Forward(*this, events.Clicked, &Ads_Manager::OnRewardedAdClickedEvent);
  Forward(*this, events.Hidden, &Ads_Manager::OnRewardedAdDismissedEvent);
  Forward(*this, events.ReceivedReward, &Ads_Manager::OnRewardedAdReceivedRewardEvent);
  Forward(*this, events.RevenuePaid, &Ads_Manager::OnAdRevenuePaidEvent);
  LoadRewardedVideo();
}

void Ads_Manager::LoadRewardedVideo() {
  services::Max* max = MaxSdk();
  // Unlike the interstitial load, this one reads no remote switch; only the SDK and the connection
  // matter.
  if (!max || !IsOnline()) return;
  Log::Info("Load Reward AppLovin");
  max->LoadRewardedAd(MAX_ID.LovinRewarded);
}

void Ads_Manager::OnRewardedAdLoadedEvent(const std::string&, const services::MaxAdInfo&) {
  Log::Info("Rewarded ad loaded");
  // Clears the failure count, so a later failed load is not counted as part of an old series.
  rewardedRetryAttempt = 0;
}

void Ads_Manager::OnRewardedAdFailedEvent(const std::string&, const services::MaxErrorInfo& error) {
  Log::Info("Rewarded ad failed to load with error code: " + std::string(services::MaxErrorCodeName(error.code)));
  // The retry finds its method through this text, which has to follow any rename of
  // LoadRewardedVideo.
  ads_internal::ScheduleRetry(*this, rewardedRetryAttempt, "LoadRewardedVideo");
}

void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string&, const services::MaxErrorInfo& error,
                                                   const services::MaxAdInfo&) {
  Log::Info("Rewarded ad failed to display with error code: " + std::string(services::MaxErrorCodeName(error.code)));
  LoadRewardedVideo();
}

void Ads_Manager::OnRewardedAdClickedEvent(const std::string&, const services::MaxAdInfo&) {
  Log::Info("Rewarded ad clicked");
  OppenApp_Not_Shown = true;
}

void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string&, const services::MaxReward&,
                                                  const services::MaxAdInfo&) {
  Log::Info("Rewarded ad received reward");
  // The time scale is restored before the callback, so reward code runs at normal speed and any
  // scale it sets itself is kept.
  world().SetTimeScale(1);
  // Payment hangs on this event alone. An ad that is dismissed without it pays nothing, because
  // the dismissal handler never touches NotifyReward.
  NotifyReward.Invoke();
}

void Ads_Manager::OnRewardedAdDismissedEvent(const std::string&, const services::MaxAdInfo&) {
  Log::Info("Rewarded ad dismissed");
  OppenApp_Not_Shown = true;
  LoadRewardedVideo();
  ShowAoopenInterClose();
}

void Ads_Manager::ShowRewardedVideo(RewardUserDelegate reward) {
  SetUpMaxFormatsIfDue();
  if (!IsOnline()) {
    // Offline, the request ends here: the reward is dropped and neither network is tried.
    EnableNoAdLoaded();
    return;
  }
  Log::Info("Reward AppLovin Show Call");
  services::Max* max = MaxSdk();
  // A missing SDK is treated like an ad that is not ready, so the call can still go on to AdMob.
  // ShowMaxInterstitial instead returns when the SDK is missing.
  if (max && max->IsRewardedAdReady(MAX_ID.LovinRewarded)) {
    OppenApp_Not_Shown = true;
    Log::Info("Reward AppLovin Will Display");
    // The callback is moved only in this branch, which returns. On the path below, reward is still
    // intact and can be handed to AdMob.
    NotifyReward = std::move(reward);
    max->ShowRewardedAd(MAX_ID.LovinRewarded);
    return;
  }
  Log::Info("Reward AppLovin Not Loaded");
  EnableNoAdLoaded();
  LoadRewardedVideo();
  // The lambda holds reward by reference and moves from it, so it is valid only while this method
  // is still running.
  ads_internal::HopToOtherNetwork(Switch(&RemoteConfigurationSetting::RewardedMaxMissAdmob), inFallback_,
                                  [&] { ShowAdmobRewardedVideo(std::move(reward)); });
}

// ---- AdMob ----

void Ads_Manager::ShowAdmobRewardedVideo(RewardUserDelegate reward) {
  if (!isAdmobInitialized || adsStatus == AdType::NoAds) return;
  if (!IsOnline()) {
    EnableNoAdLoaded();
    return;
  }
  Log::Info("QX >> Admob:rad:ShowCall");
  // Copied rather than moved, because the fallback at the end still needs reward. It is stored
  // before the availability check, so it replaces any earlier callback even when no ad is shown.
  NotifyReward = reward;
  if (IsRewardedAdAvailable()) {
    Log::Info("QX >> Admob: Rewarded Ad WillDisplay.");
    OppenApp_Not_Shown = true;
    // The callback is looked up in NotifyReward when the reward is earned, not captured here, so
    // it has to be stored before Show.
    rewardedAd->Show(Guarded([](const services::Reward&) {
      Log::Info("QX >> give reward to user after watching Rewarded Ad");
      NotifyReward.Invoke();
    }));
    return;
  }
  Log::Info("QX >> Admob: Rewarded Ad No Inventory.");
  EnableNoAdLoaded();
  LoadAdmobRewardedVideo();
  // ShowRewardedVideo can hop back to this method, so both pass the same inFallback_. As there,
  // reward is captured by reference and must be used before this method returns.
  ads_internal::HopToOtherNetwork(Switch(&RemoteConfigurationSetting::RewardedAdmobMissMax), inFallback_,
                                  [&] { ShowRewardedVideo(std::move(reward)); });
}

bool Ads_Manager::IsRewardedAdAvailable() const { return rewardedAd && rewardedAd->CanShow(); }

void Ads_Manager::LoadAdmobRewardedVideo() {
  if (!isAdmobInitialized) return;
  // An ad that can still be shown is kept. Going on would reach LoadRewardedAd, which destroys the
  // held ad first.
  if (IsRewardedAdAvailable()) return;
  if (rAdStatus == AdLoadingStatus::Loading) return;
  if (adsStatus == AdType::NoAds) return;
  if (!IsOnline()) return;
  Log::Info("QX >> Admob:rad:LoadRequest");
  LoadRewardedAd(ADMOB_ID.ADMOB_REWARDED_AD_ID);
  rAdStatus = AdLoadingStatus::Loading;
}

void Ads_Manager::DestroyRewardedlAd() {
  ads_internal::DestroyHeld(rewardedAd, "QX >> Admob: Rewarded Ad Destroyed.");
}

void Ads_Manager::LoadRewardedAd(const std::string& unit) {
  // Releases the spent ad before asking for a new one, so that at most one is held.
  if (rewardedAd) DestroyRewardedlAd();
  services::AdMob* admob = AdmobSdk();
  if (!admob) return;
  const services::AdRequest request = CreateAdRequest();
  admob->LoadRewardedAd(
      unit, request, Guarded([this](const std::shared_ptr<services::RewardedAd>& ad, const services::AdError* error) {
        // The error pointer is read only inside this branch; on success it is null. NoInventory
        // leaves the way open for the next load call.
        if (error) {
          rAdStatus = AdLoadingStatus::NoInventory;
          Log::Info("QX >> Admob: Rewarded Ad failed to load with error: " + error->message);
          return;
        }
        // An answer may carry neither an error nor an ad, so the pointer is checked before
        // handlers are attached to it.
        if (!ad) {
          rAdStatus = AdLoadingStatus::NoInventory;
          Log::Info("QX >> Admob: Rewarded Ad failed to load.");
          return;
        }
        Log::Info("QX >> Admob: Rewarded Ad loaded.");
        rewardedAd = ad;
        rAdStatus = AdLoadingStatus::Loaded;
        ad->FullScreenContentOpened += Guarded([] {
          Log::Info("QX >> Admob: Rewarded Ad opening.");
          rAdStatus = AdLoadingStatus::NotLoaded;
        });
        // Writes the same state as the opening handler, so the order in which the two events
        // arrive does not matter.
        ad->ImpressionRecorded += Guarded([] {
          Log::Info("QX >> Admob: Rewarded Ad recorded an impression.");
          rAdStatus = AdLoadingStatus::NotLoaded;
        });
        ad->Clicked += Guarded([] {
          Log::Info("QX >> Admob: Rewarded Ad recorded a click.");
          OppenApp_Not_Shown = true;
        });
        ad->FullScreenContentFailed += Guarded([](const services::AdError& e) {
          Log::Info("QX >> Admob: Rewarded Ad failed to show with error: " + e.message);
        });
        // No reward is given here; that happened, if at all, in the callback passed to Show.
        // Closing only requests the next ad and runs the app-open step.
        ad->FullScreenContentClosed += Guarded([this] {
          rAdStatus = AdLoadingStatus::NotLoaded;
          OppenApp_Not_Shown = true;
          Log::Info("QX >> Admob: Rewarded Ad closed.");
          LoadAdmobRewardedVideo();
          ShowAppOpenInterAdmobClose();
        });
        ad->Paid += Guarded([](const services::AdValue& value) {
          ads_internal::LogPaidEvent("Rewarded ad received a paid event.", value);
        });
      }));
}
