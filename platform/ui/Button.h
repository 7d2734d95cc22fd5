#pragma once

#include "platform/ui/UiInput.h"

namespace platform {

// Fires onClick when pressed by the pointer, or when Click is called, while interactable.
class Button : public UiPointerHandler {
 public:
  bool interactable = true;
  CallbackList onClick;

  static void Register(TypeBuilder<Button>& t);

  void Click();
  void OnPointerDown(Vec2 screenPoint) override;
};

}  // namespace platform
