#pragma once
// Brings the street to life one step at a time: a car in each lane every `time` seconds from the
// first frame, and, once the scene asks, a street cat every 2 s. What it shows stays shown.
#include "platform/core/World.h"

#include <vector>

class TrafficManager : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<TrafficManager>& t);

  std::vector<platform::Ref<platform::GameObject>> TrafficLine1;  // its length is the number of steps
  std::vector<platform::Ref<platform::GameObject>> TrafficLine2;
  std::vector<platform::Ref<platform::GameObject>> Cat;
  int count = 0;     // the next traffic position
  int catCount = 0;  // the next street cat
  float time = 5;    // seconds between two traffic steps

  void Start() override;

  void EnableTraffic();
  void EnableCats();
};
