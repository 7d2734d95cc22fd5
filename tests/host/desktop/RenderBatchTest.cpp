#include "host/desktop/RenderBatch.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace host::testing {
namespace {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

TEST(Frustum, SeesWhatIsInFrontAndNotWhatIsBehindOrBeside) {
  glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
  glm::mat4 view = glm::lookAt(Vec3(0), Vec3(0, 0, -1), Vec3(0, 1, 0));
  Frustum f(projection * view);
  struct Case {
    Sphere s;
    bool seen;
  } cases[] = {
      {{{0, 0, -10}, 0.5f}, true},
      {{{0, 0, 10}, 0.5f}, false},     // behind
      {{{0, 0, 0.5f}, 1.0f}, true},    // around the eye, reaching the near plane
      {{{40, 0, -10}, 1.0f}, false},   // far to the right
      {{{40, 0, -10}, 35.0f}, true},   // big enough to reach in
      {{{0, 0, -150}, 10.0f}, false},  // past the far plane
      {{{0, 30, -10}, 1.0f}, false},   // above
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.Sees(c.s), c.seen) << c.s.center.x << " " << c.s.center.y << " " << c.s.center.z;
}

TEST(Bounds, PlacedBallCoversEveryPlacedVertex) {
  ShapeMesh cube = BuildShape("cube");
  glm::mat4 model = glm::scale(glm::rotate(glm::translate(glm::mat4(1), Vec3(3, 1, -2)), 0.7f, Vec3(0, 1, 0)),
                               Vec3(4, 0.2f, 1));
  Sphere s = Placed(BoundsOf(cube), model);
  for (const MeshVertex& v : cube.vertices)
    EXPECT_LE(glm::length(Vec3(model * glm::vec4(v.position, 1)) - s.center), s.radius + 1e-4f);
}

TEST(SettleTracker, SettlesAfterStillFramesAndWakesOnChange) {
  SettleTracker t(3);
  int a = 0, b = 0;
  EXPECT_FALSE(t.Settled(&a, 1, 1));
  EXPECT_FALSE(t.Settled(&a, 1, 2));
  EXPECT_FALSE(t.Settled(&a, 1, 3));
  EXPECT_TRUE(t.Settled(&a, 1, 4));
  // Woken once it had settled, it must now stay still twice as long.
  EXPECT_FALSE(t.Settled(&a, 2, 5));
  EXPECT_FALSE(t.Settled(&a, 2, 8));
  EXPECT_TRUE(t.Settled(&a, 2, 11));
  EXPECT_FALSE(t.Settled(&a, 3, 12));
  EXPECT_FALSE(t.Settled(&a, 3, 23));
  EXPECT_TRUE(t.Settled(&a, 3, 24));
  // Moving before it settles is no wake: the wait stays as it was.
  EXPECT_FALSE(t.Settled(&b, 1, 30));
  EXPECT_FALSE(t.Settled(&b, 2, 31));
  EXPECT_TRUE(t.Settled(&b, 2, 34));
  // Something not seen for a while is forgotten, and starts over when it comes back.
  t.ForgetBefore(35);
  EXPECT_FALSE(t.Settled(&b, 2, 36));
  EXPECT_TRUE(t.Settled(&b, 2, 39));
}

TEST(MergeParts, GroupsByTextureAndCellAndPlacesVerticesInTheWorld) {
  ShapeMesh cube = BuildShape("cube");
  ShapeMesh plane = BuildShape("plane");
  auto part = [](const ShapeMesh& mesh, Vec3 at, unsigned texture, Color color) {
    BatchPart p;
    p.mesh = &mesh;
    p.model = glm::translate(glm::mat4(1), at);
    p.color = color;
    p.texture = texture;
    p.bounds = Placed(BoundsOf(mesh), p.model);
    return p;
  };
  std::vector<BatchPart> parts = {
      part(cube, {1, 0, 1}, 7, Color::Red()),   part(cube, {2, 0, 1}, 7, Color::Green()),
      part(cube, {1, 0, 1}, 8, Color::Red()),   part(cube, {30, 0, 1}, 7, Color::Red()),
      part(plane, {1, 0, 1}, 7, Color::Red()),
  };
  parts[1].uvScale = {4, 2};  // a tiled floor: its picture repeats across each face
  std::vector<BatchChunk> chunks = MergeParts(parts, 6);
  ASSERT_EQ(chunks.size(), 4u);  // the two near cubes of texture 7 share one
  const BatchChunk& shared = chunks[0];
  EXPECT_EQ(shared.texture, 7u);
  EXPECT_FALSE(shared.doubleSided);
  ASSERT_EQ(shared.vertices.size(), 2 * cube.vertices.size());
  ASSERT_EQ(shared.indices.size(), 2 * cube.indices.size());
  // The second cube's triangles point at its own vertices, moved to its place and in its colour.
  const BatchVertex& v = shared.vertices[shared.indices[cube.indices.size()]];
  EXPECT_EQ(v.position, cube.vertices[cube.indices[0]].position + Vec3(2, 0, 1));
  EXPECT_EQ(v.color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(v.uv, cube.vertices[cube.indices[0]].uv * Vec2(4, 2)) << "merged, it keeps its tiling";
  EXPECT_EQ(shared.vertices[shared.indices[0]].uv, cube.vertices[cube.indices[0]].uv);
  EXPECT_TRUE(chunks[3].doubleSided);
  EXPECT_NEAR(shared.bounds.center.x, 1.5f, 1e-5f);
  for (const BatchVertex& w : shared.vertices)
    EXPECT_LE(glm::length(w.position - shared.bounds.center), shared.bounds.radius + 1e-4f);
}

// What moves is placed every frame after whatever was placed before it: its triangles point at
// its own vertices, moved to its place, turned, tiled and in its colour.
TEST(AppendPlaced, PlacesAPartAfterWhatWasThere) {
  ShapeMesh cube = BuildShape("cube");
  BatchPart part;
  part.mesh = &cube;
  part.model = glm::rotate(glm::translate(glm::mat4(1), Vec3(2, 0, 1)), glm::radians(90.0f), Vec3(0, 1, 0));
  part.color = Color::Green();
  part.uvScale = {4, 2};
  std::vector<BatchVertex> vertices(3);
  std::vector<uint32_t> indices = {0, 1, 2};
  AppendPlaced(part, vertices, indices);
  ASSERT_EQ(vertices.size(), 3 + cube.vertices.size());
  ASSERT_EQ(indices.size(), 3 + cube.indices.size());
  for (size_t i = 0; i < cube.indices.size(); ++i) {
    const MeshVertex& from = cube.vertices[cube.indices[i]];
    const BatchVertex& v = vertices[indices[3 + i]];
    // A quarter turn about y takes x to -z and z to x.
    const Vec3 turned(from.position.z, from.position.y, -from.position.x);
    EXPECT_NEAR(glm::length(v.position - (turned + Vec3(2, 0, 1))), 0, 1e-5f);
    EXPECT_NEAR(glm::length(v.normal - Vec3(from.normal.z, from.normal.y, -from.normal.x)), 0, 1e-5f);
    EXPECT_EQ(v.uv, from.uv * Vec2(4, 2));
    EXPECT_EQ(v.color, glm::vec4(0, 1, 0, 1) * from.color);
  }
  part.mesh = nullptr;
  AppendPlaced(part, vertices, indices);
  EXPECT_EQ(indices.size(), 3 + cube.indices.size()) << "a part without a mesh adds nothing";
}

TEST(MergeParts, GivenTheSunTrianglesTurnedAwayFromItGoApart) {
  ShapeMesh cube = BuildShape("cube");
  ShapeMesh plane = BuildShape("plane");
  auto part = [](const ShapeMesh& mesh, glm::mat4 model) {
    BatchPart p;
    p.mesh = &mesh;
    p.model = model;
    p.bounds = Placed(BoundsOf(mesh), model);
    return p;
  };
  // The cube turned upside down: its own top faces the floor, its bottom the sun.
  glm::mat4 flipped = glm::rotate(glm::mat4(1), glm::radians(180.0f), Vec3(1, 0, 0));
  std::vector<BatchChunk> chunks = MergeParts({part(cube, flipped), part(plane, glm::mat4(1))}, 6, Vec3(0, -1, 0));
  ASSERT_EQ(chunks.size(), 3u);
  const BatchChunk& lit = chunks[0];
  const BatchChunk& shade = chunks[1];
  EXPECT_TRUE(lit.sunward);
  EXPECT_FALSE(shade.sunward);
  EXPECT_EQ(lit.indices.size() + shade.indices.size(), cube.indices.size()) << "every triangle once";
  ASSERT_EQ(lit.indices.size(), 6u) << "only the face up meets the sun";
  for (uint32_t i : lit.indices) EXPECT_NEAR(lit.vertices[i].position.y, 0.5f, 1e-5f);
  EXPECT_TRUE(chunks[2].sunward) << "a two-sided plane may be seen from its sunny side";
  EXPECT_EQ(chunks[2].indices.size(), plane.indices.size());
  // Without the sun nothing is split.
  EXPECT_EQ(MergeParts({part(cube, flipped)}, 6).size(), 1u);
}

}  // namespace
}  // namespace host::testing
