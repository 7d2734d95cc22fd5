#pragma once

// A world with the services installed, stepped at a fixed frame time, and a component that notes
// the focus changes the full-screen ads send.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "services/Services.h"

namespace servicestest {

class FocusProbe : public platform::Component {
 public:
  std::vector<std::string>* trace = nullptr;
  void OnApplicationFocus(bool focused) override {
    if (trace) trace->push_back(focused ? "focus(true)" : "focus(false)");
  }
};

struct Harness {
  explicit Harness(services::ServicesOptions options = {}, uint64_t seed = 7)
      : world(platform::WorldOptions{seed, false}), services(services::Services::Install(world, std::move(options))) {
    auto* probe = world.CreateObject("FocusProbe")->AddComponent<FocusProbe>();
    probe->trace = &trace;
  }

  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  // Frames of 0.1 s covering `seconds` of unscaled time.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / 0.1))); }
  double Now() const { return world.time().unscaledTime; }

  platform::World world;
  services::Services& services;
  std::vector<std::string> trace;  // what handlers and the focus probe noted, in order
};

// Settings with every format filling at once and showing for 1 s.
inline services::AdNetworkSettings QuickSettings() {
  services::AdNetworkSettings s;
  for (auto* network : {&s.max, &s.admob}) {
    network->initSeconds = 0.2;
    for (const auto& format : services::AdFormatKeys()) {
      services::UnitSettings u;
      u.loadSeconds = 0.2;
      u.showSeconds = 1;
      network->formats[format] = u;
    }
  }
  return s;
}

inline services::ServicesOptions QuickOptions() {
  services::ServicesOptions o;
  o.ads = QuickSettings();
  return o;
}

}  // namespace servicestest
