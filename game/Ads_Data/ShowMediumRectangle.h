#pragma once

#include "platform/core/World.h"

class Ads_Manager;

// Shows the medium rectangle while its object is shown and takes it down when it goes.
class ShowMediumRectangle : public platform::Component {
 public:
  platform::Ref<Ads_Manager> mediation;

  static void Register(platform::TypeBuilder<ShowMediumRectangle>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
