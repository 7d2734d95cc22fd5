// The in-game ad prompt cycle, the review request, the pause interstitial, settings, links, and the
// sound gate with its vibrations.
#include "CoreTestWorld.h"

namespace coretest {
namespace {

// firstAd is the wait before the first prompt and interval the wait between later ones, both in
// seconds. AdInter stays on so that the interstitial itself isn't what holds an ad back.
nlohmann::json PromptKeys(double firstAd, double interval, bool inGameAd = true) {
  return {{"Firstad", firstAd}, {"InGameAdInterval", interval}, {"InGameAd", inGameAd}, {"AdInter", true}};
}

// StartCut = 1 by default stands for a player past the first pick-up, for whom the prompt is armed
// at start. The frame run here does that arming, so a test's times count from about then.
std::unique_ptr<CoreWorld> PromptWorld(nlohmann::json keys, std::map<std::string, int> prefs = {{"StartCut", 1}}) {
  CoreOptions o;
  o.remoteKeys = std::move(keys);
  o.prefs = std::move(prefs);
  auto w = std::make_unique<CoreWorld>(o);
  w->Frame();
  return w;
}

TEST(Prompt, ArmedAtStartTheFirstComesAfterFirstadAndTheNextAnIntervalAfterTheCoffeeBreak) {
  auto own = PromptWorld(PromptKeys(30, 120));
  CoreWorld& w = *own;
  // The remote interval has replaced the built-in 80.
  EXPECT_FLOAT_EQ(w.gm->AdInterval, 120);
  w.Step(29.8);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  w.Step(0.3);
  ASSERT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
  EXPECT_FALSE(w.gm->IsInvoking("ShowInterMsg")) << "the cycle waits for the choice";
  // Nothing is pending while the panel is up, however long the player takes; the next prompt is
  // armed by the choice.
  w.Step(50);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));

  w.gm->ShowInterstitialMsg();
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  // 1.9 s and then 2.1 s bracket the 2 s between the choice and the coffee break.
  w.Step(1.9);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->coffeeBreak));
  w.Step(0.2);
  ASSERT_TRUE(CoreWorld::Shown(w.gm->coffeeBreak));

  int coins = w.Pref("CatCoins");
  // Closing the break does four things: it pays 10 coins, plays the gem sound with its particles,
  // shows the interstitial and arms the next prompt. The new interval counts from here, so 119.8 s
  // is too early and 120.1 s is due.
  w.gm->DisableCoffeeBreak();
  EXPECT_FALSE(CoreWorld::Shown(w.gm->coffeeBreak));
  EXPECT_EQ(w.Pref("CatCoins"), coins + 10);
  EXPECT_EQ(w.Played("gemSound"), 1);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->GemsParticles));
  EXPECT_TRUE(w.ads.log.Contains("Inters AppLovin Show Call"));
  w.Step(119.8);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  w.Step(0.3);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
}

TEST(Prompt, WithoutStartCutNothingIsArmedUntilTheFirstPickUp) {
  // The empty preferences leave StartCut unset, so the remote interval of 10 isn't taken yet and
  // the built-in 80 stays.
  auto own = PromptWorld(PromptKeys(5, 10), {});
  CoreWorld& w = *own;
  EXPECT_FLOAT_EQ(w.gm->AdInterval, 80);
  w.Step(6);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  // This call stores StartCut, reads the remote interval and arms the prompt. The wait of 5 s
  // starts here, not at the start of the game.
  w.gm->InvokeCalling();  // the first pick-up
  EXPECT_EQ(w.Pref("StartCut"), 1);
  EXPECT_FLOAT_EQ(w.gm->AdInterval, 10);
  w.Step(5.1);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
}

// The start arms a prompt for 5 s, and the call at 1 s arms another for 6 s. When the first is
// shown at 5 s, the later one has to go too, or the panel would come back while the player is
// choosing.
TEST(Prompt, ArmingTwiceLeavesOnePendingPromptAfterTheFirstAnnouncement) {
  auto own = PromptWorld(PromptKeys(5, 10));
  CoreWorld& w = *own;
  w.Step(1);
  w.gm->InvokeCalling();
  w.Step(4.1);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
  EXPECT_FALSE(w.gm->IsInvoking("ShowInterMsg"));
}

TEST(Prompt, APromptDuringTheLevelUpPanelWaitsAnotherInterval) {
  auto own = PromptWorld(PromptKeys(5, 10));
  CoreWorld& w = *own;
  w.gm->LevelUp->SetActive(true);
  // Due at 5 s with the level-up panel open, the prompt is put off by one interval of 10 s, to 15
  // s.
  w.Step(5.1);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  EXPECT_TRUE(w.gm->IsInvoking("ShowInterMsg"));
  // 14.9 s by now. Closing the panel doesn't bring the prompt forward; it still waits for its time
  // at 15 s.
  w.Step(9.8);
  w.gm->LevelUp->SetActive(false);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  w.Step(0.2);
  EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
}

TEST(Prompt, WithIntervalZeroItTriesEveryFrameUntilThePanelIsGone) {
  // With an interval of zero the retry comes back a frame later. It must neither give up nor loop
  // within one frame, and a single frame after the panel closes is enough to show the prompt.
  auto own = PromptWorld(PromptKeys(1, 0));
  CoreWorld& w = *own;
  w.gm->LevelUp->SetActive(true);
  w.Step(3);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  EXPECT_TRUE(w.gm->IsInvoking("ShowInterMsg"));
  w.gm->LevelUp->SetActive(false);
  w.Frame();
  EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
}

TEST(Prompt, OfflineInGameAdOffOrNoBoardDropsItForGood) {
  {
    auto own = PromptWorld(PromptKeys(5, 10));
    CoreWorld& w = *own;
    // Offline at the moment the prompt falls due: it is dropped, not put off as under the level-up
    // panel. Thirty seconds online again, three intervals, bring nothing.
    w.ads.SetOnline(false);
    w.Step(5.1);
    EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
    EXPECT_FALSE(w.gm->IsInvoking("ShowInterMsg"));
    w.ads.SetOnline(true);
    w.Step(30);
    EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
    // Only a level-up dismissal with the switch on brings it back.
    w.gm->ShowCompleteInterstitial();
    // The dismissal arms with the interval of 10 s, not with the first wait of 5 s.
    w.Step(10.1);
    EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
  }
  {
    auto own = PromptWorld(PromptKeys(5, 10, false));
    CoreWorld& w = *own;
    w.Step(5.1);
    EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
    EXPECT_FALSE(w.gm->IsInvoking("ShowInterMsg"));
  }
  {
    CoreOptions o;
    // Without the board nothing is armed even though StartCut is set: no prompt, no review
    // request, and the interval keeps its built-in 80.
    o.withBoard = false;
    o.prefs = {{"StartCut", 1}};
    CoreWorld w(o);
    w.Frame();
    EXPECT_FALSE(w.gm->IsInvoking("ShowInterMsg"));
    EXPECT_FALSE(w.gm->IsInvoking("RequestForRevie"));
    EXPECT_FLOAT_EQ(w.gm->AdInterval, 80);
    EXPECT_EQ(w.Pref("PlayerReview"), 0);
    // Called directly, past the arming, it still must not open the panel.
    w.gm->ShowInterMsg();
    EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  }
}

// Unlike the coffee break, this choice ends the cycle. Sixty seconds, six intervals, pass without
// another prompt and with none pending.
TEST(Prompt, TheHundredCoinChoiceShowsTheRewardedInterstitialAndArmsNothing) {
  auto own = PromptWorld(PromptKeys(5, 10));
  CoreWorld& w = *own;
  w.Step(5.1);
  ASSERT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
  w.gm->ShowRewardedCoins();
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  EXPECT_TRUE(w.ads.log.Contains("Rewarded Inters AppLovin Show Call"));
  w.Step(2);
  EXPECT_EQ(w.Pref("CatCoins"), 100) << "paid when the ad closes";
  EXPECT_EQ(w.Played("gemSound"), 1);
  w.Step(60);
  EXPECT_FALSE(CoreWorld::Shown(w.gm->intyerMsg));
  EXPECT_FALSE(w.gm->IsInvoking("ShowInterMsg"));
}

TEST(Prompt, WithoutAnAdManagerTheCoffeeBreakStillPaysAndTheHundredCoinsDoNothing) {
  CoreOptions o;
  o.withManager = false;
  o.remoteKeys = PromptKeys(5, 10);
  o.prefs = {{"StartCut", 1}};
  CoreWorld w(o);
  w.Step(5.2);
  ASSERT_TRUE(CoreWorld::Shown(w.gm->intyerMsg));
  w.gm->ShowRewardedCoins();
  // Without an ad manager this button changes nothing, so the player can still take the other
  // choice.
  EXPECT_TRUE(CoreWorld::Shown(w.gm->intyerMsg)) << "the panel stays up";
  w.gm->ShowInterstitialMsg();
  w.Step(2.1);
  w.gm->DisableCoffeeBreak();
  EXPECT_EQ(w.Pref("CatCoins"), 10);
  // The cycle goes on although no ad could be shown: the break pays and arms as usual.
  EXPECT_TRUE(w.gm->IsInvoking("ShowInterMsg"));
}

TEST(Review, AskedFortySecondsAfterTheFirstArmingOncePerInstallation) {
  auto own = PromptWorld(PromptKeys(300, 300));
  CoreWorld& w = *own;
  // Added after the arming but before the 40 s are up. The checker is looked for when the request
  // falls due, so that is early enough.
  auto* checker = w.world().CreateObject("Store")->AddComponent<GoogleReviewAndUpdate>();
  (void)checker;
  // Marked as done when the request is armed, not when it is made. That is what keeps it to one
  // per installation.
  EXPECT_EQ(w.Pref("PlayerReview"), 1);
  auto& store = w.ads.svc->simulatedStore();
  // Taken as a baseline, so the check measures the change and not the total.
  int before = store.reviewFlowsRequested();
  w.Step(39.8);
  EXPECT_EQ(store.reviewFlowsRequested(), before);
  w.Step(0.5);
  EXPECT_EQ(store.reviewFlowsRequested(), before + 1);
  // A later arming on the same installation asks no more.
  w.gm->InvokeCalling();
  EXPECT_FALSE(w.gm->IsInvoking("RequestForRevie"));
}

// The mark was stored at arming, so a request that finds no checker at 40 s isn't repeated later.
TEST(Review, NoCheckerAtFortySecondsSkipsItForGood) {
  auto own = PromptWorld(PromptKeys(300, 300));
  CoreWorld& w = *own;
  w.Step(40.5);
  EXPECT_EQ(w.Pref("PlayerReview"), 1);
  EXPECT_FALSE(w.gm->IsInvoking("RequestForRevie"));
}

TEST(PauseAd, NeedsTheSwitchAndTheAdManager) {
  {
    // AdInter is on in both cases, so pauseAd alone decides whether the interstitial is called.
    auto own = PromptWorld({{"pauseAd", true}, {"AdInter", true}});
    own->gm->PauseAd();
    EXPECT_TRUE(own->ads.log.Contains("Inters AppLovin Show Call"));
  }
  {
    auto own = PromptWorld({{"pauseAd", false}, {"AdInter", true}});
    own->gm->PauseAd();
    EXPECT_FALSE(own->ads.log.Contains("Inters AppLovin Show Call"));
  }
}

// ---- Settings and links ----

TEST(Settings, OpenSetsTheAnimatorAndCloseHidesThePanelHalfASecondLater) {
  CoreWorld w;
  w.Frame();
  int before = w.Vibrations();
  w.gm->SettingStatus(true);
  EXPECT_EQ(w.Vibrations(), before + 1);
  EXPECT_TRUE(w.gm->SetingAnim->GetBool("isOpen"));
  w.gm->SettingStatus(false);
  EXPECT_FALSE(w.gm->SetingAnim->GetBool("isOpen"));
  // 0.4 s and then 0.6 s bracket the half second that leaves the closing animation time before the
  // panel is hidden.
  w.Step(0.4);
  EXPECT_TRUE(w.settingsPanel->activeSelf());
  w.Step(0.2);
  EXPECT_FALSE(w.settingsPanel->activeSelf());
}

// Mended fault: reopening within the half second used to hide the open panel while Mom stayed paused.
TEST(Settings, ReopeningBeforeTheCloseHidesThePanelKeepsItUp) {
  CoreWorld w;
  w.Frame();
  w.gm->SettingStatus(true);
  w.gm->SettingStatus(false);
  // The close's hide is still 0.2 s away when the panel is reopened. Opening has to cancel it, and
  // the second that follows runs well past its time.
  w.Step(0.3);
  w.gm->SettingStatus(true);
  w.Step(1);
  EXPECT_TRUE(w.settingsPanel->activeSelf());
  EXPECT_TRUE(w.gm->SetingAnim->GetBool("isOpen"));
  w.gm->SettingStatus(false);
  w.Step(0.6);
  EXPECT_FALSE(w.settingsPanel->activeSelf()) << "a later close still hides it";
}

// The board's link replaces the one stored in the game manager before it is opened. Without a
// board the stored link is used as it stands.
TEST(Links, MoreGamesTakesTheBoardsLinkAndOpenUrlVibrates) {
  {
    auto own = PromptWorld({{"moreGames", "https://example.test/dev"}});
    CoreWorld& w = *own;
    w.gm->MoreGamesButton();
    EXPECT_EQ(w.gm->MoreGames, "https://example.test/dev");
    ASSERT_FALSE(w.ads.device->requestedUrls().empty());
    EXPECT_EQ(w.ads.device->requestedUrls().back(), "https://example.test/dev");
    int before = w.Vibrations();
    w.gm->OpenURL("https://example.test/page");
    EXPECT_EQ(w.Vibrations(), before + 1);
    EXPECT_EQ(w.ads.device->requestedUrls().back(), "https://example.test/page");
  }
  {
    CoreOptions o;
    o.withBoard = false;
    CoreWorld w(o);
    w.Frame();
    w.gm->MoreGames = "https://example.test/stored";
    w.gm->MoreGamesButton();
    EXPECT_EQ(w.ads.device->requestedUrls().back(), "https://example.test/stored");
  }
}

// ---- Sounds and vibration ----

struct SoundRow {
  const char* operation;
  const char* clip;  // nullptr: no clip of its own
  bool vibrates;
  bool gated;
};

// PlayCatVocal and CatVocalSound are two operations on the same clip. The last three rows have no
// clip and are expected to vibrate without playing anything.
const SoundRow kSoundRows[] = {
    {"PlayPopSound", "BtnSound", false, true},     {"FootStepsSound", "footsteps", false, true},
    {"PunchSound", "punchSound", false, true},     {"Crying_Cat", "cryingCat", false, true},
    {"PlayCatVocal", "catVocal", false, true},     {"CatVocalSound", "catVocal", false, true},
    {"CAtJumpSound", "catJump", true, true},       {"ItemDropSound", "ItemDrop", true, true},
    {"CatPunchSound", "CatPunch", true, true},     {"CatDieSound", "CatDie", true, true},
    {"AngryFemaleSound", nullptr, true, false},    {"Vibrate", nullptr, true, false},
    {"VibrationCalling", nullptr, true, false},
};

TEST(Sounds, EachOperationPlaysItsClipWhenSoundsAreOnAndVibratesRegardless) {
  // The preference reads the opposite of its name: 0 means sounds play, 1 means they are silenced.
  for (int canPlay : {0, 1}) {
    for (const SoundRow& row : kSoundRows) {
      SCOPED_TRACE(std::string(row.operation) + " CanPlaySounds=" + std::to_string(canPlay));
      CoreOptions o;
      o.prefs = {{"CanPlaySounds", canPlay}};
      // A fresh world per row, so plays and vibrations of one operation can't count towards the
      // next.
      CoreWorld w(o);
      w.Frame();
      w.audio->Mark();
      int before = w.Vibrations();
      w.gm->typeInfo().FindOperation(row.operation)->invoke(*w.gm, {});
      EXPECT_EQ(w.Vibrations(), before + (row.vibrates ? 1 : 0));
      if (row.clip) {
        EXPECT_EQ(w.Played(row.clip), canPlay == 0 ? 1 : 0);
      }
      // Counts plays of any clip since the mark, so an operation that also played some other sound
      // would fail here.
      EXPECT_EQ(static_cast<int>(w.audio->PlaysSinceMark().size()), row.clip && canPlay == 0 ? 1 : 0);
    }
  }
}

// Sixty draws from three clips must reach both the first and the last. With even draws, missing a
// given clip has a chance of (2/3)^60, so an index range cut short at either end shows up
// reliably.
TEST(Sounds, TheGrabSoundDrawsFromTheWholeList) {
  CoreWorld w;
  w.Frame();
  for (int i = 0; i < 60; ++i) w.gm->ItemGrabSound();
  EXPECT_EQ(w.Vibrations(), 60);
  EXPECT_EQ(w.Played("grab0") + w.Played("grab1") + w.Played("grab2"), 60);
  EXPECT_GT(w.Played("grab0"), 0);
  EXPECT_GT(w.Played("grab2"), 0);

  w.SetPref("CanPlaySounds", 1);
  w.audio->Mark();
  w.gm->ItemGrabSound();
  // The silenced grab still vibrates, as the 61st.
  EXPECT_EQ(w.Vibrations(), 61);
  EXPECT_TRUE(w.audio->PlaysSinceMark().empty());
}

// The voice is due at 5, 20 and 35 s. The turn at 20 s falls in the silent stretch and is lost,
// but the repetition goes on, so the one at 35 s is heard.
TEST(Sounds, TheCatVoiceStartsAtFiveSecondsAndRepeatsEveryFifteenEvenWhenSilenced) {
  CoreWorld w;
  w.Step(4.9);
  EXPECT_EQ(w.Played("catVocal"), 0);
  w.Step(0.2);
  EXPECT_EQ(w.Played("catVocal"), 1);
  w.SetPref("CanPlaySounds", 1);
  w.Step(15);
  EXPECT_EQ(w.Played("catVocal"), 1);
  w.SetPref("CanPlaySounds", 0);
  w.Step(15);
  EXPECT_EQ(w.Played("catVocal"), 2);
}

TEST(Sounds, DisableStepsStopsTheFootstepsUngated) {
  CoreWorld w;
  w.Frame();
  w.gm->FootStepsSound();
  EXPECT_TRUE(w.gm->FootStepsAudioSource->isPlaying());
  // Silenced while the footsteps are already sounding. If stopping them were gated like starting
  // them, they would play on.
  w.SetPref("CanPlaySounds", 1);
  w.gm->DisableSteps();
  EXPECT_FALSE(w.gm->FootStepsAudioSource->isPlaying());
}

}  // namespace
}  // namespace coretest
