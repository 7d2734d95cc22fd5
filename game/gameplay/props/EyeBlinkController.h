#pragma once
// Blinks a character's eyes at random intervals by swapping its open and closed eye objects.
#include "platform/core/World.h"

class EyeBlinkController : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<EyeBlinkController>& t);

  platform::Ref<platform::GameObject> rightEyeOpen, rightEyeClose, leftEyeOpen, leftEyeClose;
  float minBlinkDelay = 2;
  float maxBlinkDelay = 5;
  float blinkDuration = 0.1f;

  void Start() override;

 private:
  platform::Routine Blink();
  void SetEyes(bool open);
};
