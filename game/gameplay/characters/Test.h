#pragma once
// An empty component left on a scene object; it does nothing.
#include "platform/core/World.h"

class Test : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<Test>& t);
};
