#pragma once
// A prop that goes back to where the level put it: moved farther than positionThreshold from its
// first place, it snaps back resetDelay seconds later, wherever it is by then.
#include "platform/core/World.h"

class ResetTransformAfterDelay : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<ResetTransformAfterDelay>& t);

  float resetDelay = 2;
  float positionThreshold = 0.01f;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  bool isMoved() const { return isMoved_; }
  platform::Vec3 initialPosition() const { return initialPosition_; }

 private:
  platform::Routine ResetAfterDelay();

  platform::Vec3 initialPosition_{0};
  platform::Quat initialRotation_{1, 0, 0, 0};
  bool isMoved_ = false;  // a reset is pending
};
