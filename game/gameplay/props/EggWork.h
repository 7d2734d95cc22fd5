#pragma once
// An egg that breaks when it lands on the floor: the shell hides and the yolk shows; the shell
// comes back after timeDelay seconds, unless the yolk's growth has taken the egg away first.
#include "platform/core/World.h"

namespace platform {
class MeshRenderer;
}

class SmoothScale;

class EggWork : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<EggWork>& t);

  platform::Ref<platform::GameObject> Egg;  // the shell, drawn by its mesh renderer
  platform::Ref<platform::GameObject> EggYalk;
  platform::Ref<::SmoothScale> SmoothScale;  // on the yolk
  float timeDelay = 10;

  void OnCollisionEnter(const platform::Contact& other) override;
  void delayCalling();

 private:
  void ShowShell(bool shown);
};
