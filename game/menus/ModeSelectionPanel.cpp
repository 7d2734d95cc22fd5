/*
 * Stores the picked mode and lights the first child of its button. All highlights are cleared
 * before one is set, which keeps a single mode lit. Opening the panel clears them too but leaves
 * the stored "Env" as it is.
 */
#include "game/menus/ModeSelectionPanel.h"

#include "game/gameplay/core/GameplayHelpers.h"

using namespace gamecore;

namespace {

// Gives null for an unset button or one without children, so callers test the result and skip such
// buttons.
platform::GameObject* Highlight(const platform::Ref<platform::GameObject>& button) {
  return button && button->ChildCount() > 0 ? button->GetChild(0) : nullptr;
}

}  // namespace

void ModeSelectionPanel::Register(platform::TypeBuilder<ModeSelectionPanel>& t) {
  t.Field("modebuttons", &ModeSelectionPanel::modebuttons).Field("selectButton", &ModeSelectionPanel::selectButton);
  t.Op<&ModeSelectionPanel::SelectModeBtn>("SelectModeBtn").Op<&ModeSelectionPanel::OffAllModes>("OffAllModes");
}
PLATFORM_REGISTER_COMPONENT(ModeSelectionPanel);

void ModeSelectionPanel::OnEnable() { OffAllModes(); }

void ModeSelectionPanel::SelectModeBtn(int mode) {
  // A mode without a button is no environment the game has: storing it would leave play unable
  // to start.
  if (mode < 0 || mode >= static_cast<int>(modebuttons.size())) return;
  SetPref(world(), "Env", mode);
  OffAllModes();
  if (platform::GameObject* h = Highlight(modebuttons[mode])) h->SetActive(true);
  Show(selectButton, true);
}

void ModeSelectionPanel::OffAllModes() {
  for (auto& button : modebuttons)
    if (platform::GameObject* h = Highlight(button)) h->SetActive(false);
}
