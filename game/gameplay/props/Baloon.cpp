/*
 * Cycles a balloon between shown and popped. Effect pops it through BaloonPop, which schedules
 * EnableBallonObject, and that picks a new variant and clears isPos, the flag that lets Effect
 * work again.
 */
#include "game/gameplay/props/Baloon.h"

#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/ParticleSystem.h"

using gamecore::Show;

void Baloon::Register(platform::TypeBuilder<Baloon>& t) {
  t.Field("Baloons", &Baloon::Baloons)
      .Field("baloonObject", &Baloon::baloonObject)
      .Field("confettiFx", &Baloon::confettiFx)
      .Field("isPos", &Baloon::isPos)
      .Field("baloonpopsound", &Baloon::baloonpopsound);
  t.Op<&Baloon::Effect>("Effect")
      .Op<&Baloon::EnableBallonObject>("EnableBallonObject")
      .Op<&Baloon::BaloonPop>("BaloonPop");
}
PLATFORM_REGISTER_COMPONENT(Baloon);

void Baloon::Start() { EnableBallonObject(); }

void Baloon::EnableBallonObject() {
  isPos = false;
  // All variants go off first, so that only the one drawn next shows; the same one can be drawn
  // twice running.
  for (auto& variant : Baloons) Show(variant, false);
  // A balloon without variants still comes back as a whole.
  if (!Baloons.empty()) Show(Baloons[world().random().Range(0, static_cast<int>(Baloons.size()))], true);
  Show(baloonObject, true);
}

void Baloon::Effect() {
  if (isPos) return;
  // Set before the pop, so another Effect call during the 5 s wait does nothing.
  isPos = true;
  BaloonPop();
}

void Baloon::BaloonPop() {
  Show(baloonObject, false);
  if (GameManager::instance) {
    GameManager::instance->PlayPopSound();
    GameManager::instance->Vibrate();
  }
  if (confettiFx) confettiFx->Play();
  if (baloonpopsound) baloonpopsound->Play();
  Invoke<&Baloon::EnableBallonObject>(5.0f);
}
