// Coins and keys through the store, their particles, the 500-coin offer, the coin mirror, the pee
// and poop meters with their rewarded refills, and the poop launcher.
#include "CoreTestWorld.h"
#include "game/gameplay/player/PlayerDetection.h"
#include "platform/physics/Rigidbody.h"

namespace coretest {
namespace {

// Steps a small simulated game by hand and checks one balance in three places: the stored
// preference, the game controller's field and the text on screen. MeterWorld adds a cat with its
// pee object to that world, and DropperWorld adds a launcher to the camera. Delays are tested by
// stepping to just before the expected moment and then just past it, so the steps within a test
// add up and changing one moves the checks after it. Ad requests are read from the log, and a
// further step of 2 s gives the reward time to arrive.
TEST(Coins, GainsGoThroughTheStoreWithSoundAndParticles) {
  CoreOptions o;
  o.prefs = {{"CatCoins", 7}, {"CatKeys", 2}};
  CoreWorld w(o);
  w.Frame();
  EXPECT_EQ(CoreWorld::Text(w.gm->CoinsCounter), "7");
  EXPECT_EQ(CoreWorld::Text(w.gm->KeysCounter), "2");

  // A shop wrote the store meanwhile: the gain adds to the stored balance.
  w.SetPref("CatCoins", 20);
  // 20 + 10 gives 30. Adding to the 7 read at the start would give 17 and wipe out what the shop
  // wrote.
  w.gm->AddCoins(10);
  EXPECT_EQ(w.Pref("CatCoins"), 30);
  EXPECT_EQ(w.gm->coins, 30);
  EXPECT_EQ(CoreWorld::Text(w.gm->CoinsCounter), "30");
  EXPECT_EQ(w.Played("gemSound"), 1);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->GemsParticles));

  w.gm->AddKeys(1);
  EXPECT_EQ(w.Pref("CatKeys"), 3);
  EXPECT_EQ(CoreWorld::Text(w.gm->KeysCounter), "3");
  EXPECT_EQ(w.Played("keySound"), 1);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->KeyParticle));

  // The player controller takes a key for a chest and asks for the counter.
  w.SetPref("CatKeys", 2);
  // UpdateKeys takes the count from the store, so the caller has to write the store first. The
  // field still held 3 here.
  w.gm->UpdateKeys();
  EXPECT_EQ(w.gm->Keys, 2);
  EXPECT_EQ(CoreWorld::Text(w.gm->KeysCounter), "2");
}

TEST(Coins, ParticlesRestartOnEachGainAndTheFirstTimerHidesThem) {
  CoreWorld w;
  w.Frame();
  int restarts = 0;
  // Counts how often the particle object is switched off. An object that is already shown can only
  // restart by going off and on again, so one OnDisable stands for one restart.
  struct Counter : platform::Component {
    int* n = nullptr;
    void OnDisable() override { ++*n; }
  };
  w.gm->KeyParticle->AddComponent<Counter>()->n = &restarts;

  w.gm->AddKeys(1);
  w.Step(1);
  w.gm->AddKeys(1);
  // The first gain finds the particles hidden and switches nothing off, so the two gains together
  // give one.
  EXPECT_EQ(restarts, 1) << "shown particles are switched off first, so they start again";
  w.gm->AddCoins(1);  // its own 3 s
  // Counted from the first key, this ends at 1.9 s and the next step at 2.1 s. The second key came
  // at 1 s, so a restarted timer would have kept the particles until 3 s.
  w.Step(0.9);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->KeyParticle));
  w.Step(0.2);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->KeyParticle)) << "2 s after the first key";
  EXPECT_FALSE(w.gm->IsInvoking("DisableKeyParticle")) << "the second timer was cancelled";
  // The coins came at 1 s, so their 3 s end at 4 s: still shown at 3.8 s, gone after the next
  // step.
  w.Step(1.7);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->GemsParticles));
  w.Step(0.2);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->GemsParticles));
}

TEST(Coins, TheFiveHundredOfferPaysThroughTheCoinMirror) {
  CoreWorld w;
  w.Frame();
  auto* mirrorObject = w.world().CreateObject("CoinBar");
  auto* mirror = mirrorObject->AddComponent<CoinManager>();
  // The mirror still holds 0 from when it was added. The payout must read the store again, giving
  // 35 + 500 = 535 rather than 500.
  w.SetPref("CatCoins", 35);  // a shop purchase after the mirror read the balance
  w.gm->WatchAd_500();
  EXPECT_TRUE(w.ads.log.Contains("Reward AppLovin Show Call"));
  w.Step(2);
  EXPECT_EQ(w.Pref("CatCoins"), 535);
  EXPECT_EQ(mirror->coins, 535);
  EXPECT_EQ(CoreWorld::Text(w.gm->CoinsCounter), "535") << "the HUD counter shows the reward too";
  EXPECT_TRUE(CoreWorld::Shown(w.gm->rewardParticles));
  w.Step(2);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->rewardParticles));
}

TEST(Coins, WithoutACoinMirrorOrAnAdManagerNothingIsPaid) {
  {
    // First case: the ad manager is there but no coin mirror exists to receive the reward. The
    // second case turns this round.
    CoreWorld w;
    w.Frame();
    w.gm->WatchAd_500();
    w.Step(2);
    EXPECT_EQ(w.Pref("CatCoins"), 0);
    EXPECT_FALSE(CoreWorld::Shown(w.gm->rewardParticles));
  }
  {
    CoreOptions o;
    o.withManager = false;
    CoreWorld w(o);
    w.Frame();
    w.world().CreateObject("CoinBar")->AddComponent<CoinManager>();
    w.gm->WatchAd_500();
    w.Step(2);
    EXPECT_EQ(w.Pref("CatCoins"), 0);
  }
}

// ---- The coin mirror ----

TEST(CoinMirror, ReadsTheStoreBeforeEachChangeAndShowsWhatItLastKnew) {
  CoreOptions o;
  o.prefs = {{"CatCoins", 50}};
  CoreWorld w(o);
  auto* object = w.world().CreateObject("CoinBar");
  auto* text = w.world().CreateObject("Label", object)->AddComponent<platform::Text>();
  auto* mirror = object->AddComponent<CoinManager>();
  mirror->coinText = text;
  EXPECT_EQ(CoinManager::Instance.get(), mirror);
  // The balance is read as soon as the component is added, before a frame has run. The label was
  // assigned after that, so its text is checked only after the next frame.
  EXPECT_EQ(mirror->coins, 50);
  w.Frame();
  EXPECT_EQ(text->text, "50");

  w.SetPref("CatCoins", 80);  // the wheel writes the store itself
  w.Frame();
  EXPECT_EQ(text->text, "50") << "not read again until enabled";
  // Switching the object off and on is what makes the mirror read the store again.
  object->SetActive(false);
  object->SetActive(true);
  w.Frame();
  EXPECT_EQ(text->text, "80");

  // 81 is one more than the balance, so the call returns false and leaves the store alone.
  // Spending exactly 80 is allowed and ends at zero.
  EXPECT_FALSE(mirror->SpendCoins(81));
  EXPECT_EQ(w.Pref("CatCoins"), 80);
  EXPECT_TRUE(mirror->SpendCoins(80));
  EXPECT_EQ(w.Pref("CatCoins"), 0);
  // No frame runs between the change and this check: spending and adding write the label
  // themselves.
  EXPECT_EQ(text->text, "0");
  mirror->AddCoins(5);
  EXPECT_EQ(w.Pref("CatCoins"), 5);
  EXPECT_EQ(text->text, "5");
}

TEST(CoinMirror, ASecondMirrorRemovesItsObjectAndADestroyedOneIsReplaced) {
  CoreWorld w;
  auto* first = w.world().CreateObject("First")->AddComponent<CoinManager>();
  // A Ref turns false once its object is destroyed, so it can be tested after the frame where a
  // raw pointer would dangle.
  platform::Ref<platform::GameObject> second = w.world().CreateObject("Second");
  second->AddComponent<CoinManager>();
  w.Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(CoinManager::Instance.get(), first);

  // Destroying the first mirror's object must also empty Instance. Otherwise the third mirror
  // would be taken for a duplicate and removed.
  w.world().Destroy(&first->gameObject());
  w.Frame();
  EXPECT_FALSE(CoinManager::Instance);
  auto* third = w.world().CreateObject("Third")->AddComponent<CoinManager>();
  EXPECT_EQ(CoinManager::Instance.get(), third);
}

TEST(CoinMirror, AnUnsetTextIsFine) {
  CoreWorld w;
  auto* mirror = w.world().CreateObject("CoinBar")->AddComponent<CoinManager>();
  w.Frame();
  // coinText was never assigned, so both the frame and this gain have to skip the label and still
  // write the store.
  mirror->AddCoins(3);
  EXPECT_EQ(w.Pref("CatCoins"), 3);
}

// ---- Meters ----

struct MeterWorld {
  // The cat is switched off while its parts are attached, so CatPee is already set when the player
  // component first becomes active.
  explicit MeterWorld(CoreOptions o = {}) : w(std::move(o)) {
    platform::World::Construction build(w.world());
    cat = w.world().CreateObject("Cat");
    cat->SetActive(false);
    player = cat->AddComponent<PlayerDetection>();
    pee = w.world().CreateObject("CatPee", cat);
    pee->SetActive(false);
    player->CatPee = pee;
    cat->SetActive(true);
  }
  // The static instance outlives the fixture. It is cleared here, before w is destroyed, so that
  // the next test doesn't find this player.
  ~MeterWorld() { PlayerDetection::instance.Reset(); }
  // Owns the objects that the raw pointers below refer to, so those are valid only as long as this
  // world.
  CoreWorld w;
  platform::GameObject* cat = nullptr;
  platform::GameObject* pee = nullptr;
  PlayerDetection* player = nullptr;
};

TEST(Meters, TheSceneStartsWithFullMetersAndHiddenIcons) {
  // No frame is run, so the texts and icons checked here come from building the scene.
  CoreWorld w;
  EXPECT_EQ(CoreWorld::Text(w.gm->poopsUpdate), "3 / 3");
  EXPECT_EQ(CoreWorld::Text(w.gm->peeUpdate), "3 / 3");
  EXPECT_FALSE(CoreWorld::Shown(w.gm->adicon));
  EXPECT_FALSE(CoreWorld::Shown(w.gm->peeadicon));

  CoreOptions menu;
  menu.isgamePlay = false;  // no meter texts there
  CoreWorld m(menu);
  EXPECT_TRUE(CoreWorld::Shown(m.gm->adicon));
}

TEST(Meters, PeeCountsDownAfterFiftyMillisecondsAndStopsAfterSix) {
  MeterWorld m;
  CoreWorld& w = m.w;
  w.Frame();
  w.gm->DropPee();
  EXPECT_TRUE(m.pee->activeSelf());
  EXPECT_EQ(CoreWorld::Text(w.gm->peeUpdate), "3 / 3");
  // The press shows the pee at once, but the count falls on a short delay that one frame covers.
  w.Frame();
  EXPECT_EQ(CoreWorld::Text(w.gm->peeUpdate), "2 / 3");
  w.Step(3);
  w.gm->DropPee();  // a second use while the first one shows
  // About 5.9 s after the first use. Had the second use restarted the 6 s, the pee would still
  // show at the check after the next step.
  w.Step(2.8);
  EXPECT_TRUE(m.pee->activeSelf());
  w.Step(0.2);
  EXPECT_FALSE(m.pee->activeSelf()) << "6 s after the first use";
  EXPECT_EQ(CoreWorld::Text(w.gm->peeUpdate), "1 / 3");
  w.gm->DropPee();
  w.Frame();
  EXPECT_EQ(CoreWorld::Text(w.gm->peeUpdate), "0 / 3");
  EXPECT_TRUE(CoreWorld::Shown(w.gm->peeadicon));
}

// Mended fault: presses faster than the count fell took the meters below zero.
TEST(Meters, PressesFasterThanTheCountFallsNeverTakeAMeterBelowZero) {
  MeterWorld m;
  CoreWorld& w = m.w;
  w.Frame();
  w.gm->currentpee = 1;
  w.gm->DropPee();
  w.gm->DropPee();  // within the 0.05 s: the last use is already spoken for
  // Long enough for the delayed count and for the 6 s of showing, so a second count would have
  // taken the meter to -1 by now.
  w.Step(7);
  EXPECT_EQ(w.gm->currentpee, 0);
  EXPECT_EQ(CoreWorld::Text(w.gm->peeUpdate), "0 / 3");
  EXPECT_FALSE(w.ads.log.Contains("Watch Ad ")) << "the second press did nothing at all";
  w.gm->DropPee();
  EXPECT_TRUE(w.ads.log.Contains("Watch Ad ")) << "an empty meter still offers its refill";
}

TEST(Meters, AnEmptyPeeMeterAsksForARewardedVideoThatRefillsItToThree) {
  MeterWorld m;
  CoreWorld& w = m.w;
  w.Frame();
  w.gm->currentpee = 0;
  // A total of 5 tells a refill to three apart from a refill to the total.
  w.gm->totalpee = 5;
  w.gm->DropPee();
  EXPECT_FALSE(m.pee->activeSelf());
  EXPECT_TRUE(CoreWorld::Shown(w.gm->peeadicon));
  EXPECT_EQ(CoreWorld::Text(w.gm->peeUpdate), "0 / 5");
  EXPECT_TRUE(w.ads.log.Contains("Watch Ad "));
  EXPECT_TRUE(w.ads.log.Contains("Reward AppLovin Show Call"));
  w.Step(2);
  EXPECT_EQ(w.gm->currentpee, 3) << "three, not the total";
  EXPECT_EQ(CoreWorld::Text(w.gm->peeUpdate), "3 / 5");
  EXPECT_FALSE(CoreWorld::Shown(w.gm->peeadicon));
}

TEST(Meters, WithoutAPlayerThePeeStillCountsAndWithoutAdsOnlyTheIconShows) {
  CoreOptions o;
  o.withManager = false;
  CoreWorld w(o);
  w.Frame();
  for (int i = 0; i < 3; ++i) {
    w.gm->DropPee();
    // Each count has to land before the next press, or that press would find the last use already
    // reserved.
    w.Frame();
  }
  EXPECT_EQ(CoreWorld::Text(w.gm->peeUpdate), "0 / 3");
  w.gm->DropPee();
  EXPECT_TRUE(CoreWorld::Shown(w.gm->peeadicon));
  EXPECT_FALSE(w.ads.log.Contains("Watch Ad "));
}

struct DropperWorld {
  // The launcher is added after the first frame, and its wait of three seconds starts from there.
  explicit DropperWorld(CoreOptions o = {}) : w(std::move(o)) {
    w.Frame();
    dropper = w.cameraObject->AddComponent<CameraDropper>();
  }
  CoreWorld w;
  CameraDropper* dropper = nullptr;
};

TEST(Poop, TheLauncherWaitsThreeSecondsForItsReferences) {
  DropperWorld d;
  CoreWorld& w = d.w;
  EXPECT_EQ(CameraDropper::instance.get(), d.dropper);
  w.gm->DropPoop();
  // A real drop lowers the count after one second, so 1.1 s would show a count that was taken by
  // mistake.
  w.Step(1.1);
  EXPECT_EQ(w.gm->currentpoops, 3) << "nothing to drop yet: the count stays";
  EXPECT_EQ(d.dropper->throwing_pos.get(), nullptr);
  w.Step(2);
  EXPECT_EQ(d.dropper->throwing_pos.get(), w.cameraObject);
  EXPECT_EQ(d.dropper->dropTemplate.get(), w.poopTemplate);
}

TEST(Poop, ADropFliesStraightForASecondThenFallsAndTheMeterCounts) {
  DropperWorld d;
  CoreWorld& w = d.w;
  w.cameraObject->transform().SetPosition({0, 2, 0});
  // Passes the launcher's three seconds; an earlier press would leave rb empty.
  w.Step(3.1);
  w.gm->DropPoop();
  platform::Rigidbody* body = d.dropper->rb.get();
  ASSERT_NE(body, nullptr);
  platform::GameObject& drop = body->gameObject();
  EXPECT_NE(&drop, w.poopTemplate);
  EXPECT_TRUE(drop.activeInHierarchy());
  // The camera stands at height 2 and looks along +z, so the drop starts 1.2 units in front of it.
  EXPECT_NEAR(glm::distance(drop.transform().position(), platform::Vec3(0, 2, 1.2f)), 0, 1e-4);
  EXPECT_FLOAT_EQ(body->mass, 1);
  EXPECT_FLOAT_EQ(body->drag, 0.2f);
  EXPECT_FLOAT_EQ(body->angularDrag, 0.05f);
  EXPECT_EQ(body->collisionDetection, platform::CollisionDetectionMode::Continuous);
  EXPECT_TRUE(body->interpolation);
  EXPECT_FALSE(body->useGravity) << "the template's body starts without gravity";
  // Ends at 0.9 s of flight and the later step at 1.1 s. Gravity and the count both change at the
  // one-second mark between them.
  w.Step(0.9);
  EXPECT_FALSE(body->useGravity);
  EXPECT_EQ(w.gm->currentpoops, 3);
  EXPECT_GT(drop.transform().position().z, 1.2f) << "the impulse moves it along the view";
  w.Step(0.2);
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(w.gm->currentpoops, 2);
  EXPECT_EQ(CoreWorld::Text(w.gm->poopsUpdate), "2 / 3");
}

TEST(Poop, TheFourthPressShowsTheIconAndARewardedVideoThatRefillsToThree) {
  DropperWorld d;
  CoreWorld& w = d.w;
  w.Step(3.1);
  for (int i = 0; i < 3; ++i) {
    w.gm->DropPoop();
    // Outlasts the second of flight, so each press is counted before the next. The meter goes 3,
    // 2, 1, 0.
    w.Step(1.2);
  }
  EXPECT_EQ(w.gm->currentpoops, 0);
  EXPECT_EQ(CoreWorld::Text(w.gm->poopsUpdate), "0 / 3");
  EXPECT_TRUE(CoreWorld::Shown(w.gm->adicon));
  // Emptying the meter only shows the icon. The video is asked for by the next press.
  EXPECT_FALSE(w.ads.log.Contains("Reward AppLovin Show Call"));

  w.gm->totalpoops = 4;
  w.gm->DropPoop();
  EXPECT_EQ(CoreWorld::Text(w.gm->poopsUpdate), "0 / 4");
  EXPECT_TRUE(w.ads.log.Contains("Watch Ad "));
  EXPECT_TRUE(w.ads.log.Contains("Reward AppLovin Show Call"));
  w.Step(2);
  EXPECT_EQ(w.gm->currentpoops, 3);
  EXPECT_EQ(CoreWorld::Text(w.gm->poopsUpdate), "3 / 4");
  EXPECT_FALSE(CoreWorld::Shown(w.gm->adicon));
}

TEST(Poop, PressesWithinTheFlightSecondSpendOnlyWhatTheMeterHolds) {
  DropperWorld d;
  CoreWorld& w = d.w;
  w.Step(3.1);
  w.gm->currentpoops = 2;
  for (int i = 0; i < 4; ++i) {
    w.gm->DropPoop();
    // The presses fall at 0, 0.2, 0.4 and 0.6 s, all before the first count at 1 s. The meter
    // still reads 2 throughout, so the last two are refused because of the pending drops.
    w.Step(0.2);
  }
  int drops = 0;
  // rfind with position 0 matches only names that begin with "Poop". The template is left out by
  // address, so what remains are the copies.
  w.world().ForEachObject([&](platform::GameObject& o) { drops += (o.name().rfind("Poop", 0) == 0 && &o != w.poopTemplate) ? 1 : 0; });
  EXPECT_EQ(drops, 2);
  EXPECT_FALSE(w.ads.log.Contains("Watch Ad ")) << "presses the meter could not pay for did nothing";
  w.Step(1.5);
  EXPECT_EQ(w.gm->currentpoops, 0);
  EXPECT_EQ(CoreWorld::Text(w.gm->poopsUpdate), "0 / 3");
  EXPECT_TRUE(CoreWorld::Shown(w.gm->adicon));
  // Refilled while nothing is pending, the meter pays for three again.
  w.gm->FullPoops();
  // No time passes between these presses. All three are paid because the meter holds three and no
  // earlier drop is pending.
  for (int i = 0; i < 3; ++i) w.gm->DropPoop();
  w.Step(1.2);
  EXPECT_EQ(w.gm->currentpoops, 0);
}

TEST(Poop, WithoutALauncherAPressDoesNothing) {
  CoreWorld w;
  w.Frame();
  w.gm->DropPoop();
  w.Step(2);
  // Two seconds is past the point where a drop would have been counted, so an unchanged 3 shows
  // that none was scheduled.
  EXPECT_EQ(w.gm->currentpoops, 3);
  EXPECT_FALSE(w.gm->IsInvoking("poopstatus"));
}

}  // namespace
}  // namespace coretest
