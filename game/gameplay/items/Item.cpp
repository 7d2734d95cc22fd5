/*
 * Takes one item from where it floats, through the paw and a throw or drop, to its impact. PikBox
 * parents it to the hand and starts two tweens; the finished move sets the shared ItemPicked, and
 * ThrowBox sets attack so that Update moves the item toward target. The contact callbacks count a
 * touch as the impact of a throw while both flags are set, and clear both there. A drop through
 * RandomThrow is left to physics instead.
 */
#include "game/gameplay/items/Item.h"

#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/onboarding/Tutorial.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "game/gameplay/props/Baloon.h"
#include "game/gameplay/props/Football.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

using platform::GameObject;
using platform::RigidbodyConstraints;

void Item::Register(platform::TypeBuilder<Item>& t) {
  t.Field("playerDetection", &Item::playerDetection)
      .Field("gameManager", &Item::gameManager)
      .Field("rb", &Item::rb)
      .Field("t", &Item::t)
      .Field("attack", &Item::attack)
      .Field("hit", &Item::hit)
      .Field("target", &Item::target)
      .Field("HitGrannyFx", &Item::HitGrannyFx)
      .Field("DropSoundFx", &Item::DropSoundFx)
      .Field("BreakSound", &Item::BreakSound)
      .Field("isDart", &Item::isDart)
      .Field("ItemPieces", &Item::ItemPieces)
      .Field("rotate", &Item::rotate)
      .Field("rotate_Angle", &Item::rotate_Angle)
      .Field("isSpecial", &Item::isSpecial)
      .Field("SpecialParticles", &Item::SpecialParticles)
      .Field("isFootball", &Item::isFootball)
      .Field("ItemInfo", &Item::ItemInfo)
      .Field("feeder", &Item::feeder)
      .Op<&Item::PikBox>("PikBox")
      .Op<&Item::RandomThrow>("RandomThrow")
      .Op<&Item::HitItem>("HitItem")
      .Op<&Item::SpecialPartclesOn>("SpecialPartclesOn")
      .Op<&Item::DestroyItem>("DestroyItem");
}
PLATFORM_REGISTER_COMPONENT(Item);

namespace {
constexpr float kExplosionForce = 200;
constexpr float kExplosionRadius = 5;
constexpr float kDropForce = 400;
}  // namespace

// ---- Life ----

void Item::OnEnable() {
  // The cat may still be switched off behind the intro; its push must still reach us later.
  playerDetection = world().FindObjectOfType<PlayerDetection>(true);
  // Unlike the lookup above, this one does not ask for switched-off objects. While it finds
  // nothing, sounds and quest counts are skipped.
  gameManager = world().FindObjectOfType<GameManager>();
  SetLayerByName("GroundedItem");
}

void Item::Start() {
  rb = GetComponent<platform::Rigidbody>();
  // Items float where the scene put them until a throw lands, a drop or a push.
  if (rb) rb->useGravity = false;
}

void Item::Update() {
  if (!attack) return;
  // A hit left true would end the flight on its first frame, which is why ThrowBox clears it.
  if (hit) {
    attack = false;
    return;
  }
  // The spin is per frame, not per second.
  if (rotate) transform().Rotate(platform::Vec3(rotate_Angle, 0, 0));
  // MoveTowards does not overshoot: a 0.02 s frame moves the item 0.6 units, or less when the
  // target is nearer. Arriving does not clear attack; a contact does.
  transform().SetPosition(platform::MoveTowards(transform().position(), target, speed * world().deltaTime()));
}

// ---- Pick, throw, drop ----

void Item::PikBox(GameObject* parent) {
  // Picked again before the last throw's sparkles came back on: they stay off in the paw.
  CancelInvoke<&Item::SpecialPartclesOn>();
  SetLayerByName("Item");
  if (isSpecial && SpecialParticles) SpecialParticles->SetActive(false);
  if (isFootball && Football::instance) Football::instance->EnableGoalKeeper();
  // From here local zero is the hand anchor, which is where both tweens lead.
  gameObject().SetParent(parent, true);
  if (rb) {
    rb->useGravity = false;
    rb->isKinematic = false;
    // Frozen so that physics cannot shift the item in the paw. Both ways out, ThrowBox and
    // RandomThrow, lift the constraints again.
    rb->constraints = RigidbodyConstraints::FreezeAll;
  }
  // The callback can outlive the item, so it holds a reference that it tests again when it runs.
  platform::Ref<Item> self(this);
  // A second pick must end the first motion before its handles are overwritten, or two tweens
  // would drive the same transform.
  StopPickMotion();
  pickTurn_ = platform::TweenLocalRotation(gameObject(), platform::Vec3(0), t);
  pickMove_ = platform::TweenLocalPosition(gameObject(), platform::Vec3(0), t, {.onComplete = [self] {
                                 Item* item = self.get();
                                 if (!item) return;
                                 item->hit = false;
                                 ItemPicked = true;
                                 if (item->isDart && Tutorial::instance)
                                   Tutorial::instance->ShowMsg("Find Balloon to Pop it;");
                               }});
  platform::Log::Warning("+++++++++++++++++++++ Pick Box +++++++++++++++++++");
}

void Item::ThrowBox(platform::Vec3 hitPoint) {
  // Thrown before it reached the paw: its impact must still be the throw's impact.
  if (StopPickMotion()) ItemPicked = true;
  // The sparkles return two seconds after release; PikBox cancels this call if the item is picked
  // again sooner.
  Invoke<&Item::SpecialPartclesOn>(2.0f);
  gameObject().SetParent(nullptr, true);
  if (rb) rb->constraints = RigidbodyConstraints::None;
  target = hitPoint;
  // A zero point stands for no aim. With the camera at (0, 2, 0) looking along (0, 0, 1), the
  // target becomes (0, 2, 100).
  if (hitPoint == platform::Vec3(0)) {
    // The aim found nothing: fly straight ahead of the camera.
    if (auto* cam = platform::Camera::main(world()))
      target = cam->transform().position() + 100.0f * cam->transform().forward();
  }
  attack = true;
  // The pick motion clears hit when it completes, so after an early throw it may still be true
  // from the last flight.
  hit = false;
  if (isFootball && Football::instance) Football::instance->DisableGoalKeeper();
  platform::Log::Warning("+++++++++++++++++++++ Throw Box +++++++++++++++++++");
}

// Leaves attack alone and ignores the result of StopPickMotion: a drop is not an aimed flight, so
// Update does not steer it. Gravity and one forward force carry it.
void Item::RandomThrow() {
  StopPickMotion();
  Invoke<&Item::SpecialPartclesOn>(2.0f);
  gameObject().SetParent(nullptr, true);
  if (rb) {
    rb->constraints = RigidbodyConstraints::None;
    rb->useGravity = true;
    rb->AddForce(transform().forward() * kDropForce, platform::ForceMode::Force);
  }
  hit = false;
  if (isFootball && Football::instance) Football::instance->DisableGoalKeeper();
}

bool Item::StopPickMotion() {
  // Left running after the item leaves the paw, the motion would pull it toward the world origin.
  platform::TweenRunner& tweens = world().tweens();
  // Asked before the kill, since a killed tween no longer counts as active.
  const bool running = pickMove_ && tweens.IsActive(pickMove_);
  tweens.Kill(pickMove_);
  tweens.Kill(pickTurn_);
  // Zero means no motion, so a second call returns false and ThrowBox then leaves ItemPicked as it
  // is.
  pickMove_ = pickTurn_ = 0;
  return running;
}

void Item::SpecialPartclesOn() {
  if (isSpecial && SpecialParticles) SpecialParticles->SetActive(true);
}

// ---- Impacts ----

void Item::OnCollisionEnter(const platform::Contact& other) {
  GameObject* obj = other.gameObject.get();
  if (!obj) return;
  // ItemPicked is shared by all items while attack belongs to this one, so an item at rest does
  // not take another's throw for its own.
  if (ItemPicked && attack) {
    // Recorded before attack is cleared below, so that objects whose callbacks run later in this
    // step still see the item as in flight.
    EndFlight();
    SetLayerByName("GroundedItem");
    ItemPicked = false;
    if (rb) rb->useGravity = true;
    platform::Log::Info("Collision Occour");
    if (!obj->CompareTag("Granny")) {
      attack = false;
      hit = true;
      PlaySound(DropSoundFx);
      DestroyItem();
      return;
    }
    platform::Log::Info("Hit with granny");
    attack = false;
    hit = true;
    // The force and the sound come before the break, which destroys the body that the force acts
    // on.
    Knock();
    PlaySound(HitGrannyFx);
    DestroyItem();
    // For an item with pieces, DestroyItem has already called Mom's AngryReaction, so the chase
    // call comes after it.
    if (auto* mom = obj->GetComponent<Granny>()) mom->GrannyFollow(isSpecial);
    if (Tutorial::instance) Tutorial::instance->ShowMsg("Ran Away From Mom and Hide To Survive");
    const int quest = gamecore::GetPref(world(), "Quest");
    // Quests 3 and 6 count hits on Mom; breaks are counted separately in BreakIntoPieces.
    if ((quest == 3 || quest == 6) && gameManager) gameManager->AddTargetAchived();
  } else if (obj->CompareTag("Player") && playerDetection && playerDetection->isPunch) {
    // A push reaches an item that is not in aimed flight, and such an item may still be floating
    // without gravity.
    if (rb) rb->useGravity = true;
    HitItem();
  }
}

void Item::OnTriggerEnter(const platform::Contact& other) {
  GameObject* obj = other.gameObject.get();
  if (!obj || !(ItemPicked && attack)) return;
  EndFlight();
  SetLayerByName("GroundedItem");
  ItemPicked = false;
  if (rb) rb->useGravity = true;
  attack = false;
  hit = true;
  // A balloon ends the flight without a break, even for an item with pieces; a dart also sets off
  // its effect.
  if (obj->CompareTag("Baloons")) {
    Knock();
    platform::Log::Info(obj->name());
    if (isDart)
      if (auto* balloon = obj->GetComponent<Baloon>()) balloon->Effect();
    return;
  }
  PlaySound(DropSoundFx);
  Knock();
  DestroyItem();
}

void Item::EndFlight() { flightEndedAt = world().time().fixedTime; }

// Exact comparison works because the stored value is a copy of the same clock. A flight ended at
// 12.5 still counts while fixedTime is 12.5 and no longer at the next step.
bool Item::InAimedFlightThisStep() const { return attack || flightEndedAt == world().time().fixedTime; }

void Item::HitItem() {
  // A push break skips DestroyItem, so Mom's AngryReaction is not called from here.
  if (ItemPieces) {
    BreakIntoPieces();
    return;
  }
  if (rb) rb->constraints = RigidbodyConstraints::None;
  Knock();
  PlaySound(HitGrannyFx);
}

void Item::DestroyItem() {
  if (!ItemPieces) return;
  BreakIntoPieces();
  if (Granny::instance) Granny::instance->AngryReaction();
}

// Callers must have checked ItemPieces, which is used here without a test.
void Item::BreakIntoPieces() {
  if (rb) world().Destroy(rb.get());
  // The first child is taken to be the whole model, so the order of children in the scene matters.
  if (GameObject* intact = gameObject().FirstChild()) intact->SetActive(false);
  gameObject().SetTag("Untagged");
  ItemPieces->SetActive(true);
  SetEnabled(false);
  PlaySound(BreakSound);
  const int quest = gamecore::GetPref(world(), "Quest");
  if ((quest == 1 || quest == 5) && gameManager) gameManager->AddTargetAchived();
}

void Item::Knock() {
  if (rb)
    rb->AddExplosionForce(kExplosionForce, transform().position(), kExplosionRadius, 0, platform::ForceMode::Force);
}

// The clip plays on the manager's source, so it does not depend on this item's own object.
void Item::PlaySound(const std::shared_ptr<platform::AudioClip>& clip) {
  if (gameManager && gameManager->ItemAudioSource && clip) gameManager->ItemAudioSource->PlayOneShot(clip);
}

void Item::SetLayerByName(const char* layer) {
  const int index = world().layers().NameToLayer(layer);
  // An unknown layer name gives a negative index, and the object then keeps its layer.
  if (index >= 0) gameObject().SetLayer(index);
}
