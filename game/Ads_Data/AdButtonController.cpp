/*
 * Refills the image whenever the object is enabled and starts a routine that drains it frame by
 * frame and then deactivates the object; DisableBtn hides it at once.
 */
#include "game/Ads_Data/AdButtonController.h"

#include <algorithm>

void AdButtonController::Register(platform::TypeBuilder<AdButtonController>& t) {
  t.Field("fillImage", &AdButtonController::fillImage)
      .Field("fillDuration", &AdButtonController::fillDuration)
      .Op<&AdButtonController::DisableBtn>("DisableBtn");
}
PLATFORM_REGISTER_COMPONENT(AdButtonController);

void AdButtonController::OnEnable() {
  if (fillImage) fillImage->SetFillAmount(1);
  StartRoutine(Countdown());
}

platform::Routine AdButtonController::Countdown() {
  const float start = fillImage ? fillImage->fillAmount() : 1.0f;
  float elapsed = 0;
  while (elapsed < fillDuration) {
    // Scaled frame time: the countdown stands still while the game is paused.
    elapsed += world().deltaTime();
    // With a duration of 10 and 2.5 s gone, t is 0.25 and a full image drops to 0.75. The clamp
    // absorbs the last frame's overshoot.
    float t = fillDuration > 0 ? std::clamp(elapsed / fillDuration, 0.0f, 1.0f) : 1.0f;
    if (fillImage) fillImage->SetFillAmount(start * (1 - t));
    co_await platform::NextFrame{};
  }
  if (fillImage) fillImage->SetFillAmount(0);
  gameObject().SetActive(false);
}

void AdButtonController::DisableBtn() { gameObject().SetActive(false); }
