/*
 * Turns bat contacts into lasting damage. OnTriggerEnter counts a contact tagged hitTag only while
 * the cat's breakcar is set and alreadyHit_ is clear, then swaps a pair of parts and lowers the
 * bar. Two delayed calls follow each counted hit: ResetHitFlag lets the next one count, and offhit
 * ends the cat's swing. Reaching maxHits calls Wreck, which records "cardone".
 */
#include "game/gameplay/props/CarDamageController.h"

#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"

using gamecore::Show;

void CarDamageController::Register(platform::TypeBuilder<CarDamageController>& t) {
  t.Field("OpenParts", &CarDamageController::OpenParts)
      .Field("CloseParts", &CarDamageController::CloseParts)
      .Field("healthBar", &CarDamageController::healthBar)
      .Field("hitTag", &CarDamageController::hitTag)
      .Field("maxHits", &CarDamageController::maxHits)
      .Field("DestroyObjparticles", &CarDamageController::DestroyObjparticles)
      .Field("hitsound", &CarDamageController::hitsound);
  t.Op<&CarDamageController::ResetHitFlag>("ResetHitFlag")
      .Op<&CarDamageController::offhit>("offhit")
      .Op<&CarDamageController::DestroyCar>("DestroyCar");
}
PLATFORM_REGISTER_COMPONENT(CarDamageController);

void CarDamageController::Start() {
  for (auto& part : OpenParts) Show(part, false);
  for (auto& part : CloseParts) Show(part, true);
  if (healthBar) healthBar->SetFillAmount(1);
}

void CarDamageController::HideBat() {
  if (PlayerDetection::instance) Show(PlayerDetection::instance->Baseball, false);
}

void CarDamageController::OnTriggerEnter(const platform::Contact& other) {
  if (!other.gameObject) return;
  // The cat or a thrown item in the car's way takes the bat away.
  if (!other.gameObject->CompareTag(hitTag)) {
    HideBat();
    return;
  }
  PlayerDetection* cat = PlayerDetection::instance.get();
  if (!cat || !cat->breakcar || alreadyHit_) return;
  alreadyHit_ = true;
  ++currentHits_;
  if (hitsound) hitsound->Play();
  // Hits after the last are held at the limit: with maxHits 5, a sixth makes the count 6, it drops
  // back to 5, and Wreck runs once more.
  if (currentHits_ > maxHits) {
    HideBat();
    gamecore::SetPref(world(), "cardone", 1);
    currentHits_ = maxHits;
  }
  const int i = currentHits_ - 1;
  if (i >= 0) {
    // Each list is checked by itself, so either may be shorter than maxHits; a hit without an
    // entry still counts and lowers the bar.
    if (static_cast<size_t>(i) < OpenParts.size()) Show(OpenParts[i], true);
    if (static_cast<size_t>(i) < CloseParts.size()) Show(CloseParts[i], false);
  }
  // With maxHits 5, the second hit leaves 1 - 2/5 = 0.6. Without the casts, integer division would
  // keep the bar full until the last hit.
  if (healthBar) healthBar->SetFillAmount(1.0f - static_cast<float>(currentHits_) / static_cast<float>(maxHits));
  if (currentHits_ == maxHits) Wreck();
  Invoke<&CarDamageController::ResetHitFlag>(0.2f);
  Invoke<&CarDamageController::offhit>(0.3f);
}

void CarDamageController::Wreck() {
  HideBat();
  // DoorCollision::checkstick polls this value to take the bat away and switch off the door's
  // trigger.
  gamecore::SetPref(world(), "cardone", 1);
  platform::Log::Warning("Destroy Done");
  Show(DestroyObjparticles, true);
}

void CarDamageController::ResetHitFlag() { alreadyHit_ = false; }

void CarDamageController::offhit() {
  if (PlayerDetection::instance) PlayerDetection::instance->breakcar = false;
}

void CarDamageController::DestroyCar() { gameObject().SetActive(false); }
