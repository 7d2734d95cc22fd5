// Growth, blinking, Mom's hit voice and the background music.
#include "tests/game/gameplay/props/PropsTestWorld.h"

#include "game/gameplay/props/EyeBlinkController.h"
#include "game/gameplay/props/GrannyHitRandomSound.h"
#include "game/gameplay/props/MusicChangeonButton.h"
#include "game/gameplay/props/SmoothScale.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

using platform::Vec3;
using propstest::PropsTestWorld;

namespace {

// The yolk starts at scale 1 with a default target of 2, so its scale reads 1 + elapsed / seconds.
// With a null parent the yolk is its own topmost object and is itself what gets removed.
SmoothScale* Grower(PropsTestWorld& w, platform::GameObject* parent, float seconds, Vec3 target = Vec3(2)) {
  auto* o = w.world.CreateObject("Yolk", parent);
  o->transform().SetLocalScale(Vec3(1));
  auto* s = o->AddComponent<SmoothScale>();
  s->targetScale = target;
  s->scalingTime = seconds;
  return s;
}

TEST(Growth, GrowsLinearlyToTheTargetThenRemovesItsTopmostObject) {
  PropsTestWorld w;
  auto* top = w.Prop("Top");
  auto* middle = w.world.CreateObject("Middle", top);
  SmoothScale* s = Grower(w, middle, 1);
  // A Ref turns false once its object is gone, so removal can be tested without touching a dead
  // pointer.
  platform::Ref<platform::GameObject> topRef(top);
  w.Frames(1);  // its first frame grows it by one step already
  // The first frame already counted 0.02 s, so 0.48 s more makes 0.5 s, half the growth, and a
  // scale of 1.5. The next 0.48 s ends at 0.98 s, one frame short of the target.
  w.Seconds(0.48f);
  EXPECT_NEAR(s->transform().localScale().y, 1.5f, 1e-4);
  w.Seconds(0.48f);
  EXPECT_TRUE(topRef);
  w.Frames(1);
  EXPECT_FALSE(topRef) << "removed in the frame the target is reached";
}

TEST(Growth, ATargetEqualToTheFirstScaleEndsInTheFirstStepAndAZeroTimeNeverGrows) {
  {
    // The inner scope ends this world before the second one is built, so the two never exist
    // together.
    PropsTestWorld w;
    platform::Ref<platform::GameObject> yolk(&Grower(w, nullptr, 2, Vec3(1))->gameObject());
    w.Frames(2);
    EXPECT_FALSE(yolk);
  }
  PropsTestWorld w;
  SmoothScale* s = Grower(w, nullptr, 0);
  platform::Ref<platform::GameObject> yolk(&s->gameObject());
  w.Seconds(1);
  ASSERT_TRUE(yolk);
  EXPECT_EQ(s->transform().localScale(), Vec3(1)) << "no growth time, no growth and no removal";
}

TEST(Growth, AResetWhileStillGrowingHoldsForThatFrameOnly) {
  PropsTestWorld w;
  SmoothScale* s = Grower(w, nullptr, 2);
  w.Frames(1);
  w.Seconds(1);
  // The reset writes the scale back but keeps the elapsed time. That stood at 1.02 s, so the next
  // frame makes it 1.04 of 2 s and the scale jumps to 1 + 0.52 = 1.52.
  s->Reset_Yalk_Scaling();
  EXPECT_EQ(s->transform().localScale(), Vec3(1));
  w.Frames(1);
  EXPECT_NEAR(s->transform().localScale().x, 1.52f, 1e-3) << "the next step goes on from the elapsed time";
}

TEST(Growth, TheNextEnableRestartsTheGrowth) {
  PropsTestWorld w;
  SmoothScale* s = Grower(w, nullptr, 2);
  w.Frames(1);
  w.Seconds(1);
  s->gameObject().SetActive(false);
  s->Reset_Yalk_Scaling();
  // Enabling sets the elapsed time to zero at once, before any frame runs. One second of the two
  // then gives 1.5, with nothing left over from the earlier growth.
  s->gameObject().SetActive(true);
  EXPECT_EQ(s->elapsedTime(), 0);
  w.Seconds(1);
  EXPECT_NEAR(s->transform().localScale().x, 1.5f, 1e-3);
}

// A head with four lid objects, all created active. That mix is neither Open() nor Closed(), so
// both stay false until the first blink sets the lids.
struct Eyes {
  EyeBlinkController* blink = nullptr;
  platform::GameObject *rOpen, *rClose, *lOpen, *lClose;
  Eyes(PropsTestWorld& w, float minDelay, float maxDelay) {
    auto* head = w.Prop("Head");
    blink = head->AddComponent<EyeBlinkController>();
    rOpen = w.world.CreateObject("RightOpen", head);
    rClose = w.world.CreateObject("RightClosed", head);
    lOpen = w.world.CreateObject("LeftOpen", head);
    lClose = w.world.CreateObject("LeftClosed", head);
    blink->rightEyeOpen = rOpen;
    blink->rightEyeClose = rClose;
    blink->leftEyeOpen = lOpen;
    blink->leftEyeClose = lClose;
    blink->minBlinkDelay = minDelay;
    blink->maxBlinkDelay = maxDelay;
  }
  // All four lids must agree, so one eye lagging behind the other counts as neither closed nor
  // open.
  bool Closed() const { return !rOpen->activeSelf() && rClose->activeSelf() && !lOpen->activeSelf() && lClose->activeSelf(); }
  bool Open() const { return rOpen->activeSelf() && !rClose->activeSelf() && lOpen->activeSelf() && !lClose->activeSelf(); }
};

TEST(Blink, EqualDelaysBlinkAtAFixedIntervalForATenthOfASecond) {
  PropsTestWorld w;
  Eyes e(w, 1, 1);
  w.Frames(1);
  EXPECT_TRUE(e.rClose->activeSelf()) << "the eyes are left as the scene has them until the first blink";
  std::vector<double> closes, opens;
  bool wasClosed = false;
  // One cycle is 1 s of waiting and 0.1 s closed, so the closes fall near 1.0, 2.1 and 3.2 s. That
  // makes three within the 3.5 s.
  for (int frame = 0; frame < 175; ++frame) {  // 3.5 s
    w.Frames(1);
    // Only a change of state is recorded. The mixed state before the first blink counts as not
    // closed, so it adds no false opening.
    if (e.Closed() != wasClosed) (e.Closed() ? closes : opens).push_back(w.world.time().time);
    wasClosed = e.Closed();
  }
  ASSERT_EQ(closes.size(), 3u);
  ASSERT_GE(opens.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // Waits can only end on a frame, so the tolerance is one 0.02 s frame and a little for
    // rounding.
    EXPECT_NEAR(opens[i] - closes[i], 0.1, 0.021) << i;
    EXPECT_NEAR(closes[i + 1] - opens[i], 1.0, 0.021) << i;
  }
}

TEST(Blink, RandomDelaysStayWithinTheirBoundsAndTheBlinkingEndsForGoodWhenSwitchedOff) {
  PropsTestWorld w;
  Eyes e(w, 0.5f, 0.7f);
  w.Frames(1);
  // The first wait is measured from the first frame, since there is no opening to measure it from
  // yet.
  double lastOpen = w.world.time().time;
  bool wasClosed = false;
  int blinks = 0;
  for (int frame = 0; frame < 500; ++frame) {
    w.Frames(1);
    const bool closed = e.Closed();
    if (closed && !wasClosed) {
      const double waited = w.world.time().time - lastOpen;
      EXPECT_GE(waited, 0.5 - 0.021);
      EXPECT_LE(waited, 0.7 + 0.021);
      ++blinks;
    }
    if (!closed && wasClosed) lastOpen = w.world.time().time;
    wasClosed = closed;
  }
  // 500 frames are 10 s. A cycle takes at most 0.7 s + 0.1 s and a frame or so of rounding for
  // each part, which leaves room for more than ten.
  EXPECT_GT(blinks, 10);
  e.blink->gameObject().SetActive(false);
  e.blink->gameObject().SetActive(true);
  // The switch-off can fall in either phase of a blink, so the state is read here and compared
  // later instead of being assumed open.
  const bool openNow = e.Open();
  w.Seconds(3);
  EXPECT_EQ(e.Open(), openNow) << "no blink after the character comes back";
}

// The voice hangs under a Mom who is switched off, so each test decides when it wakes and when its
// first frame comes.
struct Voice {
  GrannyHitRandomSound* voice = nullptr;
  platform::GameObject* mom = nullptr;
  Voice(PropsTestWorld& w, int clips) {
    mom = w.Hidden("Mom");  // she starts switched off
    auto* o = w.world.CreateObject("Voice", mom);
    o->AddComponent<platform::AudioSource>()->playOnAwake = false;
    voice = o->AddComponent<GrannyHitRandomSound>();
    for (int i = 0; i < clips; ++i) voice->audioClips.push_back(w.Clip("angry" + std::to_string(i)));
  }
};

TEST(HitSound, TheGameControllersAngryReactionPlaysARandomClipCuttingOffTheLast) {
  PropsTestWorld w;
  Voice v(w, 3);
  v.mom->SetActive(true);
  // The instance is already set on activation, but the audio source is taken in the first frame.
  // The frame below must therefore run before any clip can play.
  EXPECT_EQ(GrannyHitRandomSound::instance.get(), v.voice);
  w.Frames(1);
  std::set<std::string> clips;
  for (int i = 0; i < 30; ++i) {
    w.gm->AngryFemaleSound();
    clips.insert(v.voice->audioSource->clip->Name());
  }
  // With even odds, the chance of 30 picks missing one of the three clips is about 1 in 60000, so
  // this check hardly ever fails by luck.
  EXPECT_EQ(clips.size(), 3u);
  // No frame passes between the calls, so every one of the 30 must start a clip while the one
  // before it is still playing.
  EXPECT_EQ(w.Played("angry0") + w.Played("angry1") + w.Played("angry2"), 30);
  EXPECT_TRUE(v.voice->audioSource->isPlaying());
}

TEST(HitSound, BeforeItsFirstFrameOrWithoutClipsItPlaysNothing) {
  PropsTestWorld w;
  Voice v(w, 3);
  v.mom->SetActive(true);
  v.voice->PlayRandomHitSound();  // created, no first frame yet: no source taken
  EXPECT_EQ(w.Played("angry0") + w.Played("angry1") + w.Played("angry2"), 0);
  w.Frames(1);
  // The source has been taken by now, so only the empty list can keep this second call silent.
  v.voice->audioClips.clear();
  v.voice->PlayRandomHitSound();
  EXPECT_EQ(w.Played("angry0") + w.Played("angry1") + w.Played("angry2"), 0);
}

struct Music {
  MusicChangeonButton* music = nullptr;
  platform::AudioSource* source = nullptr;
  Music(PropsTestWorld& w, int tracks) {
    auto* o = w.Prop("Music");
    source = o->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    // Looping is switched on here so that a later check can show that changing tracks leaves it
    // alone.
    source->loop = true;
    music = o->AddComponent<MusicChangeonButton>();
    for (int i = 0; i < tracks; ++i) music->audioClips.push_back(w.Clip("track" + std::to_string(i)));
  }
  // A dash stands for a stopped source or a missing clip, so a silent step would show up in the
  // compared order.
  std::string Playing() const { return source->isPlaying() && source->clip ? source->clip->Name() : "-"; }
};

TEST(Music, PlaysTheFirstTrackAndEachPressStepsToTheNextRoundToTheFirst) {
  PropsTestWorld w;
  Music m(w, 3);
  w.Frames(1);
  EXPECT_EQ(m.Playing(), "track0");
  std::string order;
  for (int i = 0; i < 4; ++i) {
    m.music->ChangeMusic();
    order += m.Playing() + " ";
  }
  EXPECT_EQ(order, "track1 track2 track0 track1 ");
  EXPECT_TRUE(m.source->loop) << "looping is the source's own setting";
}

TEST(Music, AnEmptyTrackListPlaysNothingAndThePressDoesNothing) {
  PropsTestWorld w;
  Music m(w, 0);
  w.Frames(1);
  m.music->ChangeMusic();
  EXPECT_EQ(m.Playing(), "-");
  // A press on an empty list must leave the index at 0 as well, not merely stay silent.
  EXPECT_EQ(m.music->currentTrackIndex(), 0);
}

}  // namespace
