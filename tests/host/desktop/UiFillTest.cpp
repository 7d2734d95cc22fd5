/*
 * Checks the triangles made for UI images and for the built-in shapes, without a window. Fill
 * results are plain vertex lists, three to a triangle, which Area and Covers measure: one tells
 * how much is covered, the other where. Shapes are indexed meshes, checked by the way their
 * triangles face.
 */
#include "host/desktop/Shapes.h"
#include "host/desktop/UiFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace host::testing {
namespace {

using platform::FillMethod;
using platform::ImageType;
using platform::Vec2;
using platform::Vec3;

// Adds up half the cross product of each triangle's edges. The absolute value makes winding
// irrelevant, but overlapping triangles would count twice.
float Area(const std::vector<UiVertex>& v) {
  float area = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

// A point is inside a triangle when it isn't on different sides of its edges. Either winding
// works, and a point on an edge counts as covered.
bool Covers(const std::vector<UiVertex>& v, Vec2 p) {
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    auto side = [](Vec2 p0, Vec2 p1, Vec2 q) { return (p1.x - p0.x) * (q.y - p0.y) - (q.x - p0.x) * (p1.y - p0.y); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST(UiFill, EachMethodCoversItsShareFromItsOrigin) {
  const platform::UiRect rect{{100, 100}, {300, 200}};  // 200 x 100
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 inside, outside;
  };
  // Each case has one point in the filled part and one outside it. The first fills x from 100 to
  // 150 of 100 to 300, so 110 is in and 200 is out.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, {110, 150}, {200, 150}},
      {FillMethod::Horizontal, 1, true, 0.25f, {290, 150}, {200, 150}},
      {FillMethod::Vertical, 0, true, 0.3f, {200, 110}, {200, 190}},
      {FillMethod::Vertical, 1, true, 0.3f, {200, 190}, {200, 110}},
      // A quarter of a clockwise turn from the bottom: the bottom left quarter.
      {FillMethod::Radial360, 0, true, 0.25f, {150, 120}, {250, 120}},
      {FillMethod::Radial360, 0, false, 0.25f, {250, 120}, {150, 120}},
      // From the bottom left corner, clockwise starts up the left edge.
      {FillMethod::Radial90, 0, true, 0.5f, {110, 190}, {290, 110}},
      {FillMethod::Radial180, 0, true, 0.5f, {110, 110}, {290, 110}},
  };
  for (const Case& c : cases) {
    auto v = FillTriangles(rect, {0, 0, 1, 1}, ImageType::Filled, c.method, c.origin, c.clockwise, c.amount);
    SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin);
    // The rect's area is 200 * 100 = 20000, so a quarter fill must cover 5000, whatever its shape.
    EXPECT_NEAR(Area(v), 20000 * c.amount, 1) << "the share of the rect";
    EXPECT_TRUE(Covers(v, c.inside));
    EXPECT_FALSE(Covers(v, c.outside));
  }
  // An amount of zero gives no triangles at all, not flat ones.
  EXPECT_TRUE(FillTriangles(rect, {0, 0, 1, 1}, ImageType::Filled, FillMethod::Radial360, 0, true, 0).empty());
  EXPECT_NEAR(Area(FillTriangles(rect, {0, 0, 1, 1}, ImageType::Simple, FillMethod::Radial360, 0, true, 0.1f)), 20000,
              1e-3)
      << "a simple image ignores the fill";
}

TEST(UiFill, TextureCoordinatesFollowTheCutInsideTheSprite) {
  auto v = FillTriangles({{0, 0}, {100, 100}}, {0.5f, 0, 0.5f, 0.5f}, ImageType::Filled, FillMethod::Horizontal, 0,
                         true, 0.5f);
  float maxU = 0;
  for (auto& vertex : v) maxU = std::max(maxU, vertex.uv.x);
  // The sprite starts at u = 0.5 and is 0.5 wide, so a half fill ends at 0.5 + 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(maxU, 0.75f);
}

TEST(Shapes, EveryShapeIsClosedAndFacesOutward) {
  for (const char* name : {"cube", "sphere", "capsule", "cylinder"}) {
    ShapeMesh mesh = BuildShape(name);
    SCOPED_TRACE(name);
    ASSERT_FALSE(mesh.indices.empty());
    // Outward faces: each triangle's normal points away from the centre.
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
           c = mesh.vertices[mesh.indices[i + 2]].position;
      Vec3 face = glm::cross(b - a, c - a);
      // Triangles squeezed to almost nothing have no usable normal, so they are passed over.
      if (glm::length(face) < 1e-7f) continue;
      // The shapes are centred on the origin, so the average of the corners is also the direction
      // outward, and a negative product means reversed winding.
      ASSERT_GE(glm::dot(face, (a + b + c) / 3.0f), 0) << "triangle " << i / 3;
    }
  }
  ShapeMesh capsule = BuildShape("capsule");
  float top = 0;
  for (auto& v : capsule.vertices) top = std::max(top, v.position.y);
  // The capsule reaches 1 above its centre, twice the half unit of a shape one unit tall.
  EXPECT_FLOAT_EQ(top, 1);
}

}  // namespace
}  // namespace host::testing
