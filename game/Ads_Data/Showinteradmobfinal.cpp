#include "game/Ads_Data/Showinteradmobfinal.h"

#include "game/Ads_Data/Ads_Manager.h"

void Showinteradmobfinal::Register(platform::TypeBuilder<Showinteradmobfinal>&) {}
PLATFORM_REGISTER_COMPONENT(Showinteradmobfinal);

void Showinteradmobfinal::OnEnable() {
  // The ad manager lives from the first scene on; without one there is simply no ad.
  if (auto* ads = Ads_Manager::instance.get()) ads->ShowAdmobInterstitial();
  world().SetTimeScale(1);
}
