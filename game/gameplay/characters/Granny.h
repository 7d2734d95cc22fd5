#pragma once
// Complete: the other gameplay files build against this.
// Mom. She stands until the game starts her, then wanders the navigation mesh one leg at a time.
// A hit makes her angry; after a short stand she runs after the cat with a weapon in her hand,
// until she gives up, the game calls her off, or she catches the cat and the level is lost.
#include "platform/core/World.h"

#include <vector>

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

class PlayerDetection;
class GameManager;

class Granny : public platform::Component {
 public:
  // The first live one.
  static inline platform::Ref<Granny> instance;

  // Tuned with the level art; every test and the scene rely on these exact values.
  static constexpr float kWalkSpeed = 0.35f;
  static constexpr float kChaseSpeed = 0.8f;
  static constexpr float kArrivalDistance = 2;
  static constexpr float kLegTimeout = 35;
  static constexpr float kGiveUpDistance = 80;
  static constexpr float kCatchDistance = 1;
  static constexpr float kRetargetDistance = 0.2f;
  static constexpr float kChaseTurnRate = 2;
  static constexpr float kHitChaseDelay = 1;
  static constexpr float kPunchChaseDelay = 3.5f;
  static constexpr float kEffectChaseDelay = 0.5f;
  static constexpr float kHitEffectTime = 1.5f;
  static constexpr float kPunchEffectTime = 4;

  static void Register(platform::TypeBuilder<Granny>& t);

  platform::Ref<PlayerDetection> player;        // found by type at the first frame
  platform::Ref<GameManager> gameManager;       // found by type at the first frame
  platform::Ref<platform::Animator> animator;
  bool FollowPlayer = false;                    // the chase flag
  bool Isplaying = true;                        // cleared for good by the catch
  bool StartMove = false;                       // started and not paused
  platform::Ref<platform::NavMeshAgent> agent;  // her own, taken at the first frame
  platform::Vec3 runawayDestination{0};
  float runawayDistance = 10;  // wander radius, also the sampling radius
  float lookingSpeed = 5;      // rate of the turn step
  float time = 0;              // leg timer, seconds
  std::vector<platform::Ref<platform::GameObject>> bats;  // one shows while she chases
  platform::Ref<platform::GameObject> HitParticles;
  platform::Ref<platform::GameObject> SpecialHit;
  platform::Ref<platform::GameObject> chasingSound;

  // ---- Lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // ---- Called by others ----
  void GrannyMoveStart();
  void SetGrannyState(bool en);
  void GrannyFollow(bool special);
  void PunchHit();
  void ShowEffect(bool show);
  void AngryReaction();
  void StopFollowPlayer();
  void StartFollowPlayer();
  void AttackPlayer();
  void ChasingStatus(bool en);
  void PlayHit();
  void PlaySpecialHit();

  // ---- Her own; the last three run only as delayed calls by name ----
  void MovingtheObjectRandomly();
  platform::Vec3 RandomNavmeshPoints();
  void Direction_Manager(platform::Vec3 point);
  void LookPlayer(float speed);
  void StartFollow();
  void DisableHit();
  void DisableSpecialHit();
};
