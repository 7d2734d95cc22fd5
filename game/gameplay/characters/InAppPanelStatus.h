#pragma once
// Complete: the other gameplay files build against this.
// Placed on a panel during which Mom must not move: pauses her while the panel shows.
#include "platform/core/World.h"

class InAppPanelStatus : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<InAppPanelStatus>& t);

  void OnEnable() override;
  void OnDisable() override;
};
