#pragma once
// The bat zone: the cat holds the baseball bat while it stands in the zone's trigger.
#include "platform/core/World.h"

class ActiveBaseBat : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<ActiveBaseBat>& t);

  void OnTriggerStay(const platform::Contact& other) override;
  void OnTriggerExit(const platform::Contact& other) override;
};
