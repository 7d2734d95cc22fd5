// The controller's life and its aiming ray; the actions (pick, throw, skills, pick-ups, hints)
// are in PlayerDetectionActions.cpp.
#include "game/gameplay/player/PlayerDetection.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "game/gameplay/characters/MouseMachine.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/items/Item.h"
#include "game/gameplay/player/SetOutline.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"

using platform::GameObject;

// The strings are the names under which members are registered, so a renamed member should keep
// its string. `ray` and `hit` are left out; CastAim rewrites them.
void PlayerDetection::Register(platform::TypeBuilder<PlayerDetection>& t) {
  t.Field("gameManager", &PlayerDetection::gameManager)
      .Field("mediation", &PlayerDetection::mediation)
      .Field("cam", &PlayerDetection::cam)
      .Field("catAnim", &PlayerDetection::catAnim)
      .Field("grandma", &PlayerDetection::grandma)
      .Field("detectRange", &PlayerDetection::detectRange)
      .Field("CatPee", &PlayerDetection::CatPee)
      .Field("Baseball", &PlayerDetection::Baseball)
      .Field("ItemPikPos", &PlayerDetection::ItemPikPos)
      .Field("ItemPikBtn", &PlayerDetection::ItemPikBtn)
      .Field("SpecialPikBtn", &PlayerDetection::SpecialPikBtn)
      .Field("ItemThrowBtn", &PlayerDetection::ItemThrowBtn)
      .Field("Attack_Hand", &PlayerDetection::Attack_Hand)
      .Field("Grab_Hand", &PlayerDetection::Grab_Hand)
      .Field("Punch_Hand", &PlayerDetection::Punch_Hand)
      .Field("gun_Hand", &PlayerDetection::gun_Hand)
      .Field("Crosshair", &PlayerDetection::Crosshair)
      .Field("CatFoot", &PlayerDetection::CatFoot)
      .Field("CatBody", &PlayerDetection::CatBody)
      .Field("Fire_gun", &PlayerDetection::Fire_gun)
      .Field("GunBtn", &PlayerDetection::GunBtn)
      .Field("yellowBall", &PlayerDetection::yellowBall)
      .Field("greenBall", &PlayerDetection::greenBall)
      .Field("blueBall", &PlayerDetection::blueBall)
      .Field("spawnPoint", &PlayerDetection::spawnPoint)
      .Field("punch", &PlayerDetection::punch)
      .Field("PunchBtn", &PlayerDetection::PunchBtn)
      .Field("isdetect", &PlayerDetection::isdetect)
      .Field("ispikItem", &PlayerDetection::ispikItem)
      .Field("isGetPunch", &PlayerDetection::isGetPunch)
      .Field("ishitGranny", &PlayerDetection::ishitGranny)
      .Field("isPunch", &PlayerDetection::isPunch)
      .Field("breakcar", &PlayerDetection::breakcar)
      .Field("hitPoint", &PlayerDetection::hitPoint)
      .Field("ItemPiked", &PlayerDetection::ItemPiked)
      .Field("pickiteminfo", &PlayerDetection::pickiteminfo)
      .Field("setOutline", &PlayerDetection::setOutline)
      .Field("Mousemachine", &PlayerDetection::Mousemachine)
      .Field("curr_skill", &PlayerDetection::curr_skill)
      .Field("fireball", &PlayerDetection::fireball)
      .Field("rand", &PlayerDetection::rand)
      .Op<&PlayerDetection::DieCat>("DieCat")
      .Op<&PlayerDetection::GrantReward>("GrantReward")
      .Op<&PlayerDetection::PikBox>("PikBox")
      .Op<&PlayerDetection::PikSpecialItem>("PikSpecialItem")
      .Op<&PlayerDetection::ThrowBox>("ThrowBox")
      .Op<&PlayerDetection::FireGun>("FireGun")
      .Op<&PlayerDetection::AttackPunchBtn>("AttackPunchBtn")
      .Op<&PlayerDetection::AttackCat>("AttackCat")
      .Op<&PlayerDetection::CatWalk>("CatWalk")
      .Op<&PlayerDetection::CatJump>("CatJump")
      .Op<&PlayerDetection::Hitcar>("Hitcar")
      .Op<&PlayerDetection::Hitcarnot>("Hitcarnot")
      .Op<&PlayerDetection::IsPointerOverUIObject>("IsPointerOverUIObject")
      .Op<&PlayerDetection::UpdateTargeting>("UpdateTargeting")
      .Op<&PlayerDetection::ItemPikBtnStatus>("ItemPikBtnStatus")
      .Op<&PlayerDetection::ItemThrowBtnStatus>("ItemThrowBtnStatus")
      .Op<&PlayerDetection::GetPunch>("GetPunch")
      .Op<&PlayerDetection::ThrowItemRandom>("ThrowItemRandom")
      .Op<&PlayerDetection::HideGun>("HideGun")
      .Op<&PlayerDetection::ResetJump>("ResetJump")
      .Op<&PlayerDetection::ResetPunch>("ResetPunch")
      .Op<&PlayerDetection::GrabHandAnim>("GrabHandAnim")
      .Op<&PlayerDetection::AttackHandAnim>("AttackHandAnim")
      .Op<&PlayerDetection::PunchHandAnim>("PunchHandAnim")
      .Op<&PlayerDetection::GunHandAnim>("GunHandAnim");
}
PLATFORM_REGISTER_COMPONENT(PlayerDetection);

// ---- Life ----

void PlayerDetection::Awake() {
  // The first live one wins; a destroyed one reads as absent, so a reloaded scene registers anew.
  if (!instance) instance = this;
}

// WaterCooler acts on 0 and 1 only; any other value would leave both effects as they are.
void PlayerDetection::OnEnable() { rand = world().random().Range(0, 2); }

// These lookups replace whatever the scene had set in the three references. Setting isdetect last
// puts the controller into free look, the mode that can find a first target.
void PlayerDetection::Start() {
  gameManager = world().FindObjectOfType<GameManager>();
  mediation = world().FindObjectOfType<Ads_Manager>();
  cam = platform::Camera::main(world());
  isdetect = true;
}

// After every frame's updates, so the ray sees where the cat and its camera ended up.
void PlayerDetection::LateUpdate() { UpdateTargeting(); }

// ---- Aiming ----

void PlayerDetection::UpdateTargeting() {
  // The order of the tests is the priority of the modes, since more than one flag can be set.
  // After GetPunch with an item in the paw, ispikItem and isGetPunch are both true and Holding
  // runs; with empty paws PunchArmed runs.
  if (isdetect)
    FreeLook();
  else if (ispikItem)
    Holding();
  else if (isGetPunch)
    PunchArmed();
}

// Returns true only when `hit` names a live object, so callers may use hit.gameObject without
// testing it again.
bool PlayerDetection::CastAim() {
  // Cleared first, so that a missing camera or a miss cannot leave the previous frame's object in
  // `hit`.
  hit = platform::RaycastHit{};
  if (!cam) return false;
  ray.origin = cam->transform().position();
  ray.direction = cam->transform().forward();
  // No layer is filtered out, so scenery counts as a hit too and the callers sort the results by
  // tag.
  if (!platform::PhysicsWorld::Of(world()).Raycast(ray.origin, ray.direction, detectRange,
                                                   platform::PhysicsWorld::kAllLayers, hit))
    return false;
  return hit.gameObject.get() != nullptr;
}

// Runs on each frame of free look and sets the target that PikBox later takes. An item or ball
// becomes ItemPiked; anything else clears it.
void PlayerDetection::FreeLook() {
  if (!CastAim()) {
    if (Mousemachine) TellMouseHouse(Mousemachine.get(), false);
    SwitchOffOutline();
    // Must come before the button call: with no target ItemPikBtnStatus hides both pick buttons,
    // while with the old one still set it would hide only the button of that item's kind.
    ItemPiked = nullptr;
    ItemPikBtnStatus(false);
    SetCrosshair(kWhite);
    return;
  }
  GameObject* obj = hit.gameObject.get();
  if (obj->CompareTag("Item") || obj->CompareTag("Ball")) {
    if (auto* outline = obj->GetComponent<SetOutline>()) {
      // When the ray slides straight from one item to another, the old outline goes off before the
      // reference to it is replaced.
      if (setOutline.get() != outline) {
        SwitchOffOutline();
        setOutline = outline;
      }
      outline->OutlineEnable();
    }
    // Set before the button call, which reads ItemPiked to choose between the normal and the
    // special button.
    ItemPiked = obj;
    ItemPikBtnStatus(true);
    SetCrosshair(kGreen);
    // Looking away does not clear this, so it holds the last item or ball aimed at; Holding and
    // ThrowBox read its feeder flag.
    pickiteminfo = obj->GetComponent<Item>();
    if (gameManager && gameManager->ObjInfo) {
      gameManager->ObjInfo->gameObject().SetActive(true);
      if (pickiteminfo) gameManager->ObjInfo->SetText(pickiteminfo->ItemInfo);
    }
  } else {
    SwitchOffOutline();
    if (obj->CompareTag("MouseMachine")) {
      // Reach is measured from the cat's own position, not from the camera. With a detectRange of
      // 5, a house 3 away is hit by the ray but its play button stays off.
      Mousemachine = obj;
      // 2 itself is out of reach.
      TellMouseHouse(obj, platform::Distance(transform().position(), obj->transform().position()) < 2.0f);
    } else if (Mousemachine) {
      // The house is no longer under the ray, so the remembered reference is the only way to
      // switch its button off.
      TellMouseHouse(Mousemachine.get(), false);
    }
    ItemPiked = nullptr;
    ItemPikBtnStatus(false);
    SetCrosshair(kWhite);
    HideItemLabel();
  }
  // Reached on a hit of any kind, so looking from the cooler to another object switches the water
  // off.
  WaterCooler(obj->CompareTag("cooler"));
}

void PlayerDetection::TellMouseHouse(GameObject* house, bool inReach) {
  mouseHousePlayBtn_ = inReach;
  if (auto* machine = house->GetComponent<MouseMachine>()) machine->PlayBtnStatus(inReach);
}

// Keeps one effect for as long as the look lasts. With rand at 1, each frame on the cooler leaves
// the first off and the second on. The first frame on another object draws a new rand and switches
// both off; later frames find neither active and draw nothing.
void PlayerDetection::WaterCooler(bool hitCooler) {
  if (!gameManager) return;
  GameObject* water1 = gameManager->CoolerWater1.get();
  GameObject* water2 = gameManager->CoolerWater2.get();
  if (hitCooler) {
    if (rand == 0) {
      if (water1) water1->SetActive(true);
      if (water2) water2->SetActive(false);
    } else if (rand == 1) {
      if (water1) water1->SetActive(false);
      if (water2) water2->SetActive(true);
    }
  } else if ((water1 && water1->activeSelf()) || (water2 && water2->activeSelf())) {
    // A new look at the cooler may show the other effect.
    rand = world().random().Range(0, 2);
    if (water1) water1->SetActive(false);
    if (water2) water2->SetActive(false);
  }
}

// Runs on each frame while an item is held. ItemPiked is left alone here, because the throw still
// needs it.
void PlayerDetection::Holding() {
  HideItemLabel();
  if (pickiteminfo && pickiteminfo->feeder && gameManager && gameManager->BottleHitMessage)
    gameManager->BottleHitMessage->SetActive(true);
  if (setOutline) {
    // The name is read before SwitchOffOutline clears the reference. Once cleared, this block is
    // skipped, so the line is logged once per outline and not on each frame.
    platform::Log::Info(setOutline->gameObject().name());
    SwitchOffOutline();
  }
  // A miss leaves the point at zero, and that is what ThrowBox then hands to the item.
  hitPoint = platform::Vec3(0);
  if (!CastAim()) {
    platform::Log::Info("in air");
    SetCrosshair(kWhite);
    return;
  }
  hitPoint = hit.point;
  if (hit.gameObject->CompareTag("Granny")) {
    SetCrosshair(kRed);
  } else {
    ItemPikBtnStatus(false);
    SetCrosshair(kGreen);
  }
}

// Keeps ishitGranny up to date for AttackPunchBtn, which passes it to the glove.
void PlayerDetection::PunchArmed() {
  if (setOutline) {
    platform::Log::Info(setOutline->gameObject().name());
    SwitchOffOutline();
  }
  // Only ishitGranny survives a miss; the point itself is zeroed here before the cast.
  hitPoint = platform::Vec3(0);
  // A miss keeps the last aim: the punch still goes where the cat last looked.
  if (!CastAim()) return;
  hitPoint = hit.point;
  if (hit.gameObject->CompareTag("Granny")) {
    ishitGranny = true;
    SetCrosshair(kRed);
  } else {
    ishitGranny = false;
    SetCrosshair(kWhite);
  }
}

// Dropping the reference makes the next item aimed at count as new, even if it is the same one, so
// FreeLook stores it and lights it again.
void PlayerDetection::SwitchOffOutline() {
  if (!setOutline) return;
  setOutline->OutlineDisable();
  setOutline = nullptr;
}

void PlayerDetection::SetCrosshair(platform::Color c) {
  if (Crosshair) Crosshair->color = c;
}

// Called on each frame, so it leaves early once the label is off. FreeLook switches the label on
// again before it sets a text.
void PlayerDetection::HideItemLabel() {
  if (!gameManager || !gameManager->ObjInfo) return;
  platform::Text& label = *gameManager->ObjInfo;
  if (!label.gameObject().activeSelf()) return;
  label.SetText("");
  label.gameObject().SetActive(false);
}

// ---- Buttons ----

void PlayerDetection::ItemPikBtnStatus(bool en) {
  // A target without an Item component, such as a plain ball, is treated like no target: `en` is
  // ignored and both buttons go off.
  Item* item = ItemPiked ? ItemPiked->GetComponent<Item>() : nullptr;
  if (item) {
    GameObject* button = item->isSpecial ? SpecialPikBtn.get() : ItemPikBtn.get();
    if (button) button->SetActive(en);
  } else {
    if (ItemPikBtn) ItemPikBtn->SetActive(false);
    if (SpecialPikBtn) SpecialPikBtn->SetActive(false);
  }
  // Repeated on each frame the target stays in view; GrabHandAnim itself stops showing the hand
  // after the first pick.
  if (en) GrabHandAnim();
}

// Showing the button also brings up the throw hint, until the first throw or drop has been stored.
void PlayerDetection::ItemThrowBtnStatus(bool en) {
  if (ItemThrowBtn) ItemThrowBtn->SetActive(en);
  if (en) AttackHandAnim();
}

bool PlayerDetection::IsPointerOverUIObject() const {
  return platform::UiHitTest::IsPointerOverUi(world(), world().input().pointer);
}
