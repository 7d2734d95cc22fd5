#pragma once
// Small helpers every gameplay component uses: optional scene objects and texts, the preference
// store and the device as a world may or may not have them.
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace gamecore {

// Scene panels are optional in small worlds; an unset one is skipped.
inline void Show(const platform::Ref<platform::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

inline void SetText(const platform::Ref<platform::Text>& label, const std::string& value) {
  if (label) label->SetText(value);
}

// A missing key, or a world without a store, reads 0.
inline int GetPref(platform::World& world, std::string_view key) {
  auto* prefs = world.Get<platform::Preferences>();
  return prefs ? prefs->GetInt(key) : 0;
}

inline void SetPref(platform::World& world, std::string_view key, int value) {
  if (auto* prefs = world.Get<platform::Preferences>()) prefs->SetInt(key, value);
}

inline bool IsOnline(platform::World& world) {
  auto* device = world.Get<platform::Device>();
  return device && device->IsOnline();
}

}  // namespace gamecore
