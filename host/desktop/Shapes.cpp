/*
 * Turns a shape name into an indexed triangle mesh in local space, with a normal and texture
 * coordinates on each vertex. BuildShape picks the parts, and the Add helpers append them to one
 * ShapeMesh, offsetting their indices by the vertices already there, so parts can be stacked in
 * sequence. Round sides come from rings swept about the y axis, flat ends from discs, and flat
 * faces from quads. FixWinding runs last over the whole mesh and relies on the normals pointing
 * outward.
 */
#include "host/desktop/Shapes.h"

#include <cmath>
#include <numbers>

namespace host {
namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

void AddQuad(ShapeMesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, normal, {0, 0}});
  m.vertices.push_back({b, normal, {1, 0}});
  m.vertices.push_back({c, normal, {1, 1}});
  m.vertices.push_back({d, normal, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Rings of points around the y axis joined into a band; each ring is (y, radius, normal's y part).
struct Ring {
  // normalY and normalR are the upward and outward parts of the normal; they need not have unit
  // length, since AddLathe normalizes the sum. v is the texture row shared by the whole ring.
  float y, radius, normalY, normalR, v;
};

void AddLathe(ShapeMesh& m, const std::vector<Ring>& rings, int segments) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  // Each ring gets segments + 1 points: the last repeats the first one's place but has u = 1
  // instead of 0, so the texture does not run backwards across the closing segment.
  for (const Ring& r : rings)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 around(std::sin(a), 0, std::cos(a));
      Vec3 normal = platform::Normalized(around * r.normalR + Vec3(0, r.normalY, 0));
      m.vertices.push_back({around * r.radius + Vec3(0, r.y, 0), normal,
                            {static_cast<float>(s) / static_cast<float>(segments), r.v}});
    }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // a and b are neighbours on one ring, c and d the points at the same angles on the next.
      // With 16 segments a row is 17 long, so i = 1, s = 0 gives base + 17, 18, 34 and 35.
      uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
}

void AddDisc(ShapeMesh& m, float y, float radius, bool up, int segments) {
  auto centre = static_cast<uint32_t>(m.vertices.size());
  Vec3 normal(0, up ? 1.0f : -1.0f, 0);
  m.vertices.push_back({Vec3(0, y, 0), normal, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({Vec3(std::sin(a) * radius, y, std::cos(a) * radius), normal,
                          {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
  }
  // The rim starts at centre + 1 and holds segments + 1 points, so the last triangle's centre + 2
  // + s still lands on a rim point.
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Rings run downward in both halves, so an upper list followed by a lower one stays in order for
// AddLathe. The radius is fixed at 0.5, and steps must be at least 1 because t divides by it.
std::vector<Ring> HemisphereRings(float centreY, bool upper, int steps, float vFrom, float vTo) {
  std::vector<Ring> rings;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    float phi = upper ? t * kPi / 2 : kPi / 2 + t * kPi / 2;  // from the top pole down
    float ny = std::cos(phi), nr = std::sin(phi);
    rings.push_back({centreY + 0.5f * ny, 0.5f * nr, ny, nr, vFrom + (vTo - vFrom) * t});
  }
  return rings;
}

// Whatever order the builders used, each triangle ends up counter-clockwise seen from outside.
void FixWinding(ShapeMesh& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A quad facing -z, listed from bottom left to bottom right to top right, has a cross product
    // along +z; the dot product is negative, so two indices swap. Triangles collapsed at a pole
    // give about zero and draw nothing either way.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

}  // namespace

ShapeMesh BuildShape(std::string_view shape) {
  ShapeMesh m;
  // Round enough for lighting per corner; every triangle is shaded and shadowed in software.
  constexpr int kSegments = 24;
  constexpr int kRoundSegments = 16;  // spheres and capsules: the figures are made of them
  if (shape == "sphere") {
    AddLathe(m, HemisphereRings(0, true, 6, 1, 0.5f), kRoundSegments);
    AddLathe(m, HemisphereRings(0, false, 6, 0.5f, 0), kRoundSegments);
  } else if (shape == "capsule") {
    std::vector<Ring> rings = HemisphereRings(0.5f, true, 5, 1, 0.75f);
    std::vector<Ring> lower = HemisphereRings(-0.5f, false, 5, 0.25f, 0);
    // The upper half ends at y = 0.5 and the lower begins at -0.5, so the band AddLathe makes
    // between those two rings is the capsule's straight wall.
    rings.insert(rings.end(), lower.begin(), lower.end());
    AddLathe(m, rings, kRoundSegments);
  } else if (shape == "cylinder") {
    AddLathe(m, {{1, 0.5f, 0, 1, 1}, {-1, 0.5f, 0, 1, 0}}, kSegments);
    // The caps have rim vertices of their own, apart from the wall's, so the normals change
    // sharply at the edge.
    AddDisc(m, 1, 0.5f, true, kSegments);
    AddDisc(m, -1, 0.5f, false, kSegments);
  } else if (shape == "plane") {
    AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    m.doubleSided = true;
  } else if (shape == "quad") {
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    m.doubleSided = true;
  } else {
    const float h = 0.5f;
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});  // front, toward -z
    AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    AddQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
  }
  FixWinding(m);
  return m;
}

}  // namespace host
