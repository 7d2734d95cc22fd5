// Sounds through SDL_mixer on its silent "dummy" device, so no sound card is needed.
#include "host/desktop/SdlMixerBackend.h"
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace host::testing {
namespace {

// Gives each test a world whose audio goes to a real mixer backend instead of the recording one.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto owned = std::make_unique<SdlMixerBackend>(CATGAME_ASSETS_DIR);
    // The pointer is taken before the move below, because the audio system then owns the backend
    // and the tests still need to ask it what is playing.
    backend = owned.get();
    if (!backend->open()) GTEST_SKIP() << "SDL_mixer could not open even the dummy device";
    world.AddSystem<platform::Audio>(world, std::move(owned));
  }
  platform::World world;
  SdlMixerBackend* backend = nullptr;
};

TEST_F(Mixer, ASourcePlaysItsClipUntilDisabled) {
  auto clip = std::make_shared<platform::AudioClip>("click");  // assets/sounds/click.wav
  clip->length = 0.06f;
  auto hum = std::make_shared<platform::AudioClip>("NoSuchFileHum");  // a made-up tone instead
  hum->length = 0.5f;

  platform::GameObject* o = world.CreateObject("Speaker");
  auto* source = o->AddComponent<platform::AudioSource>();
  source->playOnAwake = false;
  source->clip = hum;
  source->loop = true;
  source->Play();
  // The step lets the world run a frame with the looping sound before its voice is checked.
  world.Step(0.02f);
  ASSERT_EQ(platform::Audio::Of(world).recorder(), nullptr);
  platform::VoiceId looping = 1;  // the first voice of the world
  EXPECT_TRUE(backend->IsPlaying(looping));

  source->PlayOneShot(clip);
  // The one-shot gets the next voice beside the loop. Its clip lasts only 0.06 s, so it is checked
  // at once.
  EXPECT_TRUE(backend->IsPlaying(looping + 1));

  // Disabling the source must silence both its loop and its one-shot.
  source->SetEnabled(false);
  EXPECT_FALSE(backend->IsPlaying(looping));
  EXPECT_FALSE(backend->IsPlaying(looping + 1));
}

}  // namespace
}  // namespace host::testing
