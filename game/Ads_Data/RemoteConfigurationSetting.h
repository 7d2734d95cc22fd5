#pragma once
// Complete: the other ad files build against this.

// The remote switch board: fetched once when it starts; its 43 public fields are named
// after the remote keys. Until the fetch completes it holds its defaults (every switch false, both
// intervals 60 s, both links empty); after it, a key missing from the configuration reads false, 0
// or the empty text. It then hands the five network-choice switches to the linked ad manager and
// asks it to start the networks (InitializeMaxlovin).

#include "platform/core/World.h"
#include "services/remoteconfig/RemoteConfig.h"

#include <string>

class Ads_Manager;

class RemoteConfigurationSetting : public platform::Component {
 public:
  // The board that started most recently.
  static inline platform::Ref<RemoteConfigurationSetting> instance;

  // Passed to the fetch; both empty.
  struct UserAttributes {};
  struct AppAttributes {};

  static void Register(platform::TypeBuilder<RemoteConfigurationSetting>& t);

  // The linked ad manager (configured on the scene object).
  platform::Ref<Ads_Manager> adsManager;

  // ---- "Admob Ads Setting" ----
  bool AdmobBanner = false;
  bool AdmobMediumBanner = false;
  bool AdmobIntertital = false;
  bool AdmobRewarded = false;
  bool AdmobAppOpen = false;
  // ---- "Ad Unit Setting" ----
  bool AdBanner = false;
  bool AdBannerAdaptive = false;
  bool AdBanner2 = false;
  bool AdMrec = false;
  bool AdInter = false;
  bool AdAppopen = false;
  bool FirstAppOpen = false;
  bool InGameAppOpen = false;
  bool AdAppopen2 = false;
  bool FirstAppOpen2 = false;
  bool InGameAppOpen2 = false;
  // ---- "Inter Close AppOpen Setting" ----
  bool InterMaxCloseAppOpen = false;
  bool InterAdmobCloseAppOpen = false;
  // ---- "Panels Ads Setting" ----
  bool IsShowFirstIntertital = false;
  bool AdmobIntertitalFirst = false;
  bool IsShowSecondIntertital = false;
  bool AdmobIntertitalSecond = false;
  bool IsShowThirdIntertital = false;
  bool AdmobIntertitalThird = false;
  bool IsShowFourthIntertital = false;
  bool AdmobIntertitalFourth = false;
  bool IsShowFifthIntertital = false;
  bool AdmobIntertitalFifth = false;
  // ---- "Extra Setting" ----
  bool Force_update = false;
  bool ShowPrice = false;
  bool InterMaxMissAdmob = false;
  bool InterAdmobMissMax = false;
  bool RewardedMaxMissAdmob = false;
  bool RewardedAdmobMissMax = false;
  bool InGameAd = false;
  bool FailAd = false;
  bool SuccessAd = false;
  bool pauseAd = false;
  bool AdmobGenericIntertital = false;
  float Firstad = 60;           // seconds
  float InGameAdInterval = 60;  // seconds
  std::string moreGames;
  std::string privacyPolicy;

  // The first frame: the asynchronous start (instance, cloud core, one fetch).
  void Start() override;
  // Unsubscribes from the fetch-completed event.
  void OnDestroy() override;
  // The fetch-completed handler; reads the response's origin only.
  void OnRemoteConfigFetched(const services::ConfigResponse& response);

  // The board's fetch has completed (its fields hold the fetched values).
  bool Fetched() const { return fetched_; }

  // The bool keys in the order of the key table, with their fields (the copy reads them in this
  // order). 39 entries.
  struct BoolKey {
    const char* key;
    bool RemoteConfigurationSetting::*field;
  };
  static const BoolKey kBoolKeys[39];

 private:
  platform::Routine StartUp();
  bool fetched_ = false;
  bool subscribed_ = false;
  int subscription_ = 0;
};
