#pragma once

#include "platform/core/World.h"

#include <memory>
#include <string>

namespace platform {

// What the host draws for an object: a primitive shape, or a model when `mesh` names one, in a
// colour, textured by the material's main texture. Switched off with the component's enabled flag.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Material> material;
  std::string shape = "cube";  // cube, sphere, capsule, cylinder, plane, quad
  Color color = Color::White();
  // A model drawn instead of the shape: "models/Cat.gltf#Head" is the node Head of the glTF file
  // assets/models/Cat.gltf. Scene loads check that it exists (platform/render/Model.h).
  std::string mesh;

  static void Register(TypeBuilder<MeshRenderer>& t);
};

}  // namespace platform
