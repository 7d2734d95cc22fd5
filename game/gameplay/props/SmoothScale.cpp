/*
 * Blends the local scale linearly from the one Start reads to targetScale, and destroys the root
 * object once the two meet. OnEnable rewinds the clock that Update advances.
 */
#include "game/gameplay/props/SmoothScale.h"

#include <algorithm>

void SmoothScale::Register(platform::TypeBuilder<SmoothScale>& t) {
  t.Field("targetScale", &SmoothScale::targetScale)
      .Field("scalingTime", &SmoothScale::scalingTime)
      .Field("initialScale", &SmoothScale::initialScale);
  t.Op<&SmoothScale::Reset_Yalk_Scaling>("Reset_Yalk_Scaling");
}
PLATFORM_REGISTER_COMPONENT(SmoothScale);

void SmoothScale::OnEnable() { elapsedTime_ = 0; }

void SmoothScale::Start() { initialScale = transform().localScale(); }

void SmoothScale::Update() {
  // No growth time, no growth.
  if (!(scalingTime > 0) || elapsedTime_ >= scalingTime) return;
  elapsedTime_ += world().deltaTime();
  // The clamp makes the last step land on the target: at 2.1 s of 2, t is 1, not 1.05.
  const float t = std::clamp(elapsedTime_ / scalingTime, 0.0f, 1.0f);
  transform().SetLocalScale(initialScale + (targetScale - initialScale) * t);
  const platform::Vec3 gap = transform().localScale() - targetScale;
  // Compares squared lengths, so the limit is a distance of 0.00001.
  if (glm::dot(gap, gap) < 1e-10f) world().Destroy(gameObject().Root());
}

// The growth goes on from where its time stands; only the next enable restarts it.
void SmoothScale::Reset_Yalk_Scaling() { transform().SetLocalScale(initialScale); }
