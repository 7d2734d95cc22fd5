/*
 * Runs two independent clocks in each Update: one swaps sprites and ramps the picture's alpha, the
 * other fills the bar and writes its label. OnEnable rewinds both, so each showing begins at frame
 * 0 and 0%. Once a tween is found on the bar, the fill clock stands still and only the label
 * follows.
 */
#include "game/menus/LoadingImageAnimator.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

void LoadingImageAnimator::Register(platform::TypeBuilder<LoadingImageAnimator>& t) {
  t.Field("targetImage", &LoadingImageAnimator::targetImage)
      .Field("frames", &LoadingImageAnimator::frames)
      .Field("frameTime", &LoadingImageAnimator::frameTime)
      .Field("fadeTime", &LoadingImageAnimator::fadeTime)
      .Field("progressFillImage", &LoadingImageAnimator::progressFillImage)
      .Field("percentageText", &LoadingImageAnimator::percentageText)
      .Field("totalLoadTime", &LoadingImageAnimator::totalLoadTime)
      .Field("currentIndex", &LoadingImageAnimator::currentIndex)
      .Field("frameTimer", &LoadingImageAnimator::frameTimer)
      .Field("fadeTimer", &LoadingImageAnimator::fadeTimer)
      .Field("isFading", &LoadingImageAnimator::isFading)
      .Field("loadTimer", &LoadingImageAnimator::loadTimer);
}
PLATFORM_REGISTER_COMPONENT(LoadingImageAnimator);

void LoadingImageAnimator::OnEnable() {
  isFading = false;
  fadeTimer = frameTimer = loadTimer = 0;
  currentIndex = 0;
  barDrivenElsewhere_ = false;
  // The first picture appears at full alpha; fading begins with the first swap.
  if (!frames.empty() && targetImage) {
    targetImage->sprite = frames[0];
    targetImage->color = platform::Color{1, 1, 1, 1};
  }
  if (progressFillImage) progressFillImage->SetFillAmount(0);
  if (percentageText) percentageText->SetText("0%");
}

void LoadingImageAnimator::Update() {
  AnimateFrames();
  UpdateProgressFill();
}

void LoadingImageAnimator::AnimateFrames() {
  if (frames.empty()) return;
  const float dt = world().time().deltaTime;
  frameTimer += dt;
  if (frameTimer >= frameTime) {
    // Time beyond frameTime is dropped, so a long update moves on by one picture only: 1 s at a
    // frameTime of 0.3 goes from picture 0 to 1, not to 3.
    frameTimer = 0;
    currentIndex = (currentIndex + 1) % static_cast<int>(frames.size());
    if (targetImage) targetImage->sprite = frames[currentIndex];
    fadeTimer = 0;
    isFading = true;
  } else if (!isFading) {
    return;
  }
  // The update that swaps the picture already counts towards its fade: with dt 0.05 and fadeTime
  // 0.2 the new picture starts at alpha 0.25.
  fadeTimer += dt;
  // A fade of no length is over as soon as it starts.
  float alpha = fadeTime > 0 ? std::clamp(fadeTimer / fadeTime, 0.0f, 1.0f) : 1.0f;
  if (targetImage) targetImage->color = platform::Color{1, 1, 1, alpha};
  if (alpha >= 1) isFading = false;
}

void LoadingImageAnimator::UpdateProgressFill() {
  if (!progressFillImage) return;
  // The game controller tweens its own loading bar; two drivers would make it jump back and forth.
  if (!barDrivenElsewhere_ && world().tweens().HasTarget(progressFillImage->Life().get())) barDrivenElsewhere_ = true;
  // The flag outlasts the tween, so the bar stays where the tween left it and does not jump to the
  // value of loadTimer.
  if (barDrivenElsewhere_) {
    ShowPercent(progressFillImage->fillAmount());
    return;
  }
  loadTimer += world().time().deltaTime;
  float f = totalLoadTime > 0 ? std::clamp(loadTimer / totalLoadTime, 0.0f, 1.0f) : 1.0f;
  progressFillImage->SetFillAmount(f);
  ShowPercent(f);
}

// For example, 0.125 gives 12.5 and reads "12%", while 0.375 gives 37.5 and reads "38%".
void LoadingImageAnimator::ShowPercent(float fraction) {
  if (!percentageText) return;
  // Halves go to the even neighbour (the default rounding mode).
  const long percent = std::lrint(static_cast<double>(fraction) * 100.0);
  percentageText->SetText(std::to_string(percent) + "%");
}
