#pragma once
// Complete: the other gameplay files build against this.
// The goalkeepers of the football goal move while the cat holds the football: their animators run
// only between the pick and the throw.
#include "platform/core/World.h"

namespace platform {
class Animator;
}

class Football : public platform::Component {
 public:
  // The one that reached its first frame last.
  static inline platform::Ref<Football> instance;

  static void Register(platform::TypeBuilder<Football>& t);

  platform::Ref<platform::Animator> goalKeeper1, goalKeeper2;

  void Start() override;
  void EnableGoalKeeper();
  void DisableGoalKeeper();

 private:
  void SetKeepers(bool moving);
};
