// The scenario check of the shared looks: which texture a shared material carries, as the menu's
// shops and the gameplay scene's skin chooser leave it.
#include "host/scenario/Scenario.h"
#include "platform/core/Assets.h"
#include "platform/scene/Json.h"

#include <string>

namespace host {
namespace {

using nlohmann::json;
using platform::JsonKey;

Check CompileMaterialCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"material", "texture", "property"});
  std::string material = p.Text(c["material"], JsonKey(path, "material"));
  std::string texture = p.Text(c["texture"], JsonKey(path, "texture"));
  std::string property = c.contains("property") ? p.Text(c["property"], JsonKey(path, "property")) : "";
  return [=](ScenarioRun& run) {
    auto m = run.world().assets().Find<platform::Material>(material);
    std::string expected = material + (property.empty() ? "" : " " + property) + " carries " + texture;
    if (!m) return Holds(false, expected, "no material " + material);
    auto t = property.empty() ? m->mainTexture : m->GetTexture(property);
    std::string found = t ? t->Name() : std::string("no texture");
    return Holds(found == texture, expected, found);
  };
}

const bool kLooksChecks = [] {
  ScenarioRegistry::Global().AddCheck("material", CompileMaterialCheck);
  return true;
}();

}  // namespace
}  // namespace host
