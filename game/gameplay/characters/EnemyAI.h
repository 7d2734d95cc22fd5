#pragma once
// The street fighter: stands or strolls about, runs at the cat when it comes near, turns to it and
// punches when it is close. Ten hits of the cat's bat take its health away and remove it.
#include "platform/core/World.h"

namespace platform {
class Animator;
class AudioSource;
class Image;
class NavMeshAgent;
}  // namespace platform

class EnemyAI : public platform::Component {
 public:
  static constexpr float kStrollRadius = 5;
  static constexpr float kTurnRate = 8;
  static constexpr float kHitDamage = 10;
  static constexpr float kGetHitSeconds = 1;
  static constexpr float kHitPanelSeconds = 0.2f;

  static void Register(platform::TypeBuilder<EnemyAI>& t);

  platform::Ref<platform::NavMeshAgent> agent;
  platform::Ref<platform::GameObject> player;  // the cat, from the game controller at the first frame
  float detectRange = 10;
  float attackRange = 2;
  float idleWalkDelay = 3;
  float walkSpeed = 1.5f;
  float chaseSpeed = 3.5f;
  float PlayerHealt = 100;
  platform::Ref<platform::Image> health;
  platform::Ref<platform::Animator> anim;
  float nextStateTime = 0;
  platform::Vec3 randomPoint{0};
  platform::Ref<platform::AudioSource> sound;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const platform::Contact& other) override;
  void OnDisable() override;

  void SetIdleState();
  void SetWalkState();
  void SetPunchState();
  void death();
  // Delayed calls by name.
  void offhit();
  void offPanel();

 private:
  void Attack();
  void Chase();
  void IdleDecision();
  void SetPose(bool idle, bool walk, bool punch);
};
