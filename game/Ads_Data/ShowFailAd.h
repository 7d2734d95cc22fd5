#pragma once

#include "platform/core/World.h"

class Ads_Manager;

// On a failure panel: asks for an interstitial each time the panel appears, while the remote
// switch "FailAd" is on.
class ShowFailAd : public platform::Component {
 public:
  platform::Ref<Ads_Manager> mediation;

  static void Register(platform::TypeBuilder<ShowFailAd>& t);

  void Awake() override;
  void OnEnable() override;
};
