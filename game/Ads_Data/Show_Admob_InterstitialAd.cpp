/*
 * On each enable, passes one interstitial request to the ad manager found on waking, and drops it
 * without a retry when the manager, the device or the connection is absent.
 */
#include "game/Ads_Data/Show_Admob_InterstitialAd.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "platform/device/Device.h"

void Show_Admob_InterstitialAd::Register(platform::TypeBuilder<Show_Admob_InterstitialAd>& t) {
  t.Field("mediation", &Show_Admob_InterstitialAd::mediation);
}
PLATFORM_REGISTER_COMPONENT(Show_Admob_InterstitialAd);

void Show_Admob_InterstitialAd::Awake() { mediation = world().FindObjectOfType<Ads_Manager>(); }

void Show_Admob_InterstitialAd::OnEnable() {
  auto* device = world().Get<platform::Device>();
  if (!mediation || !device || !device->IsOnline()) return;
  mediation->ShowMaxInterstitial();
}
