#pragma once

#include "platform/core/World.h"

class Ads_Manager;

// Asks for an interstitial each time its object appears. Despite the name it goes to the
// AppLovin-first request, which tests its own switches.
class Show_Admob_InterstitialAd : public platform::Component {
 public:
  platform::Ref<Ads_Manager> mediation;

  static void Register(platform::TypeBuilder<Show_Admob_InterstitialAd>& t);

  void Awake() override;
  void OnEnable() override;
};
