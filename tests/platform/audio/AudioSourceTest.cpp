/*
 * Checks when an AudioSource starts, holds, cuts and ends its sounds, by stepping a world and
 * reading back what its Audio noted. Stage joins the two: Source makes a speaker, Seconds lets
 * time pass, and the tests then ask for the plays since the last mark, the stops and the pauses. A
 * sound that runs out leaves no stop behind, only one that is cut off does, so an empty stop list
 * is a result in itself.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Sets just a name, by which plays are counted, and a length, which decides when a voice ends.
std::shared_ptr<AudioClip> Clip(std::string name, float length) {
  auto clip = std::make_shared<AudioClip>(std::move(name));
  clip->length = length;
  return clip;
}

// `audio` is initialised from `world`, so the world must stay declared before it.
struct Stage {
  World world;
  Audio& audio = Audio::Of(world);

  AudioSource* Source(std::shared_ptr<AudioClip> clip, bool playOnAwake, bool active = true) {
    // Activation waits until this scope closes on return, so clip and playOnAwake are set by the
    // time the source is enabled.
    World::Construction c(world);
    GameObject* o = world.CreateObject("Speaker");
    o->SetActive(active);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = playOnAwake;
    return s;
  }
  void Seconds(float s) {
    // The added half rounds to the nearest whole step, so a product just under a whole number does
    // not lose a frame: 1.6 gives 16.5, cut to 16.
    for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) world.Step(0.1f);
  }
};

TEST(AudioSource, OneShotsOverlapOnOneSourceAndEachEndsWithItsClip) {
  Stage stage;
  auto coin = Clip("coin", 0.5f);
  // One-shots bring their own clip, so the source needs none.
  AudioSource* source = stage.Source(nullptr, false);
  source->PlayOneShot(coin);
  stage.Seconds(0.3f);
  source->PlayOneShot(coin);
  EXPECT_EQ(stage.audio.Played("coin"), 2);
  EXPECT_TRUE(source->isPlaying());

  // At 0.6 s the first coin, due to end at 0.5, is over; the second began at 0.3 and lasts until
  // 0.8.
  stage.Seconds(0.3f);  // the first has ended, the second plays on
  EXPECT_TRUE(source->isPlaying());
  stage.Seconds(0.3f);
  EXPECT_FALSE(source->isPlaying());

  auto plays = stage.audio.PlaysSinceMark();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_NE(plays[0].voice, plays[1].voice);
  EXPECT_TRUE(plays[1].oneShot);
  EXPECT_EQ(plays[1].sourceName, "Speaker");
  EXPECT_NEAR(plays[1].time, 0.3, 1e-5);
  EXPECT_TRUE(stage.audio.recorder()->stops().empty());  // nothing cut the first short
}

TEST(AudioSource, PlaysWhenEnabledOnlyWithPlayOnAwake) {
  Stage stage;
  auto hum = Clip("hum", 5);
  // Two sources that must both stay silent: this one wants to play but is inactive, the next is
  // active but without playOnAwake.
  AudioSource* awake = stage.Source(hum, true, false);
  stage.Source(hum, false);
  stage.Seconds(0.2f);
  EXPECT_EQ(stage.audio.Played("hum"), 0);

  awake->gameObject().SetActive(true);
  // No step lies between, so the play starts within SetActive itself.
  EXPECT_EQ(stage.audio.Played("hum"), 1);
  EXPECT_TRUE(awake->isPlaying());

  awake->gameObject().SetActive(false);  // switching off silences it ...
  EXPECT_FALSE(awake->isPlaying());
  EXPECT_EQ(stage.audio.recorder()->stops().size(), 1u);
  awake->gameObject().SetActive(true);  // ... and on plays it again from the start
  EXPECT_EQ(stage.audio.Played("hum"), 2);

  LogCapture log;
  awake->SetEnabled(false);
  awake->Play();
  EXPECT_EQ(stage.audio.Played("hum"), 2);
  EXPECT_TRUE(log.Contains("AudioSource.Play on Speaker: the source is disabled"));
}

TEST(AudioSource, PlayEndsOnUnscaledTimeAndLoopsDoNotEnd) {
  Stage stage;
  AudioSource* once = stage.Source(Clip("door", 1), false);
  AudioSource* loop = stage.Source(Clip("music", 1), false);
  loop->loop = true;
  once->Play();
  loop->Play();
  stage.world.SetTimeScale(0);  // a paused game does not hold its sounds
  // Stops short of the door's 1 s and then goes to 1.1, so that rounding in the summed steps
  // cannot tip the result at exactly 1.
  stage.Seconds(0.9f);
  EXPECT_TRUE(once->isPlaying());
  stage.Seconds(0.2f);
  EXPECT_FALSE(once->isPlaying());
  stage.Seconds(3);
  EXPECT_TRUE(loop->isPlaying());
  loop->Stop();
  EXPECT_FALSE(loop->isPlaying());
}

TEST(AudioSource, SetClipAndPlayCutsOffThePreviousClip) {
  Stage stage;
  AudioSource* source = stage.Source(Clip("step1", 2), false);
  source->Play();
  // Kept to tell later which voice was stopped, as the one-shot started next has another.
  VoiceId first = stage.audio.PlaysSinceMark().back().voice;
  source->PlayOneShot(Clip("sting", 2));
  stage.Seconds(0.5f);
  stage.audio.Mark();

  source->SetClip(Clip("step2", 2));
  source->Play();
  EXPECT_EQ(stage.audio.Played("step2"), 1);
  EXPECT_EQ(stage.audio.Played("step1"), 0);  // since the mark
  EXPECT_EQ(stage.audio.recorder()->stops(), std::vector<VoiceId>{first});  // the one-shot goes on
  // Now at 2.1 s: the one-shot ran out at 2.0 and step1 would have too, so only step2, started at
  // 0.5 and lasting until 2.5, can still be playing.
  stage.Seconds(1.6f);
  EXPECT_TRUE(source->isPlaying());  // step2 runs its own full length
}

TEST(AudioSource, ListenerPauseHoldsEverySoundUntilLifted) {
  Stage stage;
  AudioSource* a = stage.Source(Clip("a", 1), false);
  AudioSource* b = stage.Source(Clip("b", 1), false);
  a->Play();
  stage.Seconds(0.5f);
  stage.audio.SetPaused(true);
  b->Play();  // starts held
  // Far longer than either clip, so both would be over if the pause let any time through.
  stage.Seconds(5);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());

  stage.audio.SetPaused(false);
  // The first sound had 0.5 s left and ends here; the second, started while held, still has its
  // full 1 s and needs the further 0.5.
  stage.Seconds(0.6f);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  stage.Seconds(0.5f);
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(stage.audio.recorder()->pauses(), (std::vector<bool>{true, false}));
}

// Behind a full-screen ad the app is paused: its sounds hold with it, and a listener pause set or
// lifted meanwhile decides what happens once the ad has closed.
TEST(AudioSource, TheAppsPauseBehindAnAdHoldsItsSoundsToo) {
  Stage stage;
  AudioSource* music = stage.Source(Clip("music", 1), false);
  music->Play();
  stage.Seconds(0.5f);
  stage.world.SetPaused(true);
  stage.Seconds(5);
  EXPECT_TRUE(music->isPlaying()) << "held, not run out";
  EXPECT_EQ(stage.audio.recorder()->pauses(), (std::vector<bool>{true})) << "the speakers hold too";
  // Set before the app's pause is lifted, so the two holds overlap and the recorder sees no
  // release in between.
  stage.audio.SetPaused(true);  // the game's own pause, while the ad is up
  stage.world.SetPaused(false);
  stage.Seconds(2);
  EXPECT_TRUE(music->isPlaying()) << "the listener pause still holds it";
  stage.audio.SetPaused(false);
  // Of the 1 s clip 0.5 s was played before the first hold, so 0.6 s is enough to finish it.
  stage.Seconds(0.6f);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(stage.audio.recorder()->pauses(), (std::vector<bool>{true, false})) << "one hold, one release";
}

}  // namespace
}  // namespace platform
