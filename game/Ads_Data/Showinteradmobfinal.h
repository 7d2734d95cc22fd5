#pragma once

#include "platform/core/World.h"

// Asks for the AdMob-first interstitial each time its object appears, and lets time run again
// at once rather than waiting for the ad.
class Showinteradmobfinal : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<Showinteradmobfinal>& t);

  void OnEnable() override;
};
