// The reward wheel: the end angle and the paid row of a draw, a spin that settles exactly on its
// end angle and pays its row into "CatCoins" at once, the space key, and the coin bar.
#include "menus/MenuTestWorld.h"

#include "game/gameplay/core/CoinManager.h"
#include "game/menus/SpinWheelController.h"
#include "platform/ui/BoxCollider2D.h"

#include <gtest/gtest.h>

namespace menutest {
namespace {

using Quorvane::RewardItemComponent;
using Quorvane::SpinWheelController;

// The end angle is the full turns plus k * 360 / n with the fraction dropped, all negative: 3 of 7
// is 154.28, so 154. Row 0 pays for draw 0; any other draw k pays row n - k, so draw 1 of 8 pays
// row 7.
TEST(SpinWheelController, TheEndAngleTruncatesTheSegmentAndEveryResultPaysARow) {
  for (int turns : {10, 14}) {
    EXPECT_FLOAT_EQ(SpinWheelController::EndAngle(turns, 3, 8), -360.0f * turns - 135);
    EXPECT_FLOAT_EQ(SpinWheelController::EndAngle(turns, 3, 7), -360.0f * turns - 154);  // 1080 / 7
    EXPECT_FLOAT_EQ(SpinWheelController::EndAngle(turns, 0, 7), -360.0f * turns);
  }
  EXPECT_FLOAT_EQ(SpinWheelController::EndAngle(14, 7, 8), -5040.0f - 315);
  for (int rows : {7, 8}) {
    EXPECT_EQ(SpinWheelController::PaidRow(0, rows), 0);
    for (int k = 1; k < rows; ++k) EXPECT_EQ(SpinWheelController::PaidRow(k, rows), rows - k);
  }
}

struct WheelPanel {
  // The counts create both the prizes and the segments, one view per prize, so the two lists have
  // equal length. The panel is activated last, with every reference in place.
  explicit WheelPanel(std::vector<int> counts = {100, 250, 50, 500, 75, 1000, 150, 300}) {
    panel = m.Object("SpinWheel", nullptr, false);
    wheel = panel->AddComponent<SpinWheelController>();
    for (int c : counts) wheel->rewards.push_back({SpriteNamed("Coins" + std::to_string(c)), c});
    wheelObject = m.Object("Wheel", panel);
    wheel->Wheel = wheelObject;
    for (size_t i = 0; i < counts.size(); ++i) {
      auto* seg = m.Object("Segment" + std::to_string(i), wheelObject);
      auto* view = seg->AddComponent<RewardItemComponent>();
      view->Icon = m.ImageOn("Icon", seg);
      view->CountText = m.TextOn("Count", seg);
      wheel->rewardItemComponents.push_back(view);
    }
    auto curve = std::make_shared<platform::AnimationCurve>("Ease");
    // The curve runs from 0 at time 0 to 1 at time 1, so a finished spin has covered the whole way
    // to its end angle.
    curve->keys = {{0, 0, 0, 2}, {1, 1, 0, 0}};
    wheel->Curve = curve;
    // The needle's object starts inactive, so the collider can be active during a spin only if
    // TurnWheel switches the object on.
    auto* needle = m.Object("Needle", panel, false);
    wheel->SpinWheelArrowCollider = needle->AddComponent<platform::BoxCollider2D>();
    // Left on, so the first test can see that opening the panel hides it.
    result = m.Object("ResultPanel", panel);
    wheel->ResultPanel = result;
    wheel->ResultIcon = m.ImageOn("ResultIcon", result);
    wheel->ResultCount = m.TextOn("ResultCount", result);
    wheel->soundbg = sound = m.Object("SpinSound", panel, false);
    wheel->watchadbutton = watchAd = m.Object("WatchAd", panel, false);
    wheel->spinbutton = spin = m.Object("Spin", panel);
    coinsBar = m.Object("CoinsBar", panel);
    auto* mirror = coinsBar->AddComponent<CoinManager>();
    mirror->coinText = m.TextOn("Coins", coinsBar);
    wheel->coinsbar = coinsBar;
    panel->SetActive(true);
  }
  // The coin manager's instance is static and would otherwise still refer to this world's object
  // in the next test.
  ~WheelPanel() { CoinManager::Instance.Reset(); }
  // Frames until the wheel settles, at most `limit` seconds.
  void UntilSettled(float limit = 10) {
    // The limit keeps a spin that never ends from hanging the test. It exceeds the longest
    // rotation, 9 s; callers then check _isStarted.
    for (float t = 0; t < limit && wheel->_isStarted; t += 0.1f) m.world.Step(0.1f);
  }

  MenuWorld m;
  platform::GameObject *panel, *wheelObject, *result, *sound, *watchAd, *spin, *coinsBar;
  SpinWheelController* wheel;
};

TEST(SpinWheelController, ItsSegmentsShowTheirCountsAndTheResultPanelStartsHidden) {
  WheelPanel w;
  EXPECT_FALSE(w.result->activeSelf());
  auto* view = w.wheel->rewardItemComponents[1].get();
  EXPECT_EQ(view->CountText->text, "250");
  EXPECT_EQ(view->Icon->sprite->Name(), "Coins250");
}

// The step lets the coin mirror read 40 before the store changes to 100. Paying onto the cached
// value would give 40 plus the prize instead of 100 plus the prize.
TEST(SpinWheelController, ASpinSettlesOnItsEndAngleAndPaysItsRowIntoTheStoredBalanceAtOnce) {
  WheelPanel w;
  w.m.prefs->SetInt("CatCoins", 40);
  w.m.world.Step(0.1f);
  w.m.prefs->SetInt("CatCoins", 100);  // the mirror's cached 40 is not what is paid onto
  w.wheel->TurnWheel();
  EXPECT_TRUE(w.watchAd->activeSelf());
  EXPECT_FALSE(w.spin->activeSelf());
  EXPECT_TRUE(w.sound->activeSelf());
  EXPECT_TRUE(w.wheel->SpinWheelArrowCollider->isActiveAndEnabled());
  EXPECT_GE(w.wheel->_maxRotationTime, 5);
  EXPECT_LE(w.wheel->_maxRotationTime, 9);
  // Copied before the wheel turns, so the payout is checked against the draw this spin started
  // with.
  const int k = w.wheel->_randomRewardIndex;
  w.UntilSettled();
  ASSERT_FALSE(w.wheel->_isStarted);
  // The transform reports angles within one turn, while the end angle is negative and several
  // turns long. For example -3600 - 135 = -3735 becomes 225.
  EXPECT_NEAR(w.wheelObject->transform().eulerAngles().z, platform::Repeat360(w.wheel->_endAngle), 0.01f);
  const auto& row = w.wheel->rewards[SpinWheelController::PaidRow(k, 8)];
  EXPECT_EQ(w.m.Pref("CatCoins"), 100 + row.count);
  EXPECT_EQ(w.wheel->ResultCount->text, "x" + std::to_string(row.count));
  EXPECT_EQ(w.wheel->ResultIcon->sprite, row.icon);
  EXPECT_FALSE(w.sound->activeSelf());
  EXPECT_FALSE(w.wheel->SpinWheelArrowCollider->enabled());
  EXPECT_FALSE(w.coinsBar->activeSelf());
  // Brackets the bar's return at 0.6 s: still hidden after 0.5 s, shown after 0.7 s.
  w.m.Seconds(0.5f);
  EXPECT_FALSE(w.coinsBar->activeSelf());
  w.m.Seconds(0.2f);
  EXPECT_TRUE(w.coinsBar->activeSelf()) << "back 0.6 s after the result";
  w.m.world.Step(0.1f);  // the mirror on the bar read the store as it came back
  EXPECT_EQ(CoinManager::Instance->coinText->text, std::to_string(100 + row.count));
  // Together with the 0.8 s already stepped this makes 3.8 s, just before the panel closes; the
  // next 0.2 s passes 3.9 s.
  w.m.Seconds(3.0f);
  EXPECT_TRUE(w.result->activeSelf());
  w.m.Seconds(0.2f);
  EXPECT_FALSE(w.result->activeSelf()) << "the result shows for 3.9 s";
}

// Seven prizes do not divide 360 evenly, so end angles are truncated, and the start angle moves on
// by 37.3 degrees each spin, past several full turns. The counts 1 to 7 all differ, so paying a
// wrong row breaks the running total.
TEST(SpinWheelController, EverySpinEndsWhateverTheStartAngleAndTheDraw) {
  WheelPanel w({1, 2, 3, 4, 5, 6, 7});
  int paid = 0;
  for (int spin = 0; spin < 40; ++spin) {
    w.wheelObject->transform().SetLocalEulerAngles({0, 0, spin * 37.3f});
    w.wheel->TurnWheel();
    w.UntilSettled();
    ASSERT_FALSE(w.wheel->_isStarted) << "spin " << spin << " from " << w.wheel->_startAngle << " to "
                                      << w.wheel->_endAngle;
    paid += w.wheel->rewards[SpinWheelController::PaidRow(w.wheel->_randomRewardIndex, 7)].count;
    EXPECT_EQ(w.m.Pref("CatCoins"), paid);
  }
}

TEST(SpinWheelController, TheSpaceKeySpinsWithoutTheSpinButtonAndNothingStartsDuringASpin) {
  WheelPanel w;
  // The key is only queued here; it reaches the wheel in the input step of the next frame.
  w.m.keys->Press("space");
  w.m.world.Step(0.1f);
  ASSERT_TRUE(w.wheel->_isStarted);
  // A restarted spin would draw these again, so unchanged values show that neither the key nor
  // TurnWheel had an effect while the wheel was turning.
  const float end = w.wheel->_endAngle, duration = w.wheel->_maxRotationTime;
  w.m.world.Step(0.1f);
  w.m.keys->Press("space");
  w.m.world.Step(0.1f);
  w.wheel->TurnWheel();
  EXPECT_EQ(w.wheel->_endAngle, end);
  EXPECT_EQ(w.wheel->_maxRotationTime, duration);
  w.UntilSettled();
  EXPECT_FALSE(w.spin->activeSelf());
  w.m.keys->Press("space");
  w.m.world.Step(0.1f);
  EXPECT_TRUE(w.wheel->_isStarted) << "a second spin right after the first, the spin button hidden";
}

TEST(SpinWheelController, ClosingThePanelRightAfterAResultLeavesTheCoinBarShown) {
  WheelPanel w;
  w.wheel->TurnWheel();
  w.UntilSettled();
  ASSERT_FALSE(w.coinsBar->activeSelf());
  // Only 0.1 s of the 0.6 s wait has passed when the panel closes, so the bar's return is still
  // pending.
  w.m.world.Step(0.1f);
  w.panel->SetActive(false);
  w.m.Seconds(5);
  // The bar is a child of the closed panel, so its own flag is read here; the check in the
  // hierarchy has to wait until the panel is open again.
  EXPECT_TRUE(w.coinsBar->activeSelf());
  w.panel->SetActive(true);
  EXPECT_TRUE(w.coinsBar->activeInHierarchy());
}

// With no prizes there is no segment to draw, so TurnWheel must leave before it swaps the spin
// button for the ad button.
TEST(SpinWheelController, AWheelWithoutPrizesDoesNotSpin) {
  WheelPanel w(std::vector<int>{});
  w.wheel->TurnWheel();
  EXPECT_FALSE(w.wheel->_isStarted);
  EXPECT_TRUE(w.spin->activeSelf());
}

}  // namespace
}  // namespace menutest
