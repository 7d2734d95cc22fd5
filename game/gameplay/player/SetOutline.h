#pragma once
// Complete: the other gameplay files build against this.
// The outline switch of a targetable item. The aim turns it on and off; `Toogle` keeps the two
// calls from fighting each other when the aim rests on the same item frame after frame.
#include "platform/core/World.h"

namespace platform {
class Outline;
}

class SetOutline : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<SetOutline>& t);

  platform::Ref<platform::Outline> outlineSet;
  bool Toogle = false;

  void OutlineEnable();
  void OutlineDisable();

  void OnDisable() override;
};
