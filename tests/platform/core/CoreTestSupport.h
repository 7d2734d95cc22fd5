#pragma once

// Shared pieces of the platform-core tests: a world stepped at a fixed frame time, and a component
// that writes every lifecycle callback it gets into one trace.

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace coretest {

using namespace platform;

// The trace every Recorder writes to: "<label>.<Callback>".
std::vector<std::string>& Trace();
inline void Note(std::string line) { Trace().push_back(std::move(line)); }
// The lines of the trace that end with ".<callback>", in order (labels only).
std::vector<std::string> Of(std::string_view callback);
// Whether the line appears in the trace.
bool Saw(std::string_view line);
int CountOf(std::string_view line);

// Writes "<label>.<Callback>" for each callback; hooks let a test act inside a callback.
class Recorder : public Component {
 public:
  std::string label = "?";
  std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onLate, onFixed, onDisable, onDestroy;
  std::function<void(Recorder&, const Contact&)> onContact;
  int updates = 0, lates = 0, fixeds = 0;
  bool noteFixed = false;  // fixed steps are many; noted only when asked

  void Awake() override { Hit("Awake", onAwake); }
  void OnEnable() override { Hit("OnEnable", onEnable); }
  void Start() override { Hit("Start", onStart); }
  void Update() override {
    ++updates;
    Hit("Update", onUpdate);
  }
  void LateUpdate() override {
    ++lates;
    Hit("LateUpdate", onLate);
  }
  void FixedUpdate() override {
    ++fixeds;
    if (noteFixed) Note(label + ".FixedUpdate");
    if (onFixed) onFixed(*this);
  }
  void OnDisable() override { Hit("OnDisable", onDisable); }
  void OnDestroy() override { Hit("OnDestroy", onDestroy); }
  void OnCollisionEnter(const Contact& c) override { HitContact("OnCollisionEnter", c); }
  void OnTriggerEnter(const Contact& c) override { HitContact("OnTriggerEnter", c); }
  void OnTriggerStay(const Contact& c) override { HitContact("OnTriggerStay", c); }
  void OnTriggerExit(const Contact& c) override { HitContact("OnTriggerExit", c); }
  void OnMouseDown() override { Note(label + ".OnMouseDown"); }
  void OnApplicationFocus(bool focused) override { Note(label + (focused ? ".Focus(true)" : ".Focus(false)")); }
  void OnApplicationQuit() override { Note(label + ".Quit"); }

 private:
  void Hit(const char* what, const std::function<void(Recorder&)>& hook) {
    Note(label + "." + what);
    if (hook) hook(*this);
  }
  void HitContact(const char* what, const Contact& c) {
    Note(label + "." + what);
    if (onContact) onContact(*this, c);
  }
};

// Adds a Recorder with the given label to the object.
Recorder* AddRecorder(GameObject& object, std::string label);
// An object with one Recorder labelled as the object.
Recorder* MakeRecorded(World& world, const std::string& name, GameObject* parent = nullptr);

// A world stepped 0.1 s at a time by default; the trace is cleared for each test.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() { Trace().clear(); }
  ~CoreTest() override { Trace().clear(); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  World world;
};

// Float equality that reads well in expectations.
inline ::testing::AssertionResult Near(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  if (glm::length(got - want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << ToString(got) << ", want " << ToString(want);
}

// Rotations equal up to sign.
inline ::testing::AssertionResult SameRotation(Quat a, Quat b, float degrees = 0.01f) {
  float angle = Angle(a, b);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace coretest
