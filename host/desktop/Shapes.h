#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

struct MeshVertex {
  platform::Vec3 position;
  platform::Vec3 normal;
  platform::Vec2 uv;
  platform::Vec4 color{1};  // a model's own colours; white on shapes
};

// A primitive shape as triangles, wound counter-clockwise seen from outside.
struct ShapeMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  bool doubleSided = false;  // flat shapes are seen from both sides
};

// The shapes a MeshRenderer names, in unit sizes: cube 1, sphere diameter 1, capsule and cylinder
// 2 high and 1 across, plane 10 by 10 facing up, quad 1 by 1 facing -z. Unknown names give a cube.
ShapeMesh BuildShape(std::string_view shape);

}  // namespace host
