// The mode selection panel: one highlight, the last choice in "Env", the confirm button shown, and
// a mode without a button ignored.
#include "menus/MenuTestWorld.h"

#include "game/menus/ModeSelectionPanel.h"

#include <gtest/gtest.h>

namespace menutest {
namespace {

// The panel is built inactive, so its buttons and confirm button are in place before the component
// first becomes active. Highlights start on, which makes their removal on opening visible.
struct ModePanel {
  ModePanel() {
    panel = m.Object("ModeSelectionPanel", nullptr, false);
    mode = panel->AddComponent<ModeSelectionPanel>();
    for (const char* name : {"Home", "Office", "Outdoor"}) {
      auto* button = m.Object(name, panel);
      m.Object("Highlight", button);  // on as the scene left it
      mode->modebuttons.push_back(button);
    }
    confirm = m.Object("Select", panel, false);
    mode->selectButton = confirm;
    panel->SetActive(true);
  }
  // The highlight is read as each button's first child, so nothing may be added to a button before
  // it.
  std::vector<bool> Highlights() const {
    std::vector<bool> out;
    for (auto& b : mode->modebuttons) out.push_back(b->GetChild(0)->activeSelf());
    return out;
  }

  MenuWorld m;
  platform::GameObject* panel;
  ModeSelectionPanel* mode;
  platform::GameObject* confirm;
};

// The first opening clears the scene's highlights, the second clears the one set by choosing mode
// 2. Reopening changes neither the stored 2 nor the confirm button.
TEST(ModeSelectionPanel, OpeningRemovesEveryHighlightAndLeavesEnvAndTheConfirmButton) {
  ModePanel p;
  EXPECT_EQ(p.Highlights(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(p.confirm->activeSelf());
  p.mode->SelectModeBtn(2);
  p.panel->SetActive(false);
  p.panel->SetActive(true);
  EXPECT_EQ(p.Highlights(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(p.m.Pref("Env"), 2);
  EXPECT_TRUE(p.confirm->activeSelf()) << "the confirm button keeps its visibility";
}

TEST(ModeSelectionPanel, TheLastChoiceIsTheOneHighlightAndTheStoredEnv) {
  struct Case {
    std::vector<int> presses;
    std::vector<bool> highlights;
    int env;
  };
  const Case cases[] = {
      {{1}, {false, true, false}, 1},
      {{1, 0}, {true, false, false}, 0},
      {{2, 2}, {false, false, true}, 2},  // twice is once
  };
  // Every case gets a new panel and store, so no highlight or "Env" value carries over.
  for (const Case& c : cases) {
    ModePanel p;
    for (int mode : c.presses) p.mode->SelectModeBtn(mode);
    EXPECT_EQ(p.Highlights(), c.highlights);
    EXPECT_EQ(p.m.Pref("Env"), c.env);
    EXPECT_TRUE(p.confirm->activeSelf());
  }
}

// Mode 1 is chosen first, so a wrongly accepted mode would change a known state. With three
// buttons, -1 lies below the range and 3 is the first index past it.
TEST(ModeSelectionPanel, AModeWithoutAButtonIsIgnored) {
  for (int mode : {-1, 3, 7}) {
    ModePanel p;
    p.mode->SelectModeBtn(1);
    p.mode->SelectModeBtn(mode);
    EXPECT_EQ(p.m.Pref("Env"), 1) << mode;
    EXPECT_EQ(p.Highlights(), (std::vector<bool>{false, true, false})) << mode;
  }
}

}  // namespace
}  // namespace menutest
