// The shipping menu scene, loaded by the scene loader from the repository's assets and stepped
// like a run: it must load and play without an error, hold the gameplay scene's own cat and Mom
// materials, carry a look chosen in its shop into play, and have its wheel pay the segment under
// the needle.
#include "game/gameplay/core/CoinManager.h"
#include "game/gameplay/core/GameManager.h"
#include "game/menus/PlayerSelection.h"
#include "game/menus/SpinWheelController.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace menutest {
namespace {

constexpr float kFrame = 1.0f / 60;
// The menu is loaded by its build index, so the first test also fixes its place in the scene list.
constexpr int kMenuBuildIndex = 1;

// Starts at this source file's folder and climbs three levels, through tests/game and tests to the
// repository root, so the path does not depend on the working directory if the compiler was given
// an absolute source path.
std::string AssetsDir() {
  auto here = std::filesystem::path(__FILE__).parent_path();  // tests/game/menus/
  return (here.parent_path().parent_path().parent_path() / "assets").string();
}

class MenuScene {
 public:
  // The managers are static and outlive a world, so they are cleared before a new one is built.
  // Preferences are filled before the scene loads, so that objects find them when they wake.
  explicit MenuScene(std::map<std::string, int> prefs = {}) {
    GameManager::instance.Reset();
    CoinManager::Instance.Reset();
    world = std::make_unique<platform::World>();
    auto& store = world->AddSystem<platform::Preferences>("");
    for (auto& [key, value] : prefs) store.SetInt(key, value);
    world->AddSystem<platform::Device>();
    auto scenes = platform::SetUpScenes(*world, AssetsDir());
    EXPECT_TRUE(scenes.ok()) << scenes.message();
    // A constructor cannot use the fatal ASSERT macros, so failures are recorded and ok stays
    // false. Each test asserts ok before it touches the scene.
    if (!scenes.ok()) return;
    manager = scenes.value();
    // Registered before the first load, so it also serves scenes loaded later, such as gameplay
    // after the play button. The navigation mesh is built just for scenes that hold a source,
    // inactive ones included.
    manager->OnSceneBuilt.push_back([](platform::World& w) {
      if (!w.FindObjectsOfType<platform::NavMeshSource>(true).empty()) platform::NavMeshWorld::Of(w).Build();
    });
    platform::NavMeshWorld::Of(*world);
    auto loaded = manager->LoadSceneNow(kMenuBuildIndex);
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    ok = loaded.ok();
  }
  // Runs before the members are destroyed, so the static managers are cleared while the world
  // still exists.
  ~MenuScene() {
    GameManager::instance.Reset();
    CoinManager::Instance.Reset();
  }
  // Steps at 60 frames a second. The float sum may give a frame more or less than s times 60, so
  // tests leave a margin around timed events.
  void Seconds(float s) {
    for (float t = 0; t < s; t += kFrame) world->Step(kFrame);
  }
  platform::GameObject* At(const std::string& path) const { return world->FindByPath(path); }
  // Fires the click handler directly, without a hit test, so a button that is hidden or covered
  // still responds. The path must exist. A failed ASSERT here leaves only this helper, not the
  // calling test.
  void Press(const std::string& path) {
    auto* button = At(path)->GetComponent<platform::Button>();
    ASSERT_TRUE(button) << path;
    button->onClick.Fire();
  }

  // Declared first, so the log is captured from before the world is created until after it is
  // destroyed.
  platform::LogCapture log;
  std::unique_ptr<platform::World> world;
  platform::SceneManager* manager = nullptr;
  bool ok = false;
};

// Anything above or below Info counts as a failure. ADD_FAILURE does not stop the loop, so one run
// reports all such lines.
void ExpectQuiet(const platform::LogCapture& log) {
  for (auto& line : log.Lines())
    if (line.level != platform::LogLevel::Info) ADD_FAILURE() << "logged: " << line.text;
}

// The same tour runs twice: once with an empty store, where the cat shop plays its showcase, and
// once with progress, a rating and coins stored.
TEST(ShippingMenuScene, IsBuildIndexOneAndPlaysWithoutAnErrorOnAFirstRunAndForAReturningPlayer) {
  for (auto prefs : {std::map<std::string, int>{}, std::map<std::string, int>{{"Quest", 5}, {"FirstSelection", 1},
                                                                            {"Rating", 3}, {"CatCoins", 900}}}) {
    MenuScene s(prefs);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.manager->activeSceneName(), "MainMenu");
    s.Seconds(1);
    for (std::string shop : {"CatSkins", "MomLooks"}) {
      s.Press("MenuCanvas/HomeScreen/" + shop + "Button");
      s.Seconds(6);  // past the showcase of a first run
      s.Press("MenuCanvas/" + shop + "/Content/NextButton");
      s.Press("MenuCanvas/" + shop + "/Content/BackButton");
    }
    s.Press("MenuCanvas/HomeScreen/SpinButton");
    s.Press("MenuCanvas/SpinWheelPanel/SpinButton");
    // A spin lasts 5 to 9 s, so after 10 s the wheel has settled and paid.
    s.Seconds(10);
    s.Press("MenuCanvas/HomeScreen/RateButton");
    s.Seconds(1);
    ExpectQuiet(s.log);
  }
}

// A returning player's coins show at once on the start screen, in both shops over their previews,
// and again after the wheel has paid, not the counter's "0" from the scene.
TEST(ShippingMenuScene, TheCoinBarShowsTheStoredCoinsAtTheStartInBothShopsAndAfterTheWheel) {
  // "FirstSelection" is set so the cat shop opens straight on its chooser.
  MenuScene s({{"CatCoins", 900}, {"FirstSelection", 1}});
  ASSERT_TRUE(s.ok);
  s.Seconds(0.2f);
  platform::GameObject* bar = s.At("MenuCanvas/CoinBar");
  ASSERT_TRUE(bar && s.At("MenuCanvas/CoinBar/Count"));
  // Looked up by path on each call, so the text is read as it is at that moment.
  auto coins = [&] { return s.At("MenuCanvas/CoinBar/Count")->GetComponent<platform::Text>()->text; };
  EXPECT_EQ(coins(), "900");
  for (std::string shop : {"CatSkins", "MomLooks"}) {
    SCOPED_TRACE(shop);
    s.Press("MenuCanvas/HomeScreen/" + shop + "Button");
    s.Seconds(3);
    EXPECT_TRUE(bar->activeInHierarchy());
    EXPECT_FALSE(s.At("MenuCanvas/HomeScreen")->activeInHierarchy());
    EXPECT_EQ(coins(), "900");
    s.Press("MenuCanvas/" + shop + "/Content/BackButton");
  }
  s.Press("MenuCanvas/HomeScreen/SpinButton");
  s.Press("MenuCanvas/SpinWheelPanel/SpinButton");
  s.Seconds(10);
  s.Press("MenuCanvas/SpinWheelPanel/CloseButton");
  const int paid = s.world->Get<platform::Preferences>()->GetInt("CatCoins");
  // The draw is random, so the test asks only that something was paid and then compares the bar
  // with the stored balance.
  EXPECT_GT(paid, 900);
  EXPECT_EQ(coins(), std::to_string(paid));
}

// Each world has its own asset store, so the materials of the two scenes are different objects and
// are compared by color, texture name and texture color instead of by pointer.
TEST(ShippingMenuScene, HoldsTheGameplaySceneOwnCatAndMomMaterials) {
  // The gameplay scene's definitions, loaded alone.
  platform::World gameplay;
  gameplay.AddSystem<platform::Preferences>("");
  auto scenes = platform::SetUpScenes(gameplay, AssetsDir());
  ASSERT_TRUE(scenes.ok()) << scenes.message();
  ASSERT_TRUE(scenes.value()->LoadSceneNow("Cat Main GamePlay").ok());
  MenuScene s;
  ASSERT_TRUE(s.ok);
  for (const char* name : {"CatIndoor", "CatOutdoor", "Granny"}) {
    auto menu = s.world->assets().Find<platform::Material>(name);
    auto play = gameplay.assets().Find<platform::Material>(name);
    ASSERT_TRUE(menu && play) << name;
    EXPECT_EQ(menu->color, play->color) << name;
    ASSERT_TRUE(menu->mainTexture && play->mainTexture) << name;
    EXPECT_EQ(menu->mainTexture->Name(), play->mainTexture->Name()) << name;
    EXPECT_EQ(menu->mainTexture->color, play->mainTexture->color) << name;
  }
  auto* shop = s.At("MenuCanvas/CatSkins")->GetComponent<PlayerSelection>();
  // Within one world the pointers must match: the shop has to write to the very material
  // registered under that name, or a chosen look would not reach objects drawn with it.
  EXPECT_EQ(shop->CatMat, s.world->assets().Find<platform::Material>("CatIndoor"));
  EXPECT_EQ(shop->CatMatOutdoor, s.world->assets().Find<platform::Material>("CatOutdoor"));
  EXPECT_EQ(shop->totalMaterials.size(), 7u);
}

// Two presses of next go from skin 0 to skin 2, and the shop is left without confirming. The
// texture stays on the shared material, so the cat in play wears "CatSkin2".
TEST(ShippingMenuScene, TheSkinShownInTheShopIsTheSkinOfTheCatInPlay) {
  MenuScene s({{"FirstSelection", 1}, {"FirstOpen", 1}, {"GameTut", 1}, {"StartCut", 1}});
  ASSERT_TRUE(s.ok);
  s.Seconds(0.2f);
  s.Press("MenuCanvas/HomeScreen/CatSkinsButton");
  s.Press("MenuCanvas/CatSkins/Content/NextButton");
  s.Press("MenuCanvas/CatSkins/Content/NextButton");
  s.Press("MenuCanvas/CatSkins/Content/BackButton");
  s.Press("MenuCanvas/HomeScreen/PlayButton");
  // Gives the play button's scene change time to finish before the active scene is checked.
  s.Seconds(5.5f);
  ASSERT_EQ(s.manager->activeSceneName(), "Cat Main GamePlay");
  // Counted because the checks inside the loop would pass silently if no renderer used the
  // material.
  int bodies = 0;
  for (auto* r : s.world->FindObjectsOfType<platform::MeshRenderer>(true))
    if (r->material && r->material->Name() == "CatIndoor") {
      ++bodies;
      ASSERT_TRUE(r->material->mainTexture);
      EXPECT_EQ(r->material->mainTexture->Name(), "CatSkin2");
    }
  EXPECT_GT(bodies, 0) << "the gameplay cat wears the shared material";
}

// The stored 5 differs from the chosen 3, so an accidental write to "PlayerCat" would show. Two
// skins are pressed in turn to prove that the flare moves and that the last press is the one
// applied.
TEST(ShippingMenuScene, TheGameplaySceneSkinChooserPutsTheChosenSkinOnTheCat) {
  MenuScene s({{"FirstOpen", 1}, {"GameTut", 1}, {"StartCut", 1}, {"PlayerCat", 5}});
  ASSERT_TRUE(s.ok);
  ASSERT_TRUE(s.manager->LoadSceneNow("Cat Main GamePlay").ok());
  s.Seconds(0.5f);
  s.Press("GamePlayCanvas/SkinsToggleBtn");
  ASSERT_TRUE(s.At("GamePlayCanvas/SkinChooser")->activeInHierarchy());
  EXPECT_FALSE(s.At("GamePlayCanvas/SkinChooser/ApplyBtn")->activeSelf());
  s.Press("GamePlayCanvas/SkinChooser/Skin1");
  s.Press("GamePlayCanvas/SkinChooser/Skin3");
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(s.At("GamePlayCanvas/SkinChooser/Skin" + std::to_string(i) + "/Flare")->activeSelf(), i == 3) << i;
  ASSERT_TRUE(s.At("GamePlayCanvas/SkinChooser/ApplyBtn")->activeSelf());
  s.Press("GamePlayCanvas/SkinChooser/ApplyBtn");
  auto cat = s.world->assets().Find<platform::Material>("CatIndoor");
  EXPECT_EQ(cat->mainTexture->Name(), "CatSkin3");
  EXPECT_EQ(cat->GetTexture("_EmissionMap")->Name(), "CatSkin3");
  EXPECT_EQ(s.world->Get<platform::Preferences>()->GetInt("PlayerCat"), 5) << "the shop's selection is not touched";
  ExpectQuiet(s.log);
}

// For each draw the wheel is set to its end angle by hand and the drawn segment nearest the needle
// is compared with the paid row. With k = 3 of 8 the wheel stands at -4320 - 135 degrees and
// "Segment5" must be upright, as PaidRow gives 8 - 3 = 5.
TEST(ShippingMenuScene, TheWheelStopsWithThePaidRowUnderTheNeedle) {
  MenuScene s;
  ASSERT_TRUE(s.ok);
  s.Press("MenuCanvas/HomeScreen/SpinButton");
  s.Seconds(0.1f);
  auto* wheel = s.world->FindObjectOfType<Quorvane::SpinWheelController>();
  ASSERT_TRUE(wheel);
  const int n = static_cast<int>(wheel->rewards.size());
  ASSERT_EQ(n, 8);
  for (int k = 0; k < n; ++k) {
    wheel->Wheel->transform().SetEulerAngles({0, 0, Quorvane::SpinWheelController::EndAngle(12, k, n)});
    // Stays -1 when no segment is upright, which matches no row and fails the check.
    int under = -1;
    for (auto& item : platform::BuildUiDrawList(*s.world)) {
      const std::string& name = item.object->name();
      if (!item.image || name.rfind("Segment", 0) != 0) continue;
      // fmod keeps the sign, so a negative angle is shifted and reduced again: -135 becomes 225.
      // The result lies between 0 and 360.
      float a = std::fmod(std::fmod(item.turn.angle, 360.0f) + 360.0f, 360.0f);
      // Half a degree is allowed on both sides of zero, since rounding can leave an upright
      // segment at 359.9. The number in the name starts after the seven letters of "Segment".
      if (a < 0.5f || a > 359.5f) under = std::stoi(name.substr(7));
    }
    EXPECT_EQ(under, Quorvane::SpinWheelController::PaidRow(k, n)) << "result " << k;
  }
}

}  // namespace
}  // namespace menutest
