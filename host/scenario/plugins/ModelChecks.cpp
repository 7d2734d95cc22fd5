// The scenario check of what an object is drawn as: the model its MeshRenderer draws, there and
// in view of the player (active, its renderer on), and readable.
#include "host/scenario/Scenario.h"
#include "platform/render/Model.h"
#include "platform/scene/Json.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/MeshRenderer.h"

#include <fmt/format.h>

namespace host {
namespace {

using nlohmann::json;
using platform::JsonKey;

// {"model": TARGET, "is": "models/Items.gltf#Apple"}
Check CompileModelCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"model", "is"});
  Target target = p.ParseTarget(c["model"], JsonKey(path, "model"));
  std::string model = p.Text(c["is"], JsonKey(path, "is"));
  return [=](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    std::string expected = target.text + " drawn as " + model;
    if (!r.object) return Holds(false, expected, r.found ? target.text + " is not an object" : r.why);
    auto* renderer = r.object->GetComponent<platform::MeshRenderer>();
    if (!renderer) return Holds(false, expected, "no MeshRenderer");
    if (!r.object->activeInHierarchy() || !renderer->enabled())
      return Holds(false, expected, "not drawn: inactive or its renderer off");
    if (renderer->mesh != model)
      return Holds(false, expected, renderer->mesh.empty() ? "the shape " + renderer->shape : renderer->mesh);
    const auto* scenes = run.world().Get<platform::SceneManager>();
    auto mesh = platform::Models::Mesh(scenes ? scenes->assetsDir() : std::string(), model);
    if (!mesh) return Holds(false, expected, mesh.message());
    return Holds(true, expected, fmt::format("{} ({} triangles)", model, mesh.value()->indices.size() / 3));
  };
}

[[maybe_unused]] const bool kModelChecks = [] {
  ScenarioRegistry::Global().AddCheck("model", CompileModelCheck);
  return true;
}();

}  // namespace
}  // namespace host
