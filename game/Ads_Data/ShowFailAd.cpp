/*
 * On each enable, requests an interstitial from the ad manager found on waking, provided the
 * device is online and the board that started most recently has FailAd on.
 */
#include "game/Ads_Data/ShowFailAd.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "platform/device/Device.h"

void ShowFailAd::Register(platform::TypeBuilder<ShowFailAd>& t) { t.Field("mediation", &ShowFailAd::mediation); }
PLATFORM_REGISTER_COMPONENT(ShowFailAd);

void ShowFailAd::Awake() { mediation = world().FindObjectOfType<Ads_Manager>(); }

void ShowFailAd::OnEnable() {
  auto* device = world().Get<platform::Device>();
  if (!mediation || !device || !device->IsOnline()) return;
  auto& board = RemoteConfigurationSetting::instance;
  // FailAd is false until the fetch completes, so a panel shown before then asks for nothing.
  if (!board || !board->FailAd) return;
  mediation->ShowMaxInterstitial();
}
