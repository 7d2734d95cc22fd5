/*
 * Sends a thrown shot after Mom and plays its skill on her at the touch. ThrowBox arms the shot
 * with a skill, Update then homes in frame by frame, and a contact with Mom, solid or trigger,
 * passes that skill to GrantReward. GunShotEnd is a separate component that destroys its own
 * object on the same contacts.
 */
#include "game/gameplay/items/GunShot.h"

#include "game/gameplay/characters/Granny.h"
#include "game/gameplay/core/GameManager.h"

namespace {
bool IsMom(const platform::Contact& other) { return other.gameObject && other.gameObject->CompareTag("Granny"); }
}  // namespace

void GunShot::Register(platform::TypeBuilder<GunShot>& t) {
  t.Field("attack", &GunShot::attack).Field("curr_skill", &GunShot::curr_skill);
  t.Op<&GunShot::ThrowBox>("ThrowBox");
}
PLATFORM_REGISTER_COMPONENT(GunShot);

void GunShot::ThrowBox(int skill) {
  // Detached first, so the flying shot no longer moves along with whatever carried it.
  gameObject().SetParent(nullptr);
  curr_skill = skill;
  attack = true;
}

void GunShot::Update() {
  if (!attack || !Granny::instance) return;
  // Wherever the cat aimed, the shot goes for Mom where she is now.
  const platform::Vec3 mom = Granny::instance->transform().position();
  // Scaled by frame time, so the pace does not depend on the frame rate: at speed 10, a 0.02 s
  // frame covers at most 0.2 units.
  transform().SetPosition(platform::MoveTowards(transform().position(), mom, speed * world().time().deltaTime));
}

void GunShot::OnCollisionEnter(const platform::Contact& other) { Touched(other); }
void GunShot::OnTriggerEnter(const platform::Contact& other) { Touched(other); }

void GunShot::Touched(const platform::Contact& other) {
  if (IsMom(other) && GameManager::instance) GameManager::instance->GrantReward(curr_skill);
}

void GunShotEnd::Register(platform::TypeBuilder<GunShotEnd>&) {}
PLATFORM_REGISTER_COMPONENT(GunShotEnd);

void GunShotEnd::OnCollisionEnter(const platform::Contact& other) {
  if (IsMom(other)) world().Destroy(&gameObject());
}
void GunShotEnd::OnTriggerEnter(const platform::Contact& other) {
  if (IsMom(other)) world().Destroy(&gameObject());
}
