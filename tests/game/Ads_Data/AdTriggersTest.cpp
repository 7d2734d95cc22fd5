#include "AdsPeripheryWorld.h"

#include "game/Ads_Data/AdButtonController.h"
#include "game/Ads_Data/MenuInter.h"
#include "game/Ads_Data/ShowFailAd.h"
#include "game/Ads_Data/Show_Admob_InterstitialAd.h"
#include "game/Ads_Data/Showinteradmobfinal.h"
#include "platform/ui/Image.h"

namespace adsperiphery {
namespace {

// A panel that starts hidden, with the trigger component on it.
template <class T>
T* HiddenPanelWith(AdsWorld& w, platform::GameObject** panel) {
  *panel = w.world().CreateObject("Panel");
  (*panel)->SetActive(false);
  return (*panel)->AddComponent<T>();
}

const services::ShowingAd* ShownNextFrame(AdsWorld& w) {
  w.Frames(1);
  return w.networks().Showing();
}

// ---- ShowFailAd ----

TEST(ShowFailAdTest, EachAppearanceAsksForTheMaxFirstInterstitialWhileFailAdIsOn) {
  AdsWorld w({.keys = {{"AdInter", true}, {"FailAd", true}}});
  w.StartUp();
  platform::GameObject* panel = nullptr;
  auto* trigger = HiddenPanelWith<ShowFailAd>(w, &panel);
  panel->SetActive(true);
  EXPECT_EQ(trigger->mediation.get(), &w.ads());
  const services::ShowingAd* shown = ShownNextFrame(w);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->network, services::AdNetworkId::Max);
  EXPECT_EQ(shown->format, "interstitial");

  w.Run(1.5);  // it ends and the next one loads
  ASSERT_EQ(w.networks().Showing(), nullptr);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_NE(ShownNextFrame(w), nullptr);
}

TEST(ShowFailAdTest, RequestsNothingOfflineWithFailAdOffOrWithoutBoardOrManager) {
  struct Row {
    const char* name;
    std::function<void(AdsWorld&)> arrange;
  };
  const Row rows[] = {
      {"FailAd off", [](AdsWorld& w) { w.board().FailAd = false; }},
      {"offline", [](AdsWorld& w) { w.SetOnline(false); }},
      // The ad manager keeps its own link; the component reads the published board.
      {"no live board", [](AdsWorld&) { RemoteConfigurationSetting::instance.Reset(); }},
      {"no ad manager", [](AdsWorld& w) { w.world().DestroyImmediate(&w.root()); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AdsWorld w({.keys = {{"AdInter", true}, {"FailAd", true}}});
    w.StartUp();
    platform::GameObject* panel = nullptr;
    HiddenPanelWith<ShowFailAd>(w, &panel);
    row.arrange(w);
    w.SetOnline(std::string(row.name) != "offline");
    panel->SetActive(true);
    EXPECT_EQ(ShownNextFrame(w), nullptr);
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
  }
}

// ---- Show_Admob_InterstitialAd ----

TEST(ShowAdmobInterstitialAdTest, AsksForTheMaxFirstInterstitialWhateverItsName) {
  AdsWorld w({.keys = {{"AdInter", true}, {"AdmobIntertital", true}}});
  w.StartUp();
  platform::GameObject* panel = nullptr;
  auto* trigger = HiddenPanelWith<Show_Admob_InterstitialAd>(w, &panel);
  panel->SetActive(true);
  EXPECT_EQ(trigger->mediation.get(), &w.ads());
  const services::ShowingAd* shown = ShownNextFrame(w);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->network, services::AdNetworkId::Max);
}

TEST(ShowAdmobInterstitialAdTest, OfflineItRequestsNothing) {
  AdsWorld w({.keys = {{"AdInter", true}}});
  w.StartUp();
  platform::GameObject* panel = nullptr;
  HiddenPanelWith<Show_Admob_InterstitialAd>(w, &panel);
  w.SetOnline(false);
  panel->SetActive(true);
  EXPECT_EQ(ShownNextFrame(w), nullptr);
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
}

// ---- Showinteradmobfinal ----

TEST(ShowinteradmobfinalTest, AsksForTheAdmobFirstInterstitialAndLetsTimeRunAtOnce) {
  AdsWorld w({.keys = {{"AdmobIntertital", true}}});
  w.StartUp();
  platform::GameObject* panel = nullptr;
  HiddenPanelWith<Showinteradmobfinal>(w, &panel);
  w.world().SetTimeScale(0);
  panel->SetActive(true);
  EXPECT_EQ(w.world().timeScale(), 1);
  const services::ShowingAd* shown = ShownNextFrame(w);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->network, services::AdNetworkId::AdMob);
  EXPECT_EQ(shown->format, "interstitial");
}

TEST(ShowinteradmobfinalTest, SetsTheTimeScaleEvenWhenNoAdShowsOrNoManagerLives) {
  for (bool withManager : {true, false}) {
    SCOPED_TRACE(withManager);
    AdsWorld w({.withAdsManager = withManager});
    w.StartUp();
    platform::GameObject* panel = nullptr;
    HiddenPanelWith<Showinteradmobfinal>(w, &panel);
    w.world().SetTimeScale(0);
    panel->SetActive(true);
    EXPECT_EQ(w.world().timeScale(), 1);
    EXPECT_EQ(ShownNextFrame(w), nullptr);
  }
}

// ---- MenuInter ----

struct Overlay {
  platform::GameObject* object;
  MenuInter* menu;
  platform::Image* fill;
};

Overlay HiddenOverlay(AdsWorld& w) {
  Overlay o;
  o.object = w.world().CreateObject("MenuInter");
  o.object->SetActive(false);
  o.menu = o.object->AddComponent<MenuInter>();
  o.fill = w.world().CreateObject("Fill", o.object)->AddComponent<platform::Image>();
  o.fill->SetFillAmount(0);
  o.menu->FillImage = o.fill;
  return o;
}

TEST(MenuInterTest, FillsOverTwoSecondsThenHidesItselfAndEmpties) {
  AdsWorld w({.withAdsManager = false});
  w.world().CreateObject("RemoteConfig")->AddComponent<RemoteConfigurationSetting>();
  w.Frames(1);  // the board publishes itself at its first frame
  ASSERT_TRUE(RemoteConfigurationSetting::instance);
  Overlay o = HiddenOverlay(w);
  o.object->SetActive(true);
  w.Run(1.0);
  EXPECT_GT(o.fill->fillAmount(), 0.0f);
  EXPECT_LT(o.fill->fillAmount(), 1.0f);
  EXPECT_TRUE(o.object->activeSelf());
  w.Run(1.1);
  EXPECT_FALSE(o.object->activeSelf());
  EXPECT_EQ(o.fill->fillAmount(), 0.0f);  // reset when hidden
}

TEST(MenuInterTest, HiddenEarlyItStartsOverFromEmptyAtTheNextAppearance) {
  AdsWorld w({.withAdsManager = false});
  w.world().CreateObject("RemoteConfig")->AddComponent<RemoteConfigurationSetting>();
  w.Frames(1);
  Overlay o = HiddenOverlay(w);
  o.object->SetActive(true);
  w.Run(1.0);
  o.object->SetActive(false);
  EXPECT_EQ(o.fill->fillAmount(), 0.0f);
  o.object->SetActive(true);
  w.Run(0.1);
  EXPECT_LT(o.fill->fillAmount(), 0.5f);
  w.Run(1.5);  // past the first appearance's end: this one still runs
  EXPECT_TRUE(o.object->activeSelf());
  w.Run(0.6);
  EXPECT_FALSE(o.object->activeSelf());
}

TEST(MenuInterTest, WithoutASwitchBoardItNeitherFillsNorHides) {
  AdsWorld w({.withAdsManager = false});
  Overlay o = HiddenOverlay(w);
  o.object->SetActive(true);
  w.Run(3);
  EXPECT_TRUE(o.object->activeSelf());
  EXPECT_EQ(o.fill->fillAmount(), 0.0f);
}

// ---- AdButtonController ----

struct OfferButton {
  platform::GameObject* object;
  AdButtonController* countdown;
  platform::Image* fill;
};

OfferButton HiddenOfferButton(AdsWorld& w, float duration = 10) {
  OfferButton b;
  b.object = w.world().CreateObject("WatchAdOffer");
  b.object->SetActive(false);
  b.fill = b.object->AddComponent<platform::Image>();
  b.fill->SetFillAmount(0.3f);
  b.countdown = b.object->AddComponent<AdButtonController>();
  b.countdown->fillImage = b.fill;
  b.countdown->fillDuration = duration;
  return b;
}

TEST(AdButtonControllerTest, EmptiesOverTheDurationOfGameTimeThenHides) {
  AdsWorld w({.withAdsManager = false});
  w.Frames(1);
  OfferButton b = HiddenOfferButton(w);
  b.object->SetActive(true);
  EXPECT_NEAR(b.fill->fillAmount(), 1.0f, 0.011f);  // full at each appearance
  w.Run(5);
  EXPECT_NEAR(b.fill->fillAmount(), 0.5f, 0.011f);

  w.world().SetTimeScale(0);  // a paused game holds the countdown
  w.Run(3);
  EXPECT_NEAR(b.fill->fillAmount(), 0.5f, 0.011f);
  w.world().SetTimeScale(1);

  w.Run(4.7);
  EXPECT_TRUE(b.object->activeSelf());
  w.Run(0.5);
  EXPECT_FALSE(b.object->activeSelf());
  EXPECT_EQ(b.fill->fillAmount(), 0.0f);
}

TEST(AdButtonControllerTest, DisableBtnHidesAtOnceAndTheNextAppearanceStartsFull) {
  AdsWorld w({.withAdsManager = false});
  w.Frames(1);
  OfferButton b = HiddenOfferButton(w, 2);
  b.object->SetActive(true);
  w.Run(1);
  b.countdown->DisableBtn();
  EXPECT_FALSE(b.object->activeSelf());
  const float left = b.fill->fillAmount();
  w.Run(2);
  EXPECT_EQ(b.fill->fillAmount(), left);  // the countdown stopped with its object

  b.object->SetActive(true);
  EXPECT_NEAR(b.fill->fillAmount(), 1.0f, 0.06f);
  w.Run(1.5);
  EXPECT_TRUE(b.object->activeSelf());
  w.Run(0.7);
  EXPECT_FALSE(b.object->activeSelf());
}

}  // namespace
}  // namespace adsperiphery
