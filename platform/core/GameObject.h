#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class World;

// Placement of an object relative to its parent. Part of every object.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }

  // Rotates about the own axes by Euler degrees (z, x, y).
  void Rotate(Vec3 eulerDegrees);
  void RotateAround(Vec3 worldAxis, float degrees);
  void LookAt(Vec3 worldPoint, Vec3 up = kUp);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  // Every write bumps it, so followers (colliders) can tell the object was moved.
  uint64_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class World;
  // The world placement is kept until this object or an ancestor is written: a dirty object's
  // whole subtree is dirty, so marking stops at the first object already marked.
  void MarkWorldDirty();
  void RefreshWorld() const;

  GameObject& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  uint64_t version_ = 0;
  mutable Vec3 worldPosition_{0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable bool worldDirty_ = true;
};

// A node of the scene graph: a name, a tag and layer of its own, an active flag, a transform,
// ordered children and components.
class GameObject : public Trackable {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  GameObject* FirstChild() const { return GetChild(0); }
  // The topmost ancestor (itself when it has no parent).
  GameObject* Root();
  // A descendant by a "A/B/C" path below this object.
  GameObject* FindChild(std::string_view path) const;
  // Keeps the world placement unless told otherwise; nullptr makes it a root of its scene.
  void SetParent(GameObject* parent, bool keepWorldPlacement = true);
  int SiblingIndex() const;
  std::string Path() const;  // "Root/Child/Leaf"

  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool IsDestroyPending() const { return destroyPending_; }
  bool IsKept() const;

 private:
  friend class World;
  friend class Transform;
  void AttachComponent(std::unique_ptr<Component> component, const TypeInfo* type, uint8_t callbacks, uint8_t contacts);
  // Which contact callbacks any of its components overrides: contacts skip an object with none.
  void RefreshContactCallbacks();
  void RefreshActive(bool parentActive);
  // Adds (or takes away) per-callback component counts here and in every ancestor.
  void ShiftCallbackCounts(const uint32_t (&counts)[3], bool add);
  // The same for one component's Component::Callbacks bits.
  void ShiftCallbackCounts(uint8_t callbacks, bool add);

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool kept_ = false;  // roots only: survives scene loads
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // Components in this subtree (itself included) that override Update, LateUpdate, FixedUpdate:
  // the per-frame walks skip subtrees with none.
  uint32_t subtreeCallbacks_[3] = {0, 0, 0};
  uint8_t contactCallbacks_ = 0;
  Transform transform_;
};

}  // namespace platform
