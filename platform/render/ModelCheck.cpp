// A scene that names a model that is not there fails to load, in either host, rather than drawing
// a hole where the object stands.
#include "platform/render/Model.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/MeshRenderer.h"

namespace platform {
namespace {

std::string CheckMeshRendererModel(const Component& c, World& world) {
  const auto& renderer = static_cast<const MeshRenderer&>(c);
  if (renderer.mesh.empty()) return {};
  const SceneManager* scenes = world.Get<SceneManager>();
  auto mesh = Models::Mesh(scenes ? scenes->assetsDir() : std::string(), renderer.mesh);
  return mesh ? std::string() : mesh.message();
}

[[maybe_unused]] const bool kModelCheck = [] {
  RegisterFieldCheck("MeshRenderer", "mesh", &CheckMeshRendererModel);
  return true;
}();

}  // namespace
}  // namespace platform
