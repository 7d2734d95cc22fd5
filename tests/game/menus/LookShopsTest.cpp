// The two look shops: the showcase once per installation, the chooser on look 0, wrapping arrows,
// buying, try for free, confirm with interstitial placement 1, and the textures on the shared
// materials; short or empty lists and looks outside the price table.
#include "Ads_Data/AdsTestWorld.h"

#include "game/menus/GrannySelection.h"
#include "game/menus/PlayerSelection.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace menutest {
namespace {

using adstest::AdsTestWorld;
using adstest::AdsWorldOptions;

// Both remote keys are on because the confirm test counts interstitial show lines in the log
// before and after SelectBtn.
AdsWorldOptions ShopAds() {
  AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}, {"IsShowFirstIntertital", true}};
  return o;
}

// A shop as the menu scene builds it: its controls as the first child, the preview set with one
// model, particle effect and camera per look, and the shared materials.
template <class Shop>
struct ShopWorld {
  // The shop object is inactive before the component goes on and stays so until Open, so the
  // fields below are filled before the shop first becomes active. A test can also store
  // preferences or cut the lists between construction and Open.
  explicit ShopWorld(int looks = 7, AdsWorldOptions options = ShopAds()) : w(options) {
    w.StartUp();
    auto& world = w.world;
    shopObject = world.CreateObject("Shop");
    shopObject->SetActive(false);
    shop = shopObject->AddComponent<Shop>();
    controls = world.CreateObject("Content", shopObject);
    // The chooser's controls start hidden, so a test that finds them on knows the shop itself
    // showed them.
    controls->SetActive(false);
    auto panel = [&](const char* name, bool on) {
      auto* o = world.CreateObject(name, controls);
      o->SetActive(on);
      return o;
    };
    // These panels are built hidden for the same reason: a later On() is the shop's doing, not the
    // scene's.
    shop->lockedSprite = panel("Locked", false);
    shop->buyButton = panel("Buy", false);
    shop->videoButton = panel("Video", false);
    shop->selectButton = panel("Select", false);
    shop->noMoneyImage = panel("NoMoney", false);
    shop->congratulationImage = panel("Congratulation", false);
    // The lambda's result depends on the template parameter Shop, so the member template call
    // needs the template keyword to parse.
    shop->priceTag = panel("Price", true)->template AddComponent<platform::Text>();
    holder = world.CreateObject("ObjectHolder");
    holder->SetActive(false);
    shop->ObjectHolder = holder;
    shop->player = world.CreateObject("Player", holder);
    coins = world.CreateObject("Coins");
    // Each list gets its own entry for a look, so a test can shorten one list without touching the
    // others. Textures are named by index, "Look0" to "Look6" for seven looks, which is how
    // Texture() tells which look is on a material.
    for (int i = 0; i < looks; ++i) {
      auto add = [&](const std::string& name, std::vector<platform::Ref<platform::GameObject>>& list) {
        auto* o = world.CreateObject(name + std::to_string(i), holder);
        o->SetActive(false);
        list.push_back(o);
      };
      add("Model", shop->models);
      add("Particles", shop->allParticles);
      add("Cam", shop->cams);
      shop->totalMaterials.push_back(std::make_shared<platform::Texture>("Look" + std::to_string(i)));
    }
    // The two shops name their fields differently. The constexpr branch drops the assignments that
    // would not compile for the other type. The outdoor material goes to PlayerSelection alone.
    if constexpr (std::is_same_v<Shop, PlayerSelection>) {
      shop->CoinsPanel = coins;
      shop->CatMat = indoor;
      shop->CatMatOutdoor = outdoor;
    } else {
      shop->coinsHolder = coins;
      shop->GrannyMat = indoor;
    }
  }
  // Activating the object is what opens the shop. Closing and opening again in one world stands
  // for a second visit in the same run, with the component's fields kept.
  void Open() { shopObject->SetActive(true); }
  void Close() { shopObject->SetActive(false); }
  // A material without a main texture gives "none", so a comparison fails readably instead of
  // dereferencing null.
  std::string Texture(const std::shared_ptr<platform::Material>& m) const {
    return m->mainTexture ? m->mainTexture->Name() : "none";
  }
  // Reads the object's own flag, not its parents', so a model counts as on even while the holder
  // above it is off. A null reference counts as off.
  bool On(const platform::Ref<platform::GameObject>& o) const { return o && o->activeSelf(); }
  int ModelsOn() const {
    int n = 0;
    for (auto& m : shop->models) n += On(m) ? 1 : 0;
    return n;
  }
  int Pref(const std::string& key) { return w.prefs->GetInt(key); }

  AdsTestWorld w;
  // Plain pointers to objects created in w's world; nothing here deletes them. They have no value
  // until the constructor body has run.
  platform::GameObject *shopObject, *controls, *holder, *coins;
  Shop* shop;
  // These initializers run before the constructor body, which hands the same materials to the
  // shop. Shop and test share them, so a texture set by the shop is read here directly.
  std::shared_ptr<platform::Material> indoor = std::make_shared<platform::Material>("CatIndoor");
  std::shared_ptr<platform::Material> outdoor = std::make_shared<platform::Material>("CatOutdoor");
};

using CatShop = ShopWorld<PlayerSelection>;
using MomShop = ShopWorld<GrannySelection>;

// With no "FirstSelection" stored, the shop shows the skins one after another before the chooser
// appears.
TEST(PlayerSelection, AFreshInstallationSeesEverySkinOnceThenTheChooserOnSkinZero) {
  CatShop s;
  s.Open();
  EXPECT_EQ(s.Pref("FirstSelection"), 1) << "written before the showcase starts";
  EXPECT_TRUE(s.On(s.coins));
  EXPECT_TRUE(s.On(s.holder));
  EXPECT_TRUE(s.On(s.shop->cams[0])) << "the camera at the cursor";
  EXPECT_FALSE(s.On(s.controls)) << "the chooser waits for the showcase";
  // The check comes before the step, so skin 0 must be up right after Open. Seven steps of 0.7 s,
  // 4.9 s in all, then take the showcase past skin 6.
  for (int skin = 0; skin < 7; ++skin) {
    EXPECT_TRUE(s.On(s.shop->models[skin])) << skin;
    EXPECT_EQ(s.ModelsOn(), 1) << skin;
    s.w.Step(0.7);
  }
  EXPECT_TRUE(s.On(s.controls));
  EXPECT_EQ(s.shop->selectedIndex, 0);
  // The showcase cursor stops one past the last index, 6, so it must not be used to index the
  // cameras when the shop is opened again.
  EXPECT_EQ(s.shop->curCat, 7);
  EXPECT_TRUE(s.On(s.shop->models[0]));
  EXPECT_EQ(s.Pref("PlayerCat0"), 1);
  EXPECT_EQ(s.Texture(s.indoor), "Look0");
  EXPECT_TRUE(s.w.log.Contains("!!! Current Cat is : 0"));

  // Reopened in the same run: straight to the chooser, no camera at a cursor past the last skin.
  s.shop->NextCharacter();
  s.Close();
  EXPECT_FALSE(s.On(s.holder));
  EXPECT_FALSE(s.On(s.coins));
  // The cameras are switched off by hand, so one that reopening turned on would be seen below.
  for (auto& cam : s.shop->cams) cam->SetActive(false);
  s.Open();
  EXPECT_TRUE(s.On(s.controls));
  // The shop was closed on skin 1, so 0 shows that opening resets the index.
  EXPECT_EQ(s.shop->selectedIndex, 0);
  for (auto& cam : s.shop->cams) EXPECT_FALSE(s.On(cam));
}

// The stored skin 4 differs from the expected index 0, so the check tells a reset from a restored
// selection. Opening must also leave the stored 4 alone.
TEST(PlayerSelection, ASecondInstallationOpeningGoesStraightToTheChooser) {
  CatShop s;
  s.w.prefs->SetInt("FirstSelection", 1);
  s.w.prefs->SetInt("PlayerCat", 4);
  s.Open();
  EXPECT_TRUE(s.On(s.controls));
  EXPECT_EQ(s.shop->selectedIndex, 0) << "whatever skin is stored as selected";
  EXPECT_EQ(s.Pref("PlayerCat"), 4);
}

// With seven looks the index runs from 0 to 6: one step back from 0 gives 6, and one step on from
// 6 gives 0.
TEST(PlayerSelection, TheArrowsWrapAndEveryShownSkinGoesOnTheSharedMaterials) {
  CatShop s;
  s.w.prefs->SetInt("FirstSelection", 1);
  s.Open();
  s.shop->PeriviousCharacter();
  EXPECT_EQ(s.shop->selectedIndex, 6) << "skin 0 is preceded by the last";
  EXPECT_TRUE(s.On(s.shop->lockedSprite));
  EXPECT_TRUE(s.On(s.shop->buyButton));
  EXPECT_EQ(s.shop->priceTag->text, "5000");
  EXPECT_EQ(s.shop->price, 5000);
  // A locked skin shown is on the materials: main texture on both, the glow on the outdoor one.
  EXPECT_EQ(s.Texture(s.indoor), "Look6");
  EXPECT_EQ(s.Texture(s.outdoor), "Look6");
  EXPECT_EQ(s.outdoor->GetTexture("_EmissionMap")->Name(), "Look6");
  EXPECT_EQ(s.indoor->GetTexture("_EmissionMap"), nullptr);
  s.shop->NextCharacter();
  EXPECT_EQ(s.shop->selectedIndex, 0) << "the last is followed by skin 0";
  EXPECT_TRUE(s.On(s.shop->selectButton));
  EXPECT_FALSE(s.On(s.shop->buyButton));
  EXPECT_TRUE(s.w.log.Contains("INDEX: 6"));
  // Leaving on a locked skin leaves its texture on the materials.
  s.shop->NextCharacter();
  s.Close();
  EXPECT_EQ(s.Texture(s.indoor), "Look1");
}

// Going 0, 1, 2 leaves only camera 2 on, as lower cameras are switched off. Going back to 1
// switches camera 1 on and camera 0 stays off, but camera 2 is not touched, so two are on at once.
TEST(PlayerSelection, AfterTheArrowsGoDownTheHigherCameraStaysOn) {
  CatShop s;
  s.w.prefs->SetInt("FirstSelection", 1);
  s.Open();
  s.shop->NextCharacter();
  s.shop->NextCharacter();
  s.w.Step(0.2);
  EXPECT_TRUE(s.On(s.shop->cams[2]));
  EXPECT_FALSE(s.On(s.shop->cams[1]));
  s.shop->PeriviousCharacter();
  s.w.Step(0.2);
  EXPECT_TRUE(s.On(s.shop->cams[1]));
  EXPECT_TRUE(s.On(s.shop->cams[2])) << "cameras above the shown one are left as they are";
  EXPECT_FALSE(s.On(s.shop->cams[0]));
}

// Look 1 costs 500. With 499 coins nothing is written and the notice appears; with exactly 500 the
// look is unlocked and the balance drops to 0.
TEST(PlayerSelection, BuyingWithTheExactPriceUnlocksWithoutSelectingAndShortCoinsOnlyShowTheNotice) {
  CatShop s;
  s.w.prefs->SetInt("FirstSelection", 1);
  s.w.prefs->SetInt("CatCoins", 499);
  s.Open();
  s.shop->NextCharacter();
  s.shop->BuyButton();
  EXPECT_TRUE(s.On(s.shop->noMoneyImage));
  EXPECT_EQ(s.Pref("PlayerCat1"), 0);
  EXPECT_EQ(s.Pref("CatCoins"), 499);
  s.shop->DisableNoMoney();
  s.w.prefs->SetInt("CatCoins", 500);
  s.shop->BuyButton();
  EXPECT_EQ(s.Pref("PlayerCat1"), 1);
  EXPECT_EQ(s.Pref("CatCoins"), 0);
  EXPECT_EQ(s.Pref("PlayerCat"), 0) << "buying does not select";
  EXPECT_TRUE(s.On(s.shop->selectButton));
  EXPECT_TRUE(s.On(s.shop->congratulationImage));
  // The congratulation panel hides itself with time; 1.6 s is enough.
  s.w.Step(1.6);
  EXPECT_FALSE(s.On(s.shop->congratulationImage));
}

// The reward path both unlocks and selects, unlike buying, which only unlocks.
TEST(PlayerSelection, TryForFreeUnlocksAndSelectsWhenTheAdClosesAndConfirmAsksForPlacementOne) {
  CatShop s;
  s.w.prefs->SetInt("FirstSelection", 1);
  s.Open();
  s.shop->NextCharacter();
  s.shop->NextCharacter();
  s.shop->TryForFreeButtonRewarded();
  // The unlock is checked only after these 2 s, which give the ad time to close.
  s.w.Step(2);
  EXPECT_EQ(s.Pref("PlayerCat2"), 1);
  EXPECT_EQ(s.Pref("PlayerCat"), 2);
  EXPECT_TRUE(s.On(s.shop->selectButton));

  s.shop->PeriviousCharacter();
  s.w.Step(2);
  // Time is stopped so that the scale of 1 after SelectBtn can only come from the confirm. It has
  // to follow the steps above, which need running time.
  s.w.world.SetTimeScale(0);
  // The test compares counts, so show calls logged earlier do not matter: the confirm must add
  // exactly one.
  const size_t before = s.w.TimesOf("Inters AppLovin Show Call").size();
  s.shop->SelectBtn();
  EXPECT_TRUE(s.w.log.Contains("Here............"));
  EXPECT_EQ(s.Pref("PlayerCat"), 1);
  EXPECT_FLOAT_EQ(s.w.world.timeScale(), 1);
  EXPECT_EQ(s.w.TimesOf("Inters AppLovin Show Call").size(), before + 1);
}

// The connection drops after look 1 is shown, so it is the button press itself that meets the
// offline state. The look stays locked.
TEST(PlayerSelection, TryForFreeOfflineDoesNothing) {
  CatShop s;
  s.w.prefs->SetInt("FirstSelection", 1);
  s.Open();
  s.shop->NextCharacter();
  s.w.SetOnline(false);
  s.shop->TryForFreeButtonRewarded();
  s.w.Step(2);
  EXPECT_EQ(s.Pref("PlayerCat1"), 0);
  EXPECT_TRUE(s.On(s.shop->lockedSprite));
}

// Nine looks reach index 8, which has no price. The 10000 coins rule out a short balance as the
// reason that nothing is bought.
TEST(PlayerSelection, ALockedLookOutsideThePriceTableCannotBeBought) {
  CatShop s(9);
  s.w.prefs->SetInt("FirstSelection", 1);
  s.w.prefs->SetInt("CatCoins", 10000);
  s.Open();
  // Look 6 has a price and shows the buy button, so look 8 has to switch it off again and not
  // merely leave it hidden.
  s.shop->ShowCharacter_ForButton(6);
  s.shop->ShowCharacter_ForButton(8);
  EXPECT_FALSE(s.On(s.shop->buyButton));
  EXPECT_TRUE(s.On(s.shop->videoButton));
  s.shop->BuyButton();
  EXPECT_EQ(s.Pref("PlayerCat8"), 0);
  EXPECT_EQ(s.Pref("CatCoins"), 10000);
}

TEST(PlayerSelection, EmptyOrShortListsDoNothing) {
  // No "FirstSelection" is stored here, so the showcase path also runs with nothing to show.
  CatShop empty(0);
  empty.Open();
  empty.w.Step(1);
  empty.shop->NextCharacter();
  empty.shop->PeriviousCharacter();
  empty.shop->ShowCharacter_ForButton(2);
  EXPECT_EQ(empty.shop->selectedIndex, 0);
  EXPECT_EQ(empty.Texture(empty.indoor), "none");

  CatShop shortLists(3);
  // Only models and cameras are cut; the three textures remain. The index still reaches 2 and
  // "Look2" is applied, so missing preview objects do not stop the selection.
  shortLists.shop->models.resize(1);
  shortLists.shop->cams.clear();
  shortLists.w.prefs->SetInt("FirstSelection", 1);
  shortLists.Open();
  shortLists.shop->NextCharacter();
  shortLists.shop->NextCharacter();
  shortLists.w.Step(0.5);
  EXPECT_EQ(shortLists.shop->selectedIndex, 2);
  EXPECT_EQ(shortLists.Texture(shortLists.indoor), "Look2");
}

// Mom's shop keeps its own "PlayerGranny" keys but pays from the same "CatCoins". Stepping back
// from look 0 shows look 6, whose price of 5000 uses up the whole balance.
TEST(GrannySelection, OpensTheChooserAtOnceWithItsFirstCameraAndPutsLooksOnMomsMaterialOnly) {
  MomShop s;
  s.Open();
  EXPECT_TRUE(s.On(s.controls));
  EXPECT_TRUE(s.On(s.shop->cams[0]));
  EXPECT_EQ(s.Pref("PlayerGranny0"), 1);
  EXPECT_EQ(s.Pref("FirstSelection"), 0) << "no showcase";
  s.shop->PeriviousCharacter();
  EXPECT_EQ(s.Texture(s.indoor), "Look6");
  EXPECT_EQ(s.indoor->GetTexture("_EmissionMap"), nullptr);
  EXPECT_FALSE(s.w.log.Contains("INDEX: 6"));
  s.w.prefs->SetInt("CatCoins", 5000);
  s.shop->BuyButton();
  EXPECT_EQ(s.Pref("PlayerGranny6"), 1);
  EXPECT_EQ(s.Pref("CatCoins"), 0);
  s.w.world.SetTimeScale(0);
  s.shop->SelectBtn();
  EXPECT_EQ(s.Pref("PlayerGranny"), 6);
  EXPECT_FLOAT_EQ(s.w.world.timeScale(), 0) << "Mom's confirm only stores the choice";
}

}  // namespace
}  // namespace menutest
