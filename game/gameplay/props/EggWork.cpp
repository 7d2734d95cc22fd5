/*
 * Swaps the shell for the yolk when the egg touches an object tagged "Ground", and delayCalling
 * swaps them back after timeDelay seconds.
 */
#include "game/gameplay/props/EggWork.h"

#include "game/gameplay/core/GameplayHelpers.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "game/gameplay/props/SmoothScale.h"
#include "platform/ui/MeshRenderer.h"

using gamecore::Show;

void EggWork::Register(platform::TypeBuilder<EggWork>& t) {
  t.Field("Egg", &EggWork::Egg)
      .Field("EggYalk", &EggWork::EggYalk)
      .Field("SmoothScale", &EggWork::SmoothScale)
      .Field("timeDelay", &EggWork::timeDelay);
  t.Op<&EggWork::delayCalling>("delayCalling");
}
PLATFORM_REGISTER_COMPONENT(EggWork);

void EggWork::OnCollisionEnter(const platform::Contact& other) {
  if (!other.gameObject || !other.gameObject->CompareTag("Ground")) return;
  // Nothing breaks while the cat has something in its paw.
  if (PlayerDetection::instance && PlayerDetection::instance->ispikItem) return;
  Show(EggYalk, true);
  // The egg loses the tag it had, and delayCalling does not give it back.
  gameObject().SetTag("Untagged");
  ShowShell(false);
  Invoke<&EggWork::delayCalling>(timeDelay);
}

void EggWork::delayCalling() {
  ShowShell(true);
  if (SmoothScale) SmoothScale->Reset_Yalk_Scaling();
  Show(EggYalk, false);
}

// Switches only the mesh renderer, so the Egg object itself stays active while its shell is
// invisible.
void EggWork::ShowShell(bool shown) {
  if (Egg)
    if (auto* renderer = Egg->GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(shown);
}
