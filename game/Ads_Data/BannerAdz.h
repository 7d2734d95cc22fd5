#pragma once

#include "platform/core/World.h"

class Ads_Manager;

// Asks the ad manager for the small banners whenever its object appears. The banners stay when
// it goes.
class BannerAdz : public platform::Component {
 public:
  platform::Ref<Ads_Manager> mediation;

  static void Register(platform::TypeBuilder<BannerAdz>& t);

  void Awake() override;
  void OnEnable() override;
};
