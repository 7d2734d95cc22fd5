// A check for effects that play: how often a particle effect has played.
#include "host/scenario/Scenario.h"
#include "platform/scene/Json.h"
#include "platform/ui/ParticleSystem.h"

#include <fmt/format.h>

namespace host {
namespace {

using nlohmann::json;
using platform::JsonKey;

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
  r.AddCheck("particles", CompileParticlesCheck);
  return true;
}();

}  // namespace
}  // namespace host
