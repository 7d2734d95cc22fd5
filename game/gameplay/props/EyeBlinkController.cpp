/*
 * Runs one endless routine from Start that waits a random time, closes both eyes for blinkDuration
 * and opens them again through SetEyes.
 */
#include "game/gameplay/props/EyeBlinkController.h"

#include "game/gameplay/core/GameplayHelpers.h"

using gamecore::Show;

void EyeBlinkController::Register(platform::TypeBuilder<EyeBlinkController>& t) {
  t.Field("rightEyeOpen", &EyeBlinkController::rightEyeOpen)
      .Field("rightEyeClose", &EyeBlinkController::rightEyeClose)
      .Field("leftEyeOpen", &EyeBlinkController::leftEyeOpen)
      .Field("leftEyeClose", &EyeBlinkController::leftEyeClose)
      .Field("minBlinkDelay", &EyeBlinkController::minBlinkDelay)
      .Field("maxBlinkDelay", &EyeBlinkController::maxBlinkDelay)
      .Field("blinkDuration", &EyeBlinkController::blinkDuration);
}
PLATFORM_REGISTER_COMPONENT(EyeBlinkController);

// Started once: a character switched off and on again keeps its eyes open from then on.
void EyeBlinkController::Start() { StartRoutine(Blink()); }

platform::Routine EyeBlinkController::Blink() {
  for (;;) {
    // Drawn anew for each blink: with the defaults, one starts 2.1 to 5.1 s after the last. The
    // wait comes first, so the eyes keep the state set in the scene until the first blink.
    co_await platform::WaitSeconds{world().random().Range(minBlinkDelay, maxBlinkDelay)};
    SetEyes(false);
    co_await platform::WaitSeconds{blinkDuration};
    SetEyes(true);
  }
}

// Sets all four objects at once, so an eye's open and closed forms never show together after a
// call.
void EyeBlinkController::SetEyes(bool open) {
  Show(rightEyeOpen, open);
  Show(rightEyeClose, !open);
  Show(leftEyeOpen, open);
  Show(leftEyeClose, !open);
}
