/*
 * Turns collider components into the two things others need of them: a plain ColliderShape for the
 * physics simulation, and world-space triangles for callers that want geometry. Each
 * AppendTriangles builds its corners in the object's local space with the centre added, and
 * AppendLocalTriangles then moves them to the world and shifts the indices past what the output
 * already holds. Enabling, disabling or destroying a collider only marks its object dirty in the
 * physics world, which rebuilds the bodies later.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Flips triangles that face the shape's inside, so every face of a convex shape points out.
void OrientOutward(const std::vector<Vec3>& v, std::vector<int>& idx, size_t first, Vec3 centre) {
  // A triangle whose normal points back toward `centre` has two corners swapped, which reverses
  // its winding. The test holds only when `centre` lies inside a convex shape.
  for (size_t i = first; i + 2 < idx.size(); i += 3) {
    Vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0) std::swap(idx[i + 1], idx[i + 2]);
  }
}

// Maps y-axis local points onto the capsule's own axis.
Vec3 AlongAxis(Vec3 p, int direction) {
  // Both mappings are rotations, so winding survives: the pole (0, 1, 0) goes to (1, 0, 0) for x
  // and to (0, 0, 1) for z.
  if (direction == 0) return {p.y, -p.x, p.z};
  if (direction == 2) return {p.x, -p.z, p.y};
  return p;
}

}  // namespace

// Appends two poles and six rings of twelve points: 74 vertices and 144 triangles, indexed from
// whatever `vertices` already held. A height of two radii or less leaves no cylinder and gives a
// sphere.
void CapsuleTriangles(float radius, float height, std::vector<Vec3>& vertices, std::vector<int>& indices) {
  constexpr int kSegments = 12;
  constexpr int kRingsPerCap = 3;
  const float half = std::max(0.0f, height * 0.5f - radius);
  size_t base = vertices.size();
  // Rings from the top pole to the bottom pole; each cap's rings sit at its end of the cylinder.
  std::vector<std::pair<float, float>> rings;  // (y, ring radius)
  for (int r = 1; r <= kRingsPerCap; ++r) {
    // Angles from the pole are 30, 60 and 90 degrees, so each cap's last ring is the full-radius
    // edge of the cylinder.
    float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(r) / kRingsPerCap;
    rings.push_back({half + radius * std::cos(a), radius * std::sin(a)});
  }
  for (int r = kRingsPerCap; r >= 1; --r) {
    float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(r) / kRingsPerCap;
    rings.push_back({-half - radius * std::cos(a), radius * std::sin(a)});
  }
  vertices.push_back({0, half + radius, 0});
  for (auto [y, rr] : rings)
    for (int s = 0; s < kSegments; ++s) {
      float a = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
      vertices.push_back({rr * std::cos(a), y, rr * std::sin(a)});
    }
  vertices.push_back({0, -half - radius, 0});
  const int top = static_cast<int>(base);
  const int bottom = static_cast<int>(vertices.size() - 1);
  // The modulo joins the last segment back to the first: segment 12 is segment 0.
  auto at = [&](size_t ring, int s) { return top + 1 + static_cast<int>(ring) * kSegments + (s % kSegments); };
  for (int s = 0; s < kSegments; ++s) indices.insert(indices.end(), {top, at(0, s), at(0, s + 1)});
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < kSegments; ++s) {
      indices.insert(indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1)});
      indices.insert(indices.end(), {at(r, s), at(r + 1, s + 1), at(r, s + 1)});
    }
  // The corners run the other way round from the top fan, so both caps wind alike.
  for (int s = 0; s < kSegments; ++s)
    indices.insert(indices.end(), {bottom, at(rings.size() - 1, s + 1), at(rings.size() - 1, s)});
}

// ---- Collider ----

void Collider::OnEnable() {
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  // The id is given once, so a collider switched off and on keeps its place in the contact order.
  if (id_ == 0) id_ = physics.NextColliderId();
  physics.MarkDirty(gameObject());
}

void Collider::OnDisable() {
  // Get rather than Of: switching a collider off must not create a physics world that is not
  // there.
  if (auto* physics = world().Get<PhysicsWorld>()) physics->MarkDirty(gameObject());
}

void Collider::OnDestroy() {
  if (auto* physics = world().Get<PhysicsWorld>()) physics->MarkDirty(gameObject());
}

void Collider::AppendLocalTriangles(const std::vector<Vec3>& localVertices, const std::vector<int>& localIndices,
                                    std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  // Read before anything is appended; local index 2 becomes 10 when eight vertices are there
  // already.
  const int base = static_cast<int>(vertices.size());
  const Transform& t = transform();
  for (Vec3 v : localVertices) vertices.push_back(t.TransformPoint(v));
  for (int i : localIndices) indices.push_back(base + i);
}

void Collider::Register(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

// The base is registered for its fields only: data never adds a bare collider.
[[maybe_unused]] static const bool kRegisteredCollider = [] {
  TypeInfo& info = TypeRegistry::Global().Add("Collider", typeid(Collider));
  TypeBuilder<Collider> builder(info);
  Collider::Register(builder);
  return true;
}();

// ---- Box ----

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

void BoxCollider::AppendTriangles(std::vector<Vec3>& out, std::vector<int>& outIndices) const {
  Vec3 h = size * 0.5f;
  std::vector<Vec3> v;
  // The bits of `i` pick the sides of x, y and z: corner 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    v.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  // Winding may be mixed here, as OrientOutward settles each triangle.
  std::vector<int> idx = {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 4, 5, 0, 5, 1,
                          2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  OrientOutward(v, idx, 0, center);
  AppendLocalTriangles(v, idx, out, outIndices);
}

void BoxCollider::Register(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size); }
PLATFORM_REGISTER_COMPONENT(BoxCollider);

// ---- Sphere ----

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

void SphereCollider::AppendTriangles(std::vector<Vec3>& out, std::vector<int>& outIndices) const {
  std::vector<Vec3> v;
  std::vector<int> idx;
  CapsuleTriangles(radius, 2 * radius, v, idx);
  for (Vec3& p : v) p += center;
  OrientOutward(v, idx, 0, center);
  AppendLocalTriangles(v, idx, out, outIndices);
}

void SphereCollider::Register(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>().Field("radius", &SphereCollider::radius);
}
PLATFORM_REGISTER_COMPONENT(SphereCollider);

// ---- Capsule ----

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  // An axis outside 0..2 falls back to y.
  s.direction = direction < 0 || direction > 2 ? 1 : direction;
  return s;
}

void CapsuleCollider::AppendTriangles(std::vector<Vec3>& out, std::vector<int>& outIndices) const {
  std::vector<Vec3> v;
  std::vector<int> idx;
  CapsuleTriangles(radius, height, v, idx);
  // Taken from Shape so that the triangles use the same corrected axis as the simulation.
  const int axis = Shape().direction;
  for (Vec3& p : v) p = center + AlongAxis(p, axis);
  OrientOutward(v, idx, 0, center);
  AppendLocalTriangles(v, idx, out, outIndices);
}

void CapsuleCollider::Register(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}
PLATFORM_REGISTER_COMPONENT(CapsuleCollider);

// ---- Mesh ----

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.center = center;
  // Only the counts take part in the comparison: adding a triangle makes the shape differ, moving
  // a vertex in place does not.
  s.meshVertices = vertices.size();
  s.meshIndices = indices.size();
  return s;
}

// A mesh with no indices passes. The first bad index is reported and ends the search.
std::string MeshCollider::Validate() const {
  if (indices.size() % 3 != 0) return fmt::format("the index count {} is not a multiple of 3", indices.size());
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
      return fmt::format("index [{}] = {} is outside the {} vertices", i, indices[i], vertices.size());
  return {};
}

void MeshCollider::AppendTriangles(std::vector<Vec3>& out, std::vector<int>& outIndices) const {
  if (!Validate().empty()) return;
  std::vector<Vec3> v = vertices;
  for (Vec3& p : v) p += center;
  // No reorientation here: a mesh need not be convex, so its winding is taken as given.
  AppendLocalTriangles(v, indices, out, outIndices);
}

void MeshCollider::Register(TypeBuilder<MeshCollider>& t) {
  t.Base<Collider>().Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}
PLATFORM_REGISTER_COMPONENT(MeshCollider);

}  // namespace platform
