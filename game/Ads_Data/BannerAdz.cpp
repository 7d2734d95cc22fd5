/*
 * Looks up the ad manager once at Awake and asks it for banners on each enable, doing nothing
 * without one.
 */
#include "game/Ads_Data/BannerAdz.h"

#include "game/Ads_Data/Ads_Manager.h"

void BannerAdz::Register(platform::TypeBuilder<BannerAdz>& t) { t.Field("mediation", &BannerAdz::mediation); }
PLATFORM_REGISTER_COMPONENT(BannerAdz);

void BannerAdz::Awake() { mediation = world().FindObjectOfType<Ads_Manager>(); }

void BannerAdz::OnEnable() {
  if (mediation) mediation->ShowSmallBanner();
}
