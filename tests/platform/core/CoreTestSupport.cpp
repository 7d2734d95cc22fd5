#include "tests/platform/core/CoreTestSupport.h"

#include <algorithm>

namespace coretest {

std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

std::vector<std::string> Of(std::string_view callback) {
  std::vector<std::string> out;
  std::string suffix(1, '.');
  suffix += callback;
  for (auto& line : Trace())
    if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(line.substr(0, line.size() - suffix.size()));
  return out;
}

bool Saw(std::string_view line) { return CountOf(line) > 0; }

int CountOf(std::string_view line) {
  return static_cast<int>(std::count(Trace().begin(), Trace().end(), std::string(line)));
}

Recorder* AddRecorder(GameObject& object, std::string label) {
  // The label is set before the callbacks run when the object is being constructed; otherwise
  // Awake/OnEnable have already run under "?" and the test sets hooks on its own.
  Recorder* r = object.AddComponent<Recorder>();
  r->label = std::move(label);
  return r;
}

Recorder* MakeRecorded(World& world, const std::string& name, GameObject* parent) {
  World::Construction build(world);
  GameObject* o = world.CreateObject(name, parent);
  return AddRecorder(*o, name);
}

PLATFORM_REGISTER_COMPONENT(Recorder);

}  // namespace coretest
