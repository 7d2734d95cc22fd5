#pragma once
// A cat model that strikes its pose when shown: its animator plays "Cat_" and the state's name.
#include "platform/core/World.h"

#include <string>

namespace platform {
class Animator;
}  // namespace platform

class CatAnim : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<CatAnim>& t);

  platform::Ref<platform::Animator> anim;
  std::string state;

  void OnEnable() override;
};
