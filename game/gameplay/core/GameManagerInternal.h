#pragma once
// Small helpers shared by the game controller's sources.
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace gamecore {

// Off first when already shown, so its appearance (animation, particles) starts again.
inline void ShowAfresh(const platform::Ref<platform::GameObject>& object) {
  if (!object) return;
  if (object->activeSelf()) object->SetActive(false);
  object->SetActive(true);
}

// Tweens a bar's fill amount from where it stands to `to`.
inline void TweenFill(platform::World& world, const platform::Ref<platform::Image>& bar, float to, float seconds,
                      platform::TweenOptions options = {}) {
  if (!bar) return;
  platform::Image* image = bar.get();
  platform::TweenFloat(
      world, *image, [image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); }, to,
      seconds, std::move(options));
}

// "counted / total", both as plain numbers.
inline std::string CountText(float counted, float total) { return fmt::format("{} / {}", counted, total); }

// "{0} / {1}" of the pee and poop meters.
inline std::string MeterText(int left, int total) { return fmt::format("{} / {}", left, total); }

}  // namespace gamecore
