/*
 * Sets up the world that the prop tests run in and hands props their contacts directly, so no test
 * has to wait for physics to bring two objects together. The constructor prepares the cat, the
 * device and the audio; the factory helpers then add objects, sources and clips. The contact
 * helpers all pass through Send, and the sounds that result are counted by clip name through
 * Played. The raw pointers refer to things in the world, so none may be used after it ends.
 */
#pragma once

// The cat's small room (its controller, the game controller's menu half, an in-memory store) with
// the device and the recorded audio, and helpers that hand a prop the contacts physics would:
//
//   propstest::PropsTestWorld w;
//   auto* car = w.Prop("Car");
//   w.Enter(car, w.Thing("Bat", "Stick"));

#include "tests/game/gameplay/player/CatTestWorld.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"

#include <memory>
#include <string>

namespace propstest {

using Event = platform::World::ContactEvent;

class PropsTestWorld : public cattest::CatTestWorld {
 public:
  platform::Device* device = nullptr;
  platform::Audio* audio = nullptr;

  PropsTestWorld() {
    // Tag filters such as the one in CustomEventManager recognise the cat by this tag.
    cat->SetTag("Player");
    device = &world.AddSystem<platform::Device>();
    audio = &platform::Audio::Of(world);
    audio->Mark();
  }

  platform::GameObject* Prop(const std::string& name, platform::Vec3 at = platform::Vec3(0)) {
    auto* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    return o;
  }
  platform::GameObject* Thing(const std::string& name, const std::string& tag) {
    auto* o = world.CreateObject(name);
    o->SetTag(tag);
    return o;
  }
  platform::AudioSource* Source(platform::GameObject* on, const std::string& clip) {
    auto* s = on->AddComponent<platform::AudioSource>();
    // Otherwise the source could start its clip on waking and spoil the counts from Played.
    s->playOnAwake = false;
    s->clip = Clip(clip);
    return s;
  }
  static std::shared_ptr<platform::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<platform::AudioClip>(name);
    clip->length = 1;
    return clip;
  }

  // Only the receiver is told; the other object gets no event of its own. The contact carries
  // nothing but the other object, so the remaining fields keep their defaults.
  void Send(platform::GameObject* receiver, Event e, platform::GameObject* other) {
    platform::Contact c;
    c.gameObject = other;
    world.SendContact(*receiver, e, c);
  }
  void Enter(platform::GameObject* receiver, platform::GameObject* other) { Send(receiver, Event::TriggerEnter, other); }
  void Stay(platform::GameObject* receiver, platform::GameObject* other) { Send(receiver, Event::TriggerStay, other); }
  void Exit(platform::GameObject* receiver, platform::GameObject* other) { Send(receiver, Event::TriggerExit, other); }
  void Hit(platform::GameObject* receiver, platform::GameObject* other) { Send(receiver, Event::CollisionEnter, other); }

  int Played(const std::string& clip) const { return audio->Played(clip); }
};

}  // namespace propstest
