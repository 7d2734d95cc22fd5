// The panel during which Mom must not move.
#include "game/gameplay/characters/InAppPanelStatus.h"

#include "gameplay/characters/MomTestWorld.h"

namespace {

using momtest::MomWorld;
using platform::GameObject;

TEST(InAppPanelStatus, ThePanelPausesMomWhileItShows) {
  MomWorld w(true);
  GameObject* panel = w.world.CreateObject("SettingsPanel");
  // Hidden before the component goes on, so the pause checked below comes from showing the panel.
  panel->SetActive(false);
  panel->AddComponent<InAppPanelStatus>();
  w.Run(0.5f);

  panel->SetActive(true);
  EXPECT_FALSE(w.mom->StartMove);
  EXPECT_FALSE(w.agent->enabled());
  panel->SetActive(false);
  EXPECT_TRUE(w.mom->StartMove);
  EXPECT_TRUE(w.agent->enabled());
}

TEST(InAppPanelStatus, HidingThePanelWhileMomIsDormantStartsHer) {
  MomWorld w;
  GameObject* panel = w.world.CreateObject("Panel");
  panel->AddComponent<InAppPanelStatus>();
  // MomWorld without true leaves out GrannyMoveStart, so she has not set off yet.
  EXPECT_FALSE(w.mom->StartMove);
  panel->SetActive(false);
  EXPECT_TRUE(w.mom->StartMove);
  EXPECT_TRUE(w.agent->hasPath());
}

TEST(InAppPanelStatus, WithoutAGameControllerThePanelDoesNothing) {
  MomWorld w(true);
  // The controller goes before the component is added, so the panel is visible with no game
  // controller present and Mom must keep the movement that GrannyMoveStart gave her.
  w.world.DestroyImmediate(&w.gm->gameObject());
  GameObject* panel = w.world.CreateObject("Panel");
  panel->AddComponent<InAppPanelStatus>();
  EXPECT_TRUE(w.mom->StartMove);
  EXPECT_TRUE(w.agent->enabled());
}

}  // namespace
