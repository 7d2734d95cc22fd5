#pragma once
// Small helpers shared by the game controller's sources.
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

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

// "counted / total", both as plain numbers.
inline std::string CountText(float counted, float total) { return fmt::format("{} / {}", counted, total); }

// "{0} / {1}" of the pee and poop meters.
inline std::string MeterText(int left, int total) { return fmt::format("{} / {}", left, total); }

}  // namespace gamecore
