#pragma once
// The loading screen's animation: a picture cycling through its frames, each new one fading in,
// and a progress bar with a percent label that fills with elapsed time only.
#include "platform/core/World.h"

#include <memory>
#include <vector>

namespace platform {
class Image;
class Text;
}  // namespace platform

class LoadingImageAnimator : public platform::Component {
 public:
  platform::Ref<platform::Image> targetImage;
  std::vector<std::shared_ptr<platform::Sprite>> frames;
  float frameTime = 0.3f;
  float fadeTime = 0.2f;
  platform::Ref<platform::Image> progressFillImage;  // may be unset
  platform::Ref<platform::Text> percentageText;      // may be unset
  float totalLoadTime = 5;

  int currentIndex = 0;
  float frameTimer = 0;
  float fadeTimer = 0;
  bool isFading = false;
  float loadTimer = 0;

  static void Register(platform::TypeBuilder<LoadingImageAnimator>& t);

  void OnEnable() override;
  void Update() override;

 private:
  void AnimateFrames();
  void UpdateProgressFill();
  void ShowPercent(float fraction);

  // Set once a tween of someone else drives the bar during this showing: from then on the bar is
  // theirs and the label only reads it.
  bool barDrivenElsewhere_ = false;
};
