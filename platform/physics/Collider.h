#pragma once

#include "platform/core/World.h"

#include <vector>

namespace platform {

// What the physics world builds a shape from; compared each step to notice edits of the fields.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{0};
  Vec3 size{1};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
  size_t meshVertices = 0;
  size_t meshIndices = 0;
  bool operator==(const ColliderShape&) const = default;
};

// The base of every collider. Without a rigid body on its object a collider is static, but it still
// follows its object when the object is moved.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0};

  // Stable for the collider's life; contacts are ordered by it.
  uint64_t id() const { return id_; }
  virtual ColliderShape Shape() const = 0;
  // The shape as world-space triangles (for the navigation mesh).
  virtual void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Register(TypeBuilder<Collider>& t);

 protected:
  // Adds `localVertices` (in the shape's frame, centre included) as world points.
  void AppendLocalTriangles(const std::vector<Vec3>& localVertices, const std::vector<int>& localIndices,
                            std::vector<Vec3>& vertices, std::vector<int>& indices) const;

 private:
  uint64_t id_ = 0;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1};
  ColliderShape Shape() const override;
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  static void Register(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape Shape() const override;
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  static void Register(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // 0 x, 1 y, 2 z
  ColliderShape Shape() const override;
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  static void Register(TypeBuilder<CapsuleCollider>& t);
};

// A static triangle mesh; three indices a triangle. It never joins a rigid body's shape.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  ColliderShape Shape() const override;
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  // An empty text, or what is wrong with the indices.
  std::string Validate() const;
  static void Register(TypeBuilder<MeshCollider>& t);
};

// Triangles of a capsule around the y axis, centred on the origin (shared with the mover).
void CapsuleTriangles(float radius, float height, std::vector<Vec3>& vertices, std::vector<int>& indices);

}  // namespace platform
