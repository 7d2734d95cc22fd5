#pragma once

#include "platform/core/World.h"
#include "platform/ui/Image.h"

// The countdown of a timed watch-ad offer: the fill empties over fillDuration seconds of game
// time, then the button hides itself. Every appearance starts a full countdown.
class AdButtonController : public platform::Component {
 public:
  platform::Ref<platform::Image> fillImage;
  float fillDuration = 10.0f;

  static void Register(platform::TypeBuilder<AdButtonController>& t);

  void OnEnable() override;
  void DisableBtn();

 private:
  platform::Routine Countdown();
};
