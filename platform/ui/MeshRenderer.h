#pragma once

#include "platform/core/World.h"

#include <memory>
#include <string>

namespace platform {

// What the host draws for an object: a primitive shape in a colour, textured by the material's
// main texture. Switched off with the component's enabled flag.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Material> material;
  std::string shape = "cube";  // cube, sphere, capsule, cylinder, plane, quad
  Color color = Color::White();

  static void Register(TypeBuilder<MeshRenderer>& t);
};

}  // namespace platform
