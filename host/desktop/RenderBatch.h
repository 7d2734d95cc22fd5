#pragma once

#include "host/desktop/Shapes.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace host {

// A ball around something drawn, in world units.
struct Sphere {
  platform::Vec3 center{0};
  float radius = 0;
};

// The smallest ball around the mesh's bounding box.
Sphere BoundsOf(const ShapeMesh& mesh);
// The ball around `local` once placed by `model`, grown for its largest scale.
Sphere Placed(const Sphere& local, const glm::mat4& model);

// The six planes of a camera's view volume, taken from its view-projection matrix.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the ball lies wholly outside one plane.
  bool Sees(const Sphere& s) const;

 private:
  glm::vec4 planes_[6];
};

// Tells apart what stays put from what moves: an object counts as settled once its placement and
// look have stayed the same for `frames` frames. A change makes it restless again, and each time
// a settled object wakes it must stay still twice as long as before (up to 16 times), so that a
// figure that pauses now and then does not send the merged geometry to be rebuilt at every pause.
class SettleTracker {
 public:
  explicit SettleTracker(uint64_t frames) : frames_(frames) {}
  bool Settled(const void* object, uint64_t look, uint64_t frame);
  // Drops what was not seen since `frame`, so objects gone with their scene are forgotten.
  void ForgetBefore(uint64_t frame);

 private:
  struct Seen {
    uint64_t look = 0;
    uint64_t since = 0;
    uint64_t last = 0;
    int wakes = 0;  // times it moved after having settled
  };
  uint64_t frames_;
  std::unordered_map<const void*, Seen> seen_;
};

// 64-bit FNV-1a over raw bytes, chained through `hash`.
uint64_t HashBytes(const void* data, size_t size, uint64_t hash = 14695981039346656037ull);

// A vertex of merged geometry: already in world space, with its object's colour.
struct BatchVertex {
  platform::Vec3 position;
  platform::Vec3 normal;
  platform::Vec2 uv;
  platform::Vec4 color;
};

// One object that goes into the merged geometry.
struct BatchPart {
  const ShapeMesh* mesh = nullptr;
  glm::mat4 model{1};
  platform::Color color;
  unsigned texture = 0;
  unsigned emission = 0;
  Sphere bounds;  // placed
  platform::Vec2 uvScale{1, 1};
};

// Geometry of one texture, emission and sidedness in one cell of the ground, drawn in one call.
struct BatchChunk {
  unsigned texture = 0;
  unsigned emission = 0;
  bool doubleSided = false;
  bool sunward = true;  // false: no corner of any of its triangles faces the sun
  Sphere bounds;
  std::vector<BatchVertex> vertices;
  std::vector<uint32_t> indices;
};

// Appends `part` placed in the world: its vertices as merging places them, its triangles after
// whatever `vertices` held. For geometry put together again every frame.
void AppendPlaced(const BatchPart& part, std::vector<BatchVertex>& vertices, std::vector<uint32_t>& indices);

// Merges the parts by what they are drawn with and by square cells of `cell` units (by the centre
// of each part), so a camera can skip the cells it does not see. Triangles keep their order.
// Given the sun's direction, the triangles turned wholly away from it go to chunks of their own,
// which need no shadow lookup.
std::vector<BatchChunk> MergeParts(const std::vector<BatchPart>& parts, float cell,
                                   std::optional<platform::Vec3> sun = std::nullopt);

}  // namespace host
