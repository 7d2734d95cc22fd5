/*
 * Opens the car door for the cat and polls for the wrecked car. OnEnable clears "cardone" and
 * starts the poll, CarDamageController sets the value to 1, and checkstick reacts to it.
 */
#include "game/gameplay/props/DoorCollision.h"

#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"

using gamecore::Show;

void DoorCollision::Register(platform::TypeBuilder<DoorCollision>& t) {
  t.Field("opendoor", &DoorCollision::opendoor);
  t.Op<&DoorCollision::closedoor>("closedoor").Op<&DoorCollision::checkstick>("checkstick");
}
PLATFORM_REGISTER_COMPONENT(DoorCollision);

void DoorCollision::OnEnable() {
  // Every enable starts the car afresh as far as the door knows.
  gamecore::SetPref(world(), "cardone", 0);
  // One check at a time: an earlier enable's check would otherwise run beside this one.
  CancelInvoke<&DoorCollision::checkstick>();
  // The poll goes on after it has found the wreck, so a bat that ActiveBaseBat shows again is
  // hidden at the next check.
  InvokeRepeating<&DoorCollision::checkstick>(3.0f, 3.0f);
}

void DoorCollision::OnTriggerEnter(const platform::Contact& other) {
  if (!other.gameObject || !other.gameObject->CompareTag("Player")) return;
  if (GameManager::instance) Show(GameManager::instance->HitCarmsg, true);
  if (opendoor) {
    opendoor->SetEnabled(true);
    opendoor->SetBool("opendoor", true);
  }
  Invoke<&DoorCollision::closedoor>(1.0f);
}

// Takes away only the message; the animator's "opendoor" bool stays true.
void DoorCollision::closedoor() {
  if (GameManager::instance) Show(GameManager::instance->HitCarmsg, false);
}

void DoorCollision::checkstick() {
  PlayerDetection* cat = PlayerDetection::instance.get();
  // The wreck alone is not enough: the trigger goes off only at a check that also finds the bat
  // active in the scene.
  if (gamecore::GetPref(world(), "cardone") != 1 || !cat || !cat->Baseball || !cat->Baseball->activeInHierarchy())
    return;
  Show(cat->Baseball, false);
  if (auto* trigger = GetComponent<platform::Collider>()) trigger->SetEnabled(false);
}
