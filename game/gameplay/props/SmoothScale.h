#pragma once
// Grows its object from its first scale to targetScale over scalingTime seconds, then removes the
// whole hierarchy the object belongs to (the egg's yolk takes its egg away this way).
#include "platform/core/World.h"

class SmoothScale : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<SmoothScale>& t);

  platform::Vec3 targetScale{1, 1, 1};
  float scalingTime = 2;
  platform::Vec3 initialScale{1, 1, 1};  // the local scale at the first frame

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void Reset_Yalk_Scaling();

  float elapsedTime() const { return elapsedTime_; }

 private:
  float elapsedTime_ = 0;
};
