#pragma once

// A small world for the menu screens: an in-memory preference store, the device facts, and helpers
// to make scene objects, images and texts the way the menu scene carries them.

#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>

namespace menutest {

// Presses keys in the input step of the next frame, as the host does.
class KeyPresses : public platform::WorldSystem {
 public:
  explicit KeyPresses(platform::World& world) : world_(world) {}
  void Press(const std::string& key) { pending_ = key; }
  void OnInput(float) override {
    if (pending_.empty()) return;
    world_.input().keysDown.insert(pending_);
    pending_.clear();
  }

 private:
  platform::World& world_;
  std::string pending_;
};

struct MenuWorld {
  platform::World world;
  platform::Preferences* prefs = &world.AddSystem<platform::Preferences>("");
  platform::Device* device = &world.AddSystem<platform::Device>();
  KeyPresses* keys = &world.AddSystem<KeyPresses>(world);

  platform::GameObject* Object(const std::string& name, platform::GameObject* parent = nullptr, bool active = true) {
    auto* o = world.CreateObject(name, parent);
    o->SetActive(active);
    return o;
  }
  platform::Image* ImageOn(const std::string& name, platform::GameObject* parent = nullptr) {
    auto* o = Object(name, parent);
    o->AddComponent<platform::RectTransform>();
    return o->AddComponent<platform::Image>();
  }
  platform::Text* TextOn(const std::string& name, platform::GameObject* parent = nullptr) {
    auto* o = Object(name, parent);
    o->AddComponent<platform::RectTransform>();
    return o->AddComponent<platform::Text>();
  }
  void Seconds(float s, float dt = 0.1f) {
    for (int i = 0, n = static_cast<int>(std::lround(s / dt)); i < n; ++i) world.Step(dt);
  }
  int Pref(const std::string& key) const { return prefs->GetInt(key); }
};

inline std::shared_ptr<platform::Sprite> SpriteNamed(const std::string& name) {
  return std::make_shared<platform::Sprite>(name);
}

}  // namespace menutest
