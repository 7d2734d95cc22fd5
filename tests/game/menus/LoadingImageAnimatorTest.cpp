// The loading screen: frames that fade in one after another, and a bar with a percent label that
// fills with elapsed time, left alone when the game controller tweens it.
#include "menus/MenuTestWorld.h"

#include "game/menus/LoadingImageAnimator.h"
#include "platform/core/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

namespace menutest {
namespace {

// Builds the panel closed, so a test can change the times, frames or colours before `Open()`
// activates it and the animator starts.
struct LoadingScreen {
  explicit LoadingScreen(int frameCount = 3, bool withBar = true) {
    panel = m.Object("LoadingPanel", nullptr, false);
    animator = panel->AddComponent<LoadingImageAnimator>();
    picture = m.ImageOn("Picture", panel);
    animator->targetImage = picture;
    for (int i = 0; i < frameCount; ++i) animator->frames.push_back(SpriteNamed("Frame" + std::to_string(i)));
    if (withBar) {
      bar = m.ImageOn("Bar", panel);
      // A value no test expects, so an empty bar after opening shows that it was reset.
      bar->SetFillAmount(0.7f);
      animator->progressFillImage = bar;
    }
    label = m.TextOn("Percent", panel);
    animator->percentageText = label;
  }
  void Open() { panel->SetActive(true); }
  std::string Shown() const { return picture->sprite ? picture->sprite->Name() : "none"; }

  // Holds the objects the pointers below refer to, so they are good only as long as this fixture
  // lives.
  MenuWorld m;
  platform::GameObject* panel;
  LoadingImageAnimator* animator;
  platform::Image* picture;
  platform::Image* bar = nullptr;
  platform::Text* label;
};

TEST(LoadingImageAnimator, OpensOnAnOpaqueFirstFrameAnEmptyBarAndZeroPercent) {
  LoadingScreen s;
  // Nearly transparent beforehand, so the opaque result has to come from opening the screen.
  s.picture->color = {1, 1, 1, 0.2f};
  s.Open();
  EXPECT_EQ(s.Shown(), "Frame0");
  EXPECT_FLOAT_EQ(s.picture->color.a, 1);
  EXPECT_FLOAT_EQ(s.bar->fillAmount(), 0);
  EXPECT_EQ(s.label->text, "0%");
}

TEST(LoadingImageAnimator, WithTheDefaultsTheBarIsHalfFullAtTwoAndAHalfSecondsAndStaysFullFromFive) {
  LoadingScreen s;
  s.Open();
  // 0.125 is a power of two, so twenty steps make exactly 2.5 and forty exactly 5. Half of the
  // five-second load gives 50%.
  s.m.Seconds(2.5f, 0.125f);  // frames that add up exactly
  EXPECT_NEAR(s.bar->fillAmount(), 0.5f, 1e-4f);
  EXPECT_EQ(s.label->text, "50%");
  s.m.Seconds(2.5f, 0.125f);
  EXPECT_FLOAT_EQ(s.bar->fillAmount(), 1);
  EXPECT_EQ(s.label->text, "100%");
  s.m.Seconds(3);
  EXPECT_EQ(s.label->text, "100%");
  // Every showing starts over.
  s.panel->SetActive(false);
  s.Open();
  EXPECT_FLOAT_EQ(s.bar->fillAmount(), 0);
  EXPECT_EQ(s.label->text, "0%");
}

TEST(LoadingImageAnimator, ThePercentRoundsHalvesToTheEvenNeighbour) {
  LoadingScreen s;
  s.animator->totalLoadTime = 1;
  s.Open();
  s.m.world.Step(0.125f);
  // 0.125 of the load is 12.5%, which goes down to 12; the next step brings 37.5%, which goes up
  // to 38. Rounding halves up would give 13 here, and rounding them down would give 37 below.
  EXPECT_EQ(s.label->text, "12%");
  s.m.world.Step(0.25f);
  EXPECT_EQ(s.label->text, "38%");
}

TEST(LoadingImageAnimator, EachNewFrameFadesInAndTheListWraps) {
  LoadingScreen s(2);
  s.Open();
  // Every change of frame starts nearly transparent and is opaque before the next change.
  std::vector<std::string> order{s.Shown()};
  float lastAlpha = 1;
  // Forty steps of 0.02 s make 0.8 s, enough for the changes at about 0.3 and 0.6 s but not for a
  // third.
  for (int i = 0; i < 40; ++i) {
    s.m.world.Step(0.02f);
    if (s.Shown() != order.back()) {
      order.push_back(s.Shown());
      EXPECT_EQ(lastAlpha, 1) << "the frame before was fully shown";
      EXPECT_LT(s.picture->color.a, 0.2f);
    }
    // Updated after the comparison, so at a change it still holds the alpha of the outgoing
    // frame's last step.
    lastAlpha = s.picture->color.a;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Frame0", "Frame1", "Frame0"})) << "back to the first after the last";
}

TEST(LoadingImageAnimator, ASingleFrameFadesInAgainEveryFrameTime) {
  LoadingScreen s(1);
  s.Open();
  std::vector<float> alphas{s.picture->color.a};
  for (int i = 0; i < 20; ++i) {
    s.m.world.Step(0.05f);
    alphas.push_back(s.picture->color.a);
  }
  // 0.3 s per frame, 0.2 s to fade in: nearly transparent at each change, opaque before the next.
  int restarts = 0;
  for (size_t i = 1; i < alphas.size(); ++i)
    if (alphas[i] < alphas[i - 1]) {
      ++restarts;
      EXPECT_FLOAT_EQ(alphas[i - 1], 1);
      EXPECT_LE(alphas[i], 0.25f);
    }
  EXPECT_EQ(restarts, 3) << "in one second";
  EXPECT_EQ(s.Shown(), "Frame0");
}

TEST(LoadingImageAnimator, AFrameTimeShorterThanTheFadeReplacesFramesBeforeTheyAreOpaque) {
  LoadingScreen s(3);
  s.animator->frameTime = 0.1f;
  s.animator->fadeTime = 0.4f;
  s.Open();
  for (int i = 0; i < 10; ++i) {
    s.m.world.Step(0.1f);
    // A frame lasts 0.1 s of a 0.4 s fade, so it gets only about a quarter of the way. The opaque
    // opening frame is not looked at, as the first check follows a step.
    EXPECT_LT(s.picture->color.a, 1) << "step " << i;
  }
}

TEST(LoadingImageAnimator, NoFramesLeaveThePictureAloneWhileTheBarFills) {
  LoadingScreen s(0);
  auto own = SpriteNamed("Own");
  s.picture->sprite = own;
  // An unusual colour and a sprite outside the list, so that any write by the animator would show.
  s.picture->color = {1, 0, 0, 0.5f};
  s.Open();
  s.m.Seconds(2.5f);
  EXPECT_EQ(s.picture->sprite, own);
  EXPECT_FLOAT_EQ(s.picture->color.a, 0.5f);
  EXPECT_NEAR(s.bar->fillAmount(), 0.5f, 1e-4f);
}

TEST(LoadingImageAnimator, ZeroTimesShowTheFrameAtOnceAndTheBarFull) {
  LoadingScreen s(2);
  s.animator->fadeTime = 0;
  s.animator->totalLoadTime = 0;
  // Left above zero so the half second includes several changes; the first frame opens opaque
  // anyway and would prove little about a zero fade.
  s.animator->frameTime = 0.1f;
  s.Open();
  s.m.Seconds(0.5f);
  EXPECT_FLOAT_EQ(s.picture->color.a, 1);
  EXPECT_FLOAT_EQ(s.bar->fillAmount(), 1);
  EXPECT_EQ(s.label->text, "100%");
}

TEST(LoadingImageAnimator, ABarTweenedByTheGameControllerIsLeftToItAndOnlyRead) {
  LoadingScreen s;
  s.Open();
  platform::Image* bar = s.bar;
  bar->SetFillAmount(0);
  platform::TweenFloat(
      s.m.world, *bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, 1, 6,
      {.ease = platform::Ease::Linear});
  s.m.Seconds(3);
  // At 3 s the tween gives 3 / 6 = 0.5, where the animator's own fill would give 3 / 5 = 0.6, far
  // outside the tolerance.
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f) << "the six-second tween, not the five-second fill";
  // The label reads the bar before the frame's tweens move it: a frame behind at most.
  EXPECT_NEAR(std::stoi(s.label->text), 50, 2) << s.label->text;
  s.m.Seconds(4);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  EXPECT_EQ(s.label->text, "100%");
}

TEST(LoadingImageAnimator, WithoutABarTheLabelIsNotUpdated) {
  LoadingScreen s(3, false);
  s.Open();
  s.m.Seconds(2);
  // Two of five seconds would read 40% if the label followed the time itself; it follows the bar,
  // so it keeps its opening text.
  EXPECT_EQ(s.label->text, "0%");
}

}  // namespace
}  // namespace menutest
