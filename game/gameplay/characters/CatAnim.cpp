/*
 * Joins the prefix and the state on each enable, so "Sit" plays "Cat_Sit"; without an animator
 * nothing happens.
 */
#include "game/gameplay/characters/CatAnim.h"

#include "platform/animation/Animator.h"

void CatAnim::Register(platform::TypeBuilder<CatAnim>& t) {
  t.Field("anim", &CatAnim::anim).Field("state", &CatAnim::state);
}
PLATFORM_REGISTER_COMPONENT(CatAnim);

void CatAnim::OnEnable() {
  if (anim) anim->Play("Cat_" + state);
}
