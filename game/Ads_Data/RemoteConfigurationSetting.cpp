// The remote switch board.

#include "game/Ads_Data/RemoteConfigurationSetting.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "services/Services.h"

using platform::Log;

using RCS = RemoteConfigurationSetting;

// Pairs each remote key with the field it fills, and serves both Register and
// OnRemoteConfigFetched. The order of the rows matters, because Register picks the group label by
// index. A new row also means changing the size here and the loop bound there.
const RCS::BoolKey RCS::kBoolKeys[39] = {
    {"AdmobBanner", &RCS::AdmobBanner},
    {"AdmobMediumBanner", &RCS::AdmobMediumBanner},
    {"AdmobIntertital", &RCS::AdmobIntertital},
    {"AdmobRewarded", &RCS::AdmobRewarded},
    {"AdmobAppOpen", &RCS::AdmobAppOpen},
    {"AdBanner", &RCS::AdBanner},
    {"AdBannerAdaptive", &RCS::AdBannerAdaptive},
    {"AdBanner2", &RCS::AdBanner2},
    {"AdMrec", &RCS::AdMrec},
    {"AdInter", &RCS::AdInter},
    {"AdAppopen", &RCS::AdAppopen},
    {"FirstAppOpen", &RCS::FirstAppOpen},
    {"InGameAppOpen", &RCS::InGameAppOpen},
    {"AdAppopen2", &RCS::AdAppopen2},
    {"FirstAppOpen2", &RCS::FirstAppOpen2},
    {"InGameAppOpen2", &RCS::InGameAppOpen2},
    {"InterMaxCloseAppOpen", &RCS::InterMaxCloseAppOpen},
    {"InterAdmobCloseAppOpen", &RCS::InterAdmobCloseAppOpen},
    {"IsShowFirstIntertital", &RCS::IsShowFirstIntertital},
    {"AdmobIntertitalFirst", &RCS::AdmobIntertitalFirst},
    {"IsShowSecondIntertital", &RCS::IsShowSecondIntertital},
    {"AdmobIntertitalSecond", &RCS::AdmobIntertitalSecond},
    {"IsShowThirdIntertital", &RCS::IsShowThirdIntertital},
    {"AdmobIntertitalThird", &RCS::AdmobIntertitalThird},
    {"IsShowFourthIntertital", &RCS::IsShowFourthIntertital},
    {"AdmobIntertitalFourth", &RCS::AdmobIntertitalFourth},
    {"IsShowFifthIntertital", &RCS::IsShowFifthIntertital},
    {"AdmobIntertitalFifth", &RCS::AdmobIntertitalFifth},
    {"Force_update", &RCS::Force_update},
    {"ShowPrice", &RCS::ShowPrice},
    {"InterMaxMissAdmob", &RCS::InterMaxMissAdmob},
    {"InterAdmobMissMax", &RCS::InterAdmobMissMax},
    {"RewardedMaxMissAdmob", &RCS::RewardedMaxMissAdmob},
    {"RewardedAdmobMissMax", &RCS::RewardedAdmobMissMax},
    {"InGameAd", &RCS::InGameAd},
    {"FailAd", &RCS::FailAd},
    {"SuccessAd", &RCS::SuccessAd},
    {"pauseAd", &RCS::pauseAd},
    {"AdmobGenericIntertital", &RCS::AdmobGenericIntertital},
};

void RCS::Register(platform::TypeBuilder<RCS>& t) {
  t.Field("adsManager", &RCS::adsManager);
  // The fields, under the group labels of the key table.
  for (int i = 0; i < 39; ++i) {
    // The bounds are row numbers: 0 to 4, 5 to 15, 16 to 17, 18 to 27 and 28 to 38. AdInter, for
    // example, is row 9 and lands in "Ad Unit Setting". A row inserted in an earlier group shifts
    // the later ones, so the bounds must move with it.
    const char* group = i < 5 ? "Admob Ads Setting" : i < 16 ? "Ad Unit Setting" : i < 18 ? "Inter Close AppOpen Setting"
                                                       : i < 28 ? "Panels Ads Setting" : "Extra Setting";
    t.Group(group).Field(kBoolKeys[i].key, kBoolKeys[i].field);
  }
  t.Group("Extra Setting")
      .Field("Firstad", &RCS::Firstad)
      .Field("InGameAdInterval", &RCS::InGameAdInterval)
      .Field("moreGames", &RCS::moreGames)
      .Field("privacyPolicy", &RCS::privacyPolicy);
}
PLATFORM_REGISTER_COMPONENT(RemoteConfigurationSetting);

void RCS::Start() { StartRoutine(StartUp()); }

void RCS::OnDestroy() {
  // Nothing is left to undo if the routine never got as far as subscribing, or if the fetch
  // handler has already removed the subscription.
  if (!subscribed_) return;
  if (auto* s = services::Services::Of(world())) s->remoteConfig().FetchCompleted.Remove(subscription_);
  subscribed_ = false;
}

platform::Routine RCS::StartUp() {
  // Published before the first wait, so others can find the board while the fetch is still
  // running. Until then they read the values the fields started with.
  instance = this;
  services::Services* s = services::Services::Of(world());
  if (!s) co_return;

  services::Async<services::CoreInitResult> init = s->cloudCore().InitializeAsync();
  // The fetch waits for the core services to finish starting. A failed start is only logged, and
  // the fetch is still attempted.
  co_await init.Wait();
  if (init.Result().succeeded)
    Log::Info("Cloud services initialized.");
  else
    Log::Error("Cloud services initialization failed: " + init.Result().message);

  // Subscribed before the fetch is requested, so its completion cannot be missed. The handler
  // holds a Ref because the answer may come after the board is destroyed.
  subscription_ = s->remoteConfig().FetchCompleted.Add(
      [self = platform::Ref<RCS>(this)](const services::ConfigResponse& response) {
        if (self) self->OnRemoteConfigFetched(response);
      });
  subscribed_ = true;
  s->remoteConfig().FetchConfigs(services::Attributes{}, services::Attributes{});
}

void RCS::OnRemoteConfigFetched(const services::ConfigResponse& response) {
  services::Services* s = services::Services::Of(world());
  // Only the first completion counts; fetched_ stays set, so the values are not overwritten later.
  if (!s || fetched_) return;
  fetched_ = true;
  // One fetch per board: later completions (another board's fetch) are not this board's.
  if (subscribed_) {
    s->remoteConfig().FetchCompleted.Remove(subscription_);
    subscribed_ = false;
  }

  // The origin affects only the log. Cached and default answers are applied below in the same way
  // as remote ones.
  switch (response.requestOrigin) {
    case services::ConfigOrigin::Remote: Log::Info("Using remote configuration values."); break;
    case services::ConfigOrigin::Cached: Log::Info("Using cached configuration values."); break;
    case services::ConfigOrigin::Default: Log::Info("Using default configuration values."); break;
  }

  const services::RemoteConfig& config = s->remoteConfig();
  // A key absent from the configuration reads as false, and this overwrites whatever the field
  // held. A switch turned on in the component's fields therefore goes off unless the configuration
  // also has it on.
  for (const BoolKey& k : kBoolKeys) this->*k.field = config.GetBool(k.key, false);
  // The other settings follow the same rule, with 0 or an empty text for a missing key.
  Firstad = config.GetFloat("Firstad", 0);
  InGameAdInterval = config.GetFloat("InGameAdInterval", 0);
  privacyPolicy = config.GetString("privacyPolicy", "");
  moreGames = config.GetString("moreGames", "");

  Ads_Manager* manager = adsManager.get();
  // Without a manager the board still holds the fetched values for its readers, but MAX is not
  // started from here.
  if (!manager) return;
  manager->isAdmobBanner = AdmobBanner;
  manager->isAdmobMedium = AdmobMediumBanner;
  manager->isAdmobInter = AdmobIntertital;
  manager->isAdmobRewarded = AdmobRewarded;
  manager->isAdmobAppOpen = AdmobAppOpen;
  // Called after the flags are copied, so the manager already has the fetched values when it
  // starts MAX. Since this handler runs once per board, so does this call.
  manager->InitializeMaxlovin();

  Log::Info("Fetched value for 'someKey': " + config.GetString("someKey", "defaultValue"));
}
