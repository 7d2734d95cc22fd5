#pragma once
// Complete: the other gameplay files build against this.
// Every pickable, throwable object. It moves into the cat's hand, flies straight at the aimed
// point, is tossed forward when dropped, and decides what an impact does: Mom chases, anything
// else lands the item, and an item with broken pieces breaks.
#include "platform/core/Tween.h"
#include "platform/core/World.h"

#include <memory>
#include <string>

namespace platform {
class Rigidbody;
class AudioClip;
}  // namespace platform

class PlayerDetection;
class GameManager;

class Item : public platform::Component {
 public:
  // Set when a pick motion completes; cleared by the first contact of an item in aimed flight.
  // Shared by every item for the whole process.
  static inline bool ItemPicked = false;

  static void Register(platform::TypeBuilder<Item>& t);

  platform::Ref<PlayerDetection> playerDetection;  // found by type on enable
  platform::Ref<GameManager> gameManager;          // found by type on enable
  platform::Ref<platform::Rigidbody> rb;           // taken at the first frame
  float t = 0;                                     // seconds of the move into the hand
  const float speed = 30;                          // flight speed, units per second
  bool attack = false;                             // in aimed flight
  // The fixed time of the step whose contact ended the last aimed flight (-1: none yet). Others
  // touched in that step were met in flight, whether their callback ran before ours or after.
  double flightEndedAt = -1;
  bool hit = false;                                // the last flight has ended
  platform::Vec3 target{0};
  std::shared_ptr<platform::AudioClip> HitGrannyFx, DropSoundFx, BreakSound;
  bool isDart = false;
  platform::Ref<platform::GameObject> ItemPieces;  // absent: the item never breaks
  bool rotate = false;
  float rotate_Angle = 0;  // degrees per frame about the own X axis
  bool isSpecial = false;
  platform::Ref<platform::GameObject> SpecialParticles;
  bool isFootball = false;
  std::string ItemInfo = "Pickup Item";
  bool feeder = false;

  // ---- Lifecycle ----
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const platform::Contact& other) override;
  void OnTriggerEnter(const platform::Contact& other) override;

  // ---- Called by the player controller ----
  void PikBox(platform::GameObject* parent);
  void ThrowBox(platform::Vec3 hitPoint);
  void RandomThrow();
  void HitItem();
  void SpecialPartclesOn();

  // In aimed flight, or it ended in this very fixed step.
  bool InAimedFlightThisStep() const;

 private:
  void EndFlight();
  void DestroyItem();
  void PlaySound(const std::shared_ptr<platform::AudioClip>& clip);
  // The explosion force of every impact: 200 from the item's own position, radius 5.
  void Knock();
  // The shared part of a break and a push break: pieces shown, the quest counted.
  void BreakIntoPieces();
  void SetLayerByName(const char* layer);
  // True when the motion was still running.
  bool StopPickMotion();

  platform::TweenId pickMove_ = 0, pickTurn_ = 0;  // the move into the paw
};
