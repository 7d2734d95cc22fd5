#pragma once

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace host {

class Renderer;

// The simulated networks' ads as the window shows them: the full-screen ad on screen as an
// overlay with a countdown and a close button (closing is the player's choice, early or not), and
// the visible banners and medium rectangles as boxes at their positions.
class AdOverlay {
 public:
  void Draw(Renderer& renderer, platform::World& world);
  // A full-screen ad is on screen: it takes every click.
  static bool Blocking(const platform::World& world);
  // A click in window pixels (origin bottom left); true when the overlay took it.
  bool Click(platform::World& world, platform::Vec2 point);

 private:
  platform::UiRect close_;
};

}  // namespace host
