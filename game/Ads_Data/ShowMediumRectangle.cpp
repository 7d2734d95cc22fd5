/*
 * Forwards the enabling and disabling of its object to the ad manager found on waking, as a show
 * and a hide; without a manager both do nothing.
 */
#include "game/Ads_Data/ShowMediumRectangle.h"

#include "game/Ads_Data/Ads_Manager.h"

void ShowMediumRectangle::Register(platform::TypeBuilder<ShowMediumRectangle>& t) {
  t.Field("mediation", &ShowMediumRectangle::mediation);
}
PLATFORM_REGISTER_COMPONENT(ShowMediumRectangle);

void ShowMediumRectangle::Awake() { mediation = world().FindObjectOfType<Ads_Manager>(); }

void ShowMediumRectangle::OnEnable() {
  if (mediation) mediation->ShowMediumBanner();
}

void ShowMediumRectangle::OnDisable() {
  if (mediation) mediation->HideMediumBanner();
}
