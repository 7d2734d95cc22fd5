#pragma once

// Pieces shared by the scene tests: components with one field of every kind that record their
// callbacks, and a throw-away assets folder written by the test.

#include "platform/core/CallbackList.h"
#include "platform/core/World.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scenetest {

using namespace platform;

// "<object>.<Callback>" lines from every Probe, in order.
std::vector<std::string>& Trace();

class Marker : public Component {};

class Probe : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec3 offset{0};
  Color tint;
  Ref<GameObject> target;
  Ref<Marker> marker;
  Ref<Probe> partner;
  std::shared_ptr<Material> material;
  std::shared_ptr<AnimationCurve> curve;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> objects;
  CallbackList onPress;
  bool keep = false;  // keeps its object across scene loads from Awake
  int pings = 0;
  Vec3 awakePosition{0};  // where the object stood when Awake ran

  void Ping() { ++pings; }
  void Add(int n) { count += n; }
  void Awake() override;
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  static void Register(TypeBuilder<Probe>& t);

 private:
  void Note(const char* callback);
};

// A folder under the system temp dir, removed at the end of the test.
class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  void Write(const std::string& relative, const std::string& text) const;
  std::string dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

// A project.json naming these scenes, in build order, each at scenes/<name>.json.
std::string ProjectWith(const std::vector<std::string>& scenes);

}  // namespace scenetest
