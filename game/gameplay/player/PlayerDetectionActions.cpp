// What the cat does: pick, throw and drop, the skill gun and glove, the push, walk and jump, the
// pick-ups that walk into its trigger, and the first-use hint hands.
#include "game/Ads_Data/Ads_Manager.h"
#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/items/GunPickUp.h"
#include "game/gameplay/items/GunShot.h"
#include "game/gameplay/items/Item.h"
#include "game/gameplay/onboarding/Tutorial.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "game/gameplay/player/Punching.h"
#include "platform/animation/Animator.h"

using gamecore::Show;
using platform::GameObject;

bool PlayerDetection::Pref(const char* key) const { return gamecore::GetPref(world(), key) != 0; }

void PlayerDetection::SetPref(const char* key, int value) { gamecore::SetPref(world(), key, value); }

// ---- Pick, throw, drop ----

void PlayerDetection::PikBox() {
  // This also runs as an ad's callback, when the earlier target may be gone; nothing changes in
  // that case.
  if (!ItemPiked) return;
  isdetect = false;
  ispikItem = true;
  if (catAnim) catAnim->SetTrigger("grab");
  if (auto* item = ItemPiked->GetComponent<Item>()) item->PikBox(ItemPikPos.get());
  ItemPikBtnStatus(false);
  // The stored key makes this block run on one pick per installation.
  if (!Pref("FirtsGrab")) {
    Show(Grab_Hand, false);
    SetPref("FirtsGrab", 1);
    // The first pick of an installation arms the in-game ad prompt.
    if (GameManager::instance) GameManager::instance->InvokeCalling();
  }
  if (Tutorial::instance) Tutorial::instance->ItemPik();
  // A pick sets Mom moving; StartMove keeps later picks from starting her again.
  if (Granny::instance && !Granny::instance->StartMove) Granny::instance->GrannyMoveStart();
  ItemThrowBtnStatus(true);
}

void PlayerDetection::PikSpecialItem() {
  // The pick happens when the ad closes, on whatever is aimed at then.
  if (mediation) mediation->ShowInterstitial(Ads_Manager::RewardUserDelegate::Bind(this, &PlayerDetection::PikBox));
}

void PlayerDetection::ThrowBox() {
  // Placed before the holding test, so the feeder's message goes away even when nothing is thrown.
  if (pickiteminfo && pickiteminfo->feeder && gameManager) Show(gameManager->BottleHitMessage, false);
  // A second press finds ispikItem cleared and does nothing, so one pick gives one throw.
  if (!ispikItem) return;
  ispikItem = false;
  ItemThrowBtnStatus(false);
  CompleteThrowHint();
  if (ItemPiked)
    if (auto* item = ItemPiked->GetComponent<Item>()) item->ThrowBox(hitPoint);
  isdetect = true;
  if (Tutorial::instance) Tutorial::instance->ItemThrow();
}

// Leaves ispikItem set on purpose for its callers: FireGun or AttackPunchBtn clears it once the
// skill is used.
void PlayerDetection::ThrowItemRandom() {
  if (!ispikItem) return;
  ItemThrowBtnStatus(false);
  CompleteThrowHint();
  if (ItemPiked)
    if (auto* item = ItemPiked->GetComponent<Item>()) item->RandomThrow();
}

// ---- Skills ----

void PlayerDetection::GrantReward(int skill) {
  if (gameManager) Show(gameManager->EnvVideoPickups, false);
  if (skill <= 2) {
    Show(Fire_gun, true);
    Show(GunBtn, true);
    GunHandAnim();
    ThrowItemRandom();
  }
  curr_skill = skill;
  if (skill >= 0 && skill <= 2) {
    // The order of this array is the skill number: 1 picks greenBall.
    const platform::Ref<GameObject>* shots[] = {&yellowBall, &greenBall, &blueBall};
    GameObject* shotTemplate = shots[skill]->get();
    if (!shotTemplate) return;
    GameObject* shot = world().Instantiate(*shotTemplate, spawnPoint.get());
    // The shot is a child of spawnPoint, so zero position and identity rotation put it exactly
    // there, whatever pose the template had.
    shot->transform().SetLocalPosition(platform::Vec3(0));
    shot->transform().SetLocalRotation(platform::Quat(1, 0, 0, 0));
    // A template kept switched off in the scene still yields a live shot.
    shot->SetActive(true);
    // Kept for FireGun, which launches this shot with the curr_skill stored above.
    fireball = shot;
  } else if (skill == 3) {
    GetPunch();
  }
}

void PlayerDetection::FireGun() {
  if (!Pref("FirtsGun")) {
    SetPref("FirtsGun", 1);
    Show(gun_Hand, false);
  }
  Show(GunBtn, false);
  if (fireball)
    if (auto* shot = fireball->GetComponent<GunShot>()) shot->ThrowBox(curr_skill);
  // Free look returns here, and ispikItem, which the drop in GrantReward left set, is cleared with
  // it.
  isdetect = true;
  ispikItem = false;
  // The gun stays visible for 1.5 seconds after the shot, while its button goes at once.
  Invoke<&PlayerDetection::HideGun>(1.5f);
}

void PlayerDetection::HideGun() { Show(Fire_gun, false); }

void PlayerDetection::GetPunch() {
  isdetect = false;
  // The item falls, but the aim stays in holding mode until the punch is thrown.
  ThrowItemRandom();
  isGetPunch = true;
  Show(punch, true);
  Show(PunchBtn, true);
  PunchHandAnim();
  if (gameManager) Show(gameManager->EnvVideoPickups, false);
}

void PlayerDetection::AttackPunchBtn() {
  // Cleared below, so a second press does nothing until GetPunch arms the glove again.
  if (!isGetPunch) return;
  isdetect = true;
  isGetPunch = false;
  ispikItem = false;
  if (!Pref("FirtsPunch")) {
    SetPref("FirtsPunch", 1);
    Show(Punch_Hand, false);
  }
  Show(PunchBtn, false);
  if (punch)
    if (auto* glove = punch->GetComponent<Punching>()) glove->Attack(ishitGranny);
}

// ---- Push, walk, jump, death pose ----

void PlayerDetection::AttackCat() {
  // A second push extends the window to half a second after itself.
  if (isPunch) CancelInvoke<&PlayerDetection::ResetPunch>();
  if (catAnim) catAnim->SetTrigger("push");
  isPunch = true;
  // Pushes at 0.0 s and 0.3 s close the window at 0.8 s, not 0.5 s. While it is open, an item that
  // collides with the cat is knocked or broken.
  Invoke<&PlayerDetection::ResetPunch>(0.5f);
  // Mom reacts at once when she is near, with no contact needed; a distance of exactly 1.1 still
  // counts.
  if (grandma && platform::Distance(transform().position(), grandma->transform().position()) <= 1.1f)
    if (auto* mom = grandma->GetComponent<Granny>()) mom->AngryReaction();
}

void PlayerDetection::ResetPunch() { isPunch = false; }

void PlayerDetection::CatWalk(bool en) {
  if (catAnim) catAnim->SetBool("isWalking", en);
}

void PlayerDetection::CatJump(bool en) {
  // Letting go of the button is ignored: the timer below ends the jump pose, not the release.
  if (!en) return;
  if (catAnim) catAnim->SetBool("isJumping", true);
  Invoke<&PlayerDetection::ResetJump>(1.0f);
}

void PlayerDetection::ResetJump() {
  if (catAnim) catAnim->SetBool("isJumping", false);
}

void PlayerDetection::DieCat() {
  Show(CatFoot, false);
  Show(CatBody, true);
}

void PlayerDetection::Hitcar() { breakcar = true; }
void PlayerDetection::Hitcarnot() { breakcar = false; }

// ---- Pick-ups ----

void PlayerDetection::OnTriggerEnter(const platform::Contact& other) {
  GameObject* obj = other.gameObject.get();
  if (!obj) return;
  // Counts a pick-up toward the current quest if it is one of two numbers. A gem passes 2 and 7,
  // so it adds nothing under quest 4.
  auto countIn = [&](int a, int b) {
    const int quest = gamecore::GetPref(world(), "Quest");
    if ((quest == a || quest == b) && gameManager) gameManager->AddTargetAchived();
  };
  if (obj->CompareTag("Gem")) {
    // Switched off before the rewards, so the same gem cannot be collected twice.
    obj->SetActive(false);
    if (gameManager) gameManager->AddCoins(1);
    countIn(2, 7);
  } else if (obj->CompareTag("Key")) {
    obj->SetActive(false);
    if (gameManager) gameManager->AddKeys(1);
    countIn(4, 8);
  } else if (obj->CompareTag("ChestBox")) {
    // Without a key the chest keeps its tag and opens on a later visit.
    const int keys = gamecore::GetPref(world(), "CatKeys");
    if (keys < 1) return;
    // The key is spent before UpdateKeys is called, so that call finds the new count: 3 keys
    // become 2.
    gamecore::SetPref(world(), "CatKeys", keys - 1);
    if (gameManager) gameManager->UpdateKeys();
    // Without its tag the chest no longer matches this branch, so it pays its 10 coins once.
    obj->SetTag("Untagged");
    // The lid must stay the chest's first child for the opening animation to play.
    if (GameObject* lid = obj->FirstChild())
      if (auto* anim = lid->GetComponent<platform::Animator>()) anim->SetTrigger("openChest");
    if (gameManager) gameManager->AddCoins(10);
    countIn(4, 8);
  } else if (obj->CompareTag("Punch")) {
    if (auto* zone = obj->GetComponent<GunPickUp>()) zone->EnterPunchPlayer();
  } else if (obj->CompareTag("GunShoks")) {
    if (auto* zone = obj->GetComponent<GunPickUp>()) zone->EnterPlayer();
  }
}

void PlayerDetection::OnTriggerExit(const platform::Contact& other) {
  GameObject* obj = other.gameObject.get();
  if (!obj || !(obj->CompareTag("GunShoks") || obj->CompareTag("Punch"))) return;
  // Walking out and back in opens the zone's offer again.
  if (auto* zone = obj->GetComponent<GunPickUp>()) zone->isShowPanel = false;
}

// ---- First-use hint hands ----

void PlayerDetection::GrabHandAnim() {
  // The hint returns on each call until PikBox stores the key with the first pick.
  if (!Pref("FirtsGrab")) Show(Grab_Hand, true);
}

void PlayerDetection::AttackHandAnim() {
  if (!Pref("FirtsAttack")) Show(Attack_Hand, true);
}

void PlayerDetection::PunchHandAnim() {
  // AttackPunchBtn stores this key, so arming the glove without punching leaves the hint due.
  if (!Pref("FirtsPunch")) Show(Punch_Hand, true);
}

void PlayerDetection::GunHandAnim() {
  if (!Pref("FirtsGun")) Show(gun_Hand, true);
}

// Both the aimed throw and the forced drop come here, so a drop also completes the throw hint for
// good.
void PlayerDetection::CompleteThrowHint() {
  if (Pref("FirtsAttack")) return;
  SetPref("FirtsAttack", 1);
  Show(Attack_Hand, false);
}
