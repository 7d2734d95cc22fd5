/*
 * Checks the first-run screen at two levels. The scene tests load the shipping scene at build
 * index 0 through SceneWorld, which makes neither a board nor an ad manager itself, so those found
 * come from the scene. They then step frames and click OK, following the run from consent panel to
 * splash to build index 1. The link tests skip the scene and call a bare controller, with and
 * without a live board. Both rest on AdsTestWorld, whose reset of the run's statics keeps one
 * test's instances out of the next.
 */
#include "AdsTestWorld.h"

#include "game/Ads_Data/AdsConsentFirstController.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <filesystem>

namespace adstest {
namespace {

std::string AssetsDir() { return CATGAME_ASSETS_DIR; }

// Notes the fill of an image when its object goes (the next scene's load destroys it).
class FillAtDisable : public platform::Component {
 public:
  // Must be set before the object is disabled; with either pointer missing, OnDisable leaves the
  // result untouched.
  platform::Ref<platform::Image> image;
  // Not owned: the float has to exist still when the object is disabled.
  float* out = nullptr;
  void OnDisable() override {
    if (image && out) *out = image->fillAmount();
  }
};

// The shipping first-run scene in a world with the services, the device and the preferences.
class SceneWorld {
 public:
  explicit SceneWorld(int consentAd = 0, nlohmann::json keys = nlohmann::json::object())
      : w({.withBoard = false, .remoteKeys = std::move(keys), .withManager = false}) {
    // Stored before the load, so the screen finds the answer from its first frame on.
    w.prefs->SetInt("ConsentAd", consentAd);
    auto scenes = platform::SetUpScenes(w.world, AssetsDir());
    EXPECT_TRUE(scenes.ok()) << scenes.message();
    // Loads without stepping a frame, so a test can look up objects as soon as the constructor
    // returns.
    auto loaded = platform::SceneManager::Of(w.world).LoadSceneNow(0);
    EXPECT_TRUE(loaded.ok()) << loaded.message();
  }

  platform::GameObject* Object(const std::string& path) { return w.world.FindByPath(path); }
  // False for a missing object as well as an inactive one, so a false answer alone doesn't show
  // that the path exists.
  bool Active(const std::string& path) {
    platform::GameObject* o = Object(path);
    return o && o->activeInHierarchy();
  }
  platform::SceneManager& scenes() { return platform::SceneManager::Of(w.world); }

  AdsTestWorld w;
};

// ---- The shipping scene ----

TEST(FirstRunScene, LoadsWithoutErrorsAndBringsTheObjectsOfTheRun) {
  SceneWorld s;
  EXPECT_FALSE(s.w.log.ContainsPrefix("Scene load failed"));
  EXPECT_EQ(s.scenes().activeSceneIndex(), 0);

  auto* ads = s.w.world.FindObjectOfType<Ads_Manager>();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(Ads_Manager::instance.get(), ads);
  // Being kept is what lets the manager outlive the load of build index 1, which the next test
  // follows.
  EXPECT_TRUE(ads->gameObject().IsKept());
  ASSERT_TRUE(ads->NoAdLoaded);
  EXPECT_EQ(ads->NoAdLoaded->name(), "NoAdLoaded");
  EXPECT_FALSE(ads->NoAdLoaded->activeSelf());
  ASSERT_TRUE(ads->NewLoading);
  EXPECT_EQ(ads->NewLoading->name(), "NewLoading");
  EXPECT_FALSE(ads->NewLoading->activeSelf());
  // The unit ids come from the services' configuration, not from the scene.
  EXPECT_EQ(ads->MAX_ID.LovinBanner, "max-banner-1");
  EXPECT_EQ(ads->ADMOB_ID.ADMOB_AppOpen_AD_ID_2, "admob-app-open-2");

  auto* board = s.w.world.FindObjectOfType<RemoteConfigurationSetting>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(ads->remoteSetting.get(), board);
  EXPECT_EQ(board->adsManager.get(), ads);
  auto* checker = s.w.world.FindObjectOfType<GoogleReviewAndUpdate>();
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(GoogleReviewAndUpdate::Instace.get(), checker);
  EXPECT_TRUE(board->gameObject().IsKept());
  EXPECT_TRUE(checker->gameObject().IsKept());

  s.w.Step(2);  // the fetch completes and the networks start
  EXPECT_TRUE(board->Fetched());
  EXPECT_TRUE(s.w.log.Contains("Initial Max AppLovin"));
  EXPECT_TRUE(s.w.log.Contains("No update available"));
  EXPECT_FALSE(s.w.log.ContainsPrefix("Scene load failed"));
}

TEST(FirstRunScene, TheConsentPanelStaysUntilOkThenTheSplashLeadsToBuildIndexOne) {
  SceneWorld s(0);
  s.w.world.SetTimeScale(0.5f);  // the screen sets it back to 1
  s.w.Frames(1);
  EXPECT_EQ(s.w.world.timeScale(), 1);
  EXPECT_TRUE(s.Active("FirstRunCanvas/ConsentPanel"));
  EXPECT_FALSE(s.Active("FirstRunCanvas/UserSplash"));
  // 200 frames of 0.1 s, four times the splash's 5 s, so a splash started without OK would have
  // ended by now.
  s.w.Step(20);
  EXPECT_EQ(s.scenes().activeSceneIndex(), 0);  // nothing moves on before OK
  EXPECT_TRUE(s.Active("FirstRunCanvas/ConsentPanel"));

  auto* ok = s.Object("FirstRunCanvas/ConsentPanel/OkButton")->GetComponent<platform::Button>();
  ok->Click();
  // No frame runs between the click and these checks: the click itself stores the answer and swaps
  // the panels.
  EXPECT_EQ(s.w.prefs->GetInt("ConsentAd"), 1);  // before the splash starts
  EXPECT_TRUE(s.Active("FirstRunCanvas/UserSplash"));
  EXPECT_FALSE(s.Active("FirstRunCanvas/ConsentPanel"));

  // 53 frames of 0.1 s. The step isn't exact in binary, so 0.3 s is allowed beyond the splash's
  // 5.0 s.
  s.w.Step(5.3);
  EXPECT_EQ(s.scenes().activeSceneIndex(), 1);
  EXPECT_EQ(s.scenes().activeSceneName(), "MainMenu");
  EXPECT_EQ(s.Object("FirstRunCanvas"), nullptr);
  // The objects of the run stay.
  EXPECT_NE(s.w.world.FindObjectOfType<Ads_Manager>(), nullptr);
  EXPECT_NE(s.w.world.FindObjectOfType<RemoteConfigurationSetting>(), nullptr);
  EXPECT_NE(s.w.world.FindObjectOfType<GoogleReviewAndUpdate>(), nullptr);
  EXPECT_NE(s.w.world.FindByPath("AdsManager/AdsCanvas/NoAdLoaded"), nullptr);
}

// Accepted before: the splash at once, and build index 1 exactly 5.0 s later with a full bar.
TEST(FirstRunScene, AnAcceptedRunShowsTheSplashForFiveSecondsWithAFullBarAtTheEnd) {
  SceneWorld s(1);
  // A value no fill can have: if it is still -1 at the end, the probe never ran.
  float fillAtLoad = -1;
  auto* probe = s.Object("FirstRunCanvas/UserSplash/FillBack/FillBar")->AddComponent<FillAtDisable>();
  probe->image = probe->GetComponent<platform::Image>();
  probe->out = &fillAtLoad;

  const float frame = 0.25f;  // exact in binary, so 20 frames are 5.0 s
  s.w.Frames(1, frame);       // the first frame starts the splash
  EXPECT_TRUE(s.Active("FirstRunCanvas/UserSplash"));
  EXPECT_FALSE(s.Active("FirstRunCanvas/ConsentPanel"));
  s.w.Frames(9, frame);
  // Ten frames have run, nine since the one that started the splash: 2.25 s of the 5 s.
  EXPECT_GT(probe->image->fillAmount(), 0.3f);  // filling
  EXPECT_LT(probe->image->fillAmount(), 1.0f);
  s.w.Frames(10, frame);
  // After 20 frames only 19 have passed since the splash started, 4.75 s, so the scene must still
  // be the first. The 21st brings it to 5.0 s.
  EXPECT_EQ(s.scenes().activeSceneIndex(), 0);
  s.w.Frames(1, frame);
  EXPECT_EQ(s.scenes().activeSceneIndex(), 1);
  // The bar went with its scene, so its last fill can be read only from the probe's copy.
  EXPECT_FLOAT_EQ(fillAtLoad, 1.0f);
}

// ---- The links ----

struct Screen {
  platform::GameObject* object;
  AdsConsentFirstController* controller;
};

// Gives both links values of their own, so a test can tell a scene link from one the board
// supplied.
Screen AddScreen(AdsTestWorld& w) {
  Screen s;
  s.object = w.world.CreateObject("FirstRunScreen");
  s.controller = s.object->AddComponent<AdsConsentFirstController>();
  s.controller->PrivacyLink = "https://example.com/scene-privacy";
  s.controller->DeveloperPageLink = "https://example.com/developer";
  return s;
}

TEST(FirstRunLinks, PrivacyOpensTheRemoteLinkWhenTheBoardLivesEvenWhenItIsEmpty) {
  struct Row {
    const char* name;
    nlohmann::json keys;
    std::string opened;
  };
  const Row rows[] = {{"remote link", {{"privacyPolicy", "https://example.com/remote-privacy"}},
                       "https://example.com/remote-privacy"},
                      {"key missing", nlohmann::json::object(), ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh world for each row, as the board is reached through a static instance and its keys
    // are set at construction.
    AdsTestWorld w({.remoteKeys = row.keys});
    // The served keys reach the board only once the fetch is done, so the link is opened after
    // that.
    w.StartUp();
    Screen s = AddScreen(w);
    s.controller->PrivacyOpen();
    // The call changes the controller's own field: the board's link replaces the scene's, with no
    // return to the scene's value when the key is missing.
    EXPECT_EQ(s.controller->PrivacyLink, row.opened);
    EXPECT_EQ(w.device->requestedUrls(), std::vector<std::string>{row.opened});
  }
}

// Constructing the world clears the static board instance, so a board from an earlier test can't
// supply the link here.
TEST(FirstRunLinks, WithoutABoardTheSceneLinksOpen) {
  AdsTestWorld w({.withBoard = false, .withManager = false});
  Screen s = AddScreen(w);
  s.controller->PrivacyOpen();
  s.controller->MoreGamesOpen();
  EXPECT_EQ(w.device->requestedUrls(),
            (std::vector<std::string>{"https://example.com/scene-privacy", "https://example.com/developer"}));
}

}  // namespace
}  // namespace adstest
