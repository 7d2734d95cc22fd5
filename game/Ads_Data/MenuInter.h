#pragma once

#include "platform/core/Tween.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

// An overlay whose bar fills over two seconds, after which it hides itself. Each appearance fills
// from empty.
class MenuInter : public platform::Component {
 public:
  platform::Ref<platform::Image> FillImage;

  static void Register(platform::TypeBuilder<MenuInter>& t);

  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::TweenId fill_ = 0;
};
