// Checks for props that move and effects that play: where an object stands, how often a particle
// effect has played.
#include "host/scenario/Scenario.h"
#include "platform/scene/Json.h"
#include "platform/ui/ParticleSystem.h"

#include <fmt/format.h>

namespace host {
namespace {

using nlohmann::json;
using platform::JsonKey;

// {"position": TARGET, "near": [x, y, z], "tol": 0.01}: the object's world position.
Check CompilePositionCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"position", "near", "tol"});
  Target target = p.ParseTarget(c["position"], JsonKey(path, "position"));
  platform::Vec3 want = p.Vector3(c["near"], JsonKey(path, "near"));
  double tol = c.contains("tol") ? p.Number(c["tol"], JsonKey(path, "tol")) : 0.01;
  return [=](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    std::string expected = fmt::format("at ({}, {}, {}) within {}", want.x, want.y, want.z, tol);
    if (!r.object) return Holds(false, expected, r.why);
    const platform::Vec3 at = r.object->transform().position();
    return Holds(platform::Distance(at, want) <= tol, expected, fmt::format("at ({}, {}, {})", at.x, at.y, at.z));
  };
}

// {"particles": TARGET, "plays": 2}: plays of the object's particle effect since it was made.
Check CompileParticlesCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"particles", "plays"});
  Target target = p.ParseTarget(c["particles"], JsonKey(path, "particles"));
  int want = p.Integer(c["plays"], JsonKey(path, "plays"));
  return [=](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    auto* fx = r.component ? dynamic_cast<platform::ParticleSystem*>(r.component) : nullptr;
    if (!fx && r.object) fx = r.object->GetComponent<platform::ParticleSystem>();
    std::string expected = fmt::format("{} plays", want);
    if (!fx) return Holds(false, expected, r.found ? target.text + " has no particle effect" : r.why);
    return Holds(fx->playCount() == want, expected, fmt::format("{} plays", fx->playCount()));
  };
}

[[maybe_unused]] const bool kPropsChecks = [] {
  ScenarioRegistry& r = ScenarioRegistry::Global();
  r.AddCheck("position", CompilePositionCheck);
  r.AddCheck("particles", CompileParticlesCheck);
  return true;
}();

}  // namespace
}  // namespace host
