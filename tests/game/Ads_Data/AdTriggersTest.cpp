/*
 * Tests four components that act when their object appears: three ask the ad manager for an
 * interstitial or fill an overlay, and one empties a button's image before hiding it. A test
 * builds an AdsTestWorld, makes the object while it is hidden, then activates it, so the moment of
 * appearance is in the test's hands. The interstitial tests call StartUp first so that the
 * networks can have an ad loaded, then look at what is showing one frame later. The timed ones
 * need no ad manager, so they switch it off and step the clock to either side of the expected end.
 */
#include "AdsTestWorld.h"

#include "game/Ads_Data/AdButtonController.h"
#include "game/Ads_Data/MenuInter.h"
#include "game/Ads_Data/ShowFailAd.h"
#include "game/Ads_Data/Show_Admob_InterstitialAd.h"
#include "game/Ads_Data/Showinteradmobfinal.h"
#include "platform/ui/Image.h"

namespace adstest {
namespace {

// A panel that starts hidden, with the trigger component on it.
template <class T>
T* HiddenPanelWith(AdsTestWorld& w, platform::GameObject** panel) {
  *panel = w.world.CreateObject("Panel");
  (*panel)->SetActive(false);
  // The panel is already inactive here, so the trigger does not react until the test activates it.
  // Tests rely on this gap to change the world first.
  return (*panel)->AddComponent<T>();
}

const services::ShowingAd* ShownNextFrame(AdsTestWorld& w) {
  // A request made on activation is judged one frame later, so a null result means nothing had
  // come up by then.
  w.Frames(1);
  return w.networks().Showing();
}

// A hidden panel with the trigger T is shown; the trigger has found the ad manager. What the
// networks show the frame after.
template <class T>
const services::ShowingAd* ShowPanelWith(AdsTestWorld& w, platform::GameObject** panel = nullptr) {
  platform::GameObject* shown = nullptr;
  T* trigger = HiddenPanelWith<T>(w, &shown);
  if (panel) *panel = shown;
  shown->SetActive(true);
  // Checked straight after activation and before any frame, so the trigger must find the manager
  // while it is being shown, not at a later update.
  EXPECT_EQ(trigger->mediation.get(), w.manager);
  return ShownNextFrame(w);
}

// ---- ShowFailAd ----

TEST(ShowFailAdTest, EachAppearanceAsksForTheMaxFirstInterstitialWhileFailAdIsOn) {
  AdsTestWorld w({.remoteKeys = {{"AdInter", true}, {"FailAd", true}}});
  w.StartUp();
  platform::GameObject* panel = nullptr;
  const services::ShowingAd* shown = ShowPanelWith<ShowFailAd>(w, &panel);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->network, services::AdNetworkId::Max);
  EXPECT_EQ(shown->format, "interstitial");

  w.Step(1.5);  // it ends and the next one loads
  ASSERT_EQ(w.networks().Showing(), nullptr);
  // Hiding and showing the same panel proves that the request belongs to each appearance and not
  // to the component's first start.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_NE(ShownNextFrame(w), nullptr);
}

TEST(ShowFailAdTest, RequestsNothingOfflineWithFailAdOffOrWithoutBoardOrManager) {
  struct Row {
    const char* name;
    std::function<void(AdsTestWorld&)> arrange;
  };
  const Row rows[] = {
      {"FailAd off", [](AdsTestWorld& w) { w.board->FailAd = false; }},
      {"offline", [](AdsTestWorld& w) { w.SetOnline(false); }},
      // The ad manager keeps its own link; the component reads the published board.
      {"no live board", [](AdsTestWorld&) { RemoteConfigurationSetting::instance.Reset(); }},
      {"no ad manager", [](AdsTestWorld& w) { w.world.DestroyImmediate(w.managerObject); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AdsTestWorld w({.remoteKeys = {{"AdInter", true}, {"FailAd", true}}});
    w.StartUp();
    platform::GameObject* panel = nullptr;
    HiddenPanelWith<ShowFailAd>(w, &panel);
    // The condition is spoilt after start-up but before the panel appears, so an ad could have
    // shown and only the row's own change can stop it.
    row.arrange(w);
    // This runs for every row and goes by the row's name: only "offline" passes false. If that row
    // were renamed, the device would go back online just before the panel appears.
    w.SetOnline(std::string(row.name) != "offline");
    panel->SetActive(true);
    EXPECT_EQ(ShownNextFrame(w), nullptr);
    // A request that is turned away must not leave this static flag set, since no ad would follow
    // it.
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
  }
}

// ---- Show_Admob_InterstitialAd ----

TEST(ShowAdmobInterstitialAdTest, AsksForTheMaxFirstInterstitialWhateverItsName) {
  // Both interstitial switches are on, so AdMob also has an ad to offer and a MAX result shows a
  // real preference.
  AdsTestWorld w({.remoteKeys = {{"AdInter", true}, {"AdmobIntertital", true}}});
  w.StartUp();
  const services::ShowingAd* shown = ShowPanelWith<Show_Admob_InterstitialAd>(w);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->network, services::AdNetworkId::Max);
}

TEST(ShowAdmobInterstitialAdTest, OfflineItRequestsNothing) {
  AdsTestWorld w({.remoteKeys = {{"AdInter", true}}});
  w.StartUp();
  platform::GameObject* panel = nullptr;
  HiddenPanelWith<Show_Admob_InterstitialAd>(w, &panel);
  w.SetOnline(false);
  panel->SetActive(true);
  EXPECT_EQ(ShownNextFrame(w), nullptr);
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
}

// ---- Showinteradmobfinal ----

// The game's time is stopped, then a hidden panel with the trigger is shown.
void ShowFinalPanelWithTimeStopped(AdsTestWorld& w) {
  platform::GameObject* panel = nullptr;
  HiddenPanelWith<Showinteradmobfinal>(w, &panel);
  // Time is stopped before the panel appears, so a scale of 1 afterwards can only be the trigger's
  // doing.
  w.world.SetTimeScale(0);
  panel->SetActive(true);
}

TEST(ShowinteradmobfinalTest, AsksForTheAdmobFirstInterstitialAndLetsTimeRunAtOnce) {
  AdsTestWorld w({.remoteKeys = {{"AdmobIntertital", true}}});
  w.StartUp();
  ShowFinalPanelWithTimeStopped(w);
  // Read before any frame runs, which is what "at once" in the test's name means.
  EXPECT_EQ(w.world.timeScale(), 1);
  const services::ShowingAd* shown = ShownNextFrame(w);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->network, services::AdNetworkId::AdMob);
  EXPECT_EQ(shown->format, "interstitial");
}

TEST(ShowinteradmobfinalTest, SetsTheTimeScaleEvenWhenNoAdShowsOrNoManagerLives) {
  // One flag drives both options. With true the board and manager exist but no interstitial switch
  // is on; with false neither exists. The time scale must return to 1 in both.
  for (bool withManager : {true, false}) {
    SCOPED_TRACE(withManager);
    AdsTestWorld w({.withBoard = withManager, .withManager = withManager});
    w.StartUp();
    ShowFinalPanelWithTimeStopped(w);
    EXPECT_EQ(w.world.timeScale(), 1);
    EXPECT_EQ(ShownNextFrame(w), nullptr);
  }
}

// ---- MenuInter ----

struct Overlay {
  platform::GameObject* object;
  MenuInter* menu;
  platform::Image* fill;
};

// The fill image is linked while the overlay is still hidden, so MenuInter has it at the first
// appearance.
Overlay HiddenOverlay(AdsTestWorld& w) {
  Overlay o;
  o.object = w.world.CreateObject("MenuInter");
  o.object->SetActive(false);
  o.menu = o.object->AddComponent<MenuInter>();
  o.fill = w.world.CreateObject("Fill", o.object)->AddComponent<platform::Image>();
  o.fill->SetFillAmount(0);
  o.menu->FillImage = o.fill;
  return o;
}

TEST(MenuInterTest, FillsOverTwoSecondsThenHidesItselfAndEmpties) {
  AdsTestWorld w({.withBoard = false, .withManager = false});
  // The world's own board is switched off, so one is added by hand. The overlay needs a published
  // board but no ad manager.
  w.world.CreateObject("RemoteConfig")->AddComponent<RemoteConfigurationSetting>();
  w.Frames(1);  // the board publishes itself at its first frame
  ASSERT_TRUE(RemoteConfigurationSetting::instance);
  Overlay o = HiddenOverlay(w);
  o.object->SetActive(true);
  w.Step(1.0);
  EXPECT_GT(o.fill->fillAmount(), 0.0f);
  EXPECT_LT(o.fill->fillAmount(), 1.0f);
  EXPECT_TRUE(o.object->activeSelf());
  // 1.0 + 1.1 = 2.1 seconds, just past the two-second fill.
  w.Step(1.1);
  EXPECT_FALSE(o.object->activeSelf());
  EXPECT_EQ(o.fill->fillAmount(), 0.0f);  // reset when hidden
}

TEST(MenuInterTest, HiddenEarlyItStartsOverFromEmptyAtTheNextAppearance) {
  AdsTestWorld w({.withBoard = false, .withManager = false});
  w.world.CreateObject("RemoteConfig")->AddComponent<RemoteConfigurationSetting>();
  w.Frames(1);
  Overlay o = HiddenOverlay(w);
  o.object->SetActive(true);
  w.Step(1.0);
  o.object->SetActive(false);
  EXPECT_EQ(o.fill->fillAmount(), 0.0f);
  o.object->SetActive(true);
  w.Step(0.1);
  // A restarted fill is near 0.1 / 2 = 0.05 here; one that carried on from the first appearance
  // would be near 0.55.
  EXPECT_LT(o.fill->fillAmount(), 0.5f);
  w.Step(1.5);  // past the first appearance's end: this one still runs
  EXPECT_TRUE(o.object->activeSelf());
  // 0.1 + 1.5 + 0.6 = 2.2 seconds into the second appearance.
  w.Step(0.6);
  EXPECT_FALSE(o.object->activeSelf());
}

TEST(MenuInterTest, WithoutASwitchBoardItNeitherFillsNorHides) {
  AdsTestWorld w({.withBoard = false, .withManager = false});
  Overlay o = HiddenOverlay(w);
  o.object->SetActive(true);
  // Three seconds is longer than a whole fill, so an overlay that was merely slow would be caught.
  w.Step(3);
  EXPECT_TRUE(o.object->activeSelf());
  EXPECT_EQ(o.fill->fillAmount(), 0.0f);
}

// ---- AdButtonController ----

struct OfferButton {
  platform::GameObject* object;
  AdButtonController* countdown;
  platform::Image* fill;
};

OfferButton HiddenOfferButton(AdsTestWorld& w, float duration = 10) {
  OfferButton b;
  b.object = w.world.CreateObject("WatchAdOffer");
  b.object->SetActive(false);
  b.fill = b.object->AddComponent<platform::Image>();
  // A partial value that no test expects, so a full image at appearance must have been set by the
  // component.
  b.fill->SetFillAmount(0.3f);
  b.countdown = b.object->AddComponent<AdButtonController>();
  b.countdown->fillImage = b.fill;
  b.countdown->fillDuration = duration;
  return b;
}

TEST(AdButtonControllerTest, EmptiesOverTheDurationOfGameTimeThenHides) {
  AdsTestWorld w({.withBoard = false, .withManager = false});
  w.Frames(1);
  OfferButton b = HiddenOfferButton(w);
  b.object->SetActive(true);
  EXPECT_NEAR(b.fill->fillAmount(), 1.0f, 0.011f);  // full at each appearance
  // 1 - 5 / 10 = 0.5. The tolerance of 0.011 allows about 0.11 seconds of a ten-second countdown
  // for frame steps.
  w.Step(5);
  EXPECT_NEAR(b.fill->fillAmount(), 0.5f, 0.011f);

  w.world.SetTimeScale(0);  // a paused game holds the countdown
  w.Step(3);
  EXPECT_NEAR(b.fill->fillAmount(), 0.5f, 0.011f);
  w.world.SetTimeScale(1);

  // 5 + 4.7 = 9.7 seconds of game time, so the button is still up; the next half second takes it
  // to 10.2. Had the three paused seconds counted, it would have gone already.
  w.Step(4.7);
  EXPECT_TRUE(b.object->activeSelf());
  w.Step(0.5);
  EXPECT_FALSE(b.object->activeSelf());
  EXPECT_EQ(b.fill->fillAmount(), 0.0f);
}

TEST(AdButtonControllerTest, DisableBtnHidesAtOnceAndTheNextAppearanceStartsFull) {
  AdsTestWorld w({.withBoard = false, .withManager = false});
  w.Frames(1);
  OfferButton b = HiddenOfferButton(w, 2);
  b.object->SetActive(true);
  w.Step(1);
  b.countdown->DisableBtn();
  EXPECT_FALSE(b.object->activeSelf());
  const float left = b.fill->fillAmount();
  // The countdown had one second left, so two seconds would have run it out if it had kept going.
  w.Step(2);
  EXPECT_EQ(b.fill->fillAmount(), left);  // the countdown stopped with its object

  b.object->SetActive(true);
  EXPECT_NEAR(b.fill->fillAmount(), 1.0f, 0.06f);
  // Longer than the one second left over from the first appearance, so staying visible proves a
  // fresh two-second countdown. The next step ends it at 2.2 seconds.
  w.Step(1.5);
  EXPECT_TRUE(b.object->activeSelf());
  w.Step(0.7);
  EXPECT_FALSE(b.object->activeSelf());
}

}  // namespace
}  // namespace adstest
