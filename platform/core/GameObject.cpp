/*
 * Maintains a tree of objects and the data derived from it: world placement, active state and
 * per-frame callback counts. Transform setters write local values and mark the subtree stale, and
 * the world getters recompute on demand, ancestors first. Setters taking world values convert them
 * into the parent's space and then use the local setters. A parent owns its children and the World
 * owns the roots, so reparenting moves ownership first and then brings counts, placement and
 * active flags into line.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

#include <algorithm>

namespace platform {

// ---- Transform ----

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  // Bumps this object's version only; marking the descendants stale leaves their versions as they
  // were.
  ++version_;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(Quat q) {
  // Renormalised on each write so that repeated products, as in Rotate, do not drift from unit
  // length.
  localRotation_ = glm::normalize(q);
  ++version_;
  MarkWorldDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  ++version_;
  MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  for (size_t i = 0; i < owner_.ChildCount(); ++i) owner_.GetChild(i)->transform_.MarkWorldDirty();
}

void Transform::RefreshWorld() const {
  if (!worldDirty_) return;
  if (const Transform* p = parent()) {
    p->RefreshWorld();
    // With an unrotated parent at x 10 and scale 2, local x 1 lands at world x 12.
    worldPosition_ = p->worldPosition_ + p->worldRotation_ * (p->worldScale_ * localPosition_);
    worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
    worldScale_ = p->worldScale_ * localScale_;
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
}

Vec3 Transform::position() const {
  RefreshWorld();
  return worldPosition_;
}

Quat Transform::rotation() const {
  RefreshWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  RefreshWorld();
  return worldScale_;
}

void Transform::SetPosition(Vec3 p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  Transform* par = parent();
  // World rotation is parent * local, so the local part is inverse(parent) * world.
  SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * FromEuler(eulerDegrees)); }

// Multiplying on the left turns about a world axis, where Rotate multiplies on the right for own
// axes. The position stays put.
void Transform::RotateAround(Vec3 worldAxis, float degrees) {
  SetRotation(AngleAxis(degrees, worldAxis) * rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 d = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (SqrMagnitude(d) < 1e-12f) return;
  SetRotation(LookRotation(d, up));
}

Vec3 Transform::TransformPoint(Vec3 local) const { return position() + rotation() * (lossyScale() * local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 local = glm::inverse(rotation()) * (world - position());
  // An axis with zero scale has no inverse; it yields 0 instead of dividing by zero.
  return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::IsKept() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->kept_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  // Children depend on this object only through this flag, so an unchanged value ends the walk
  // here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now)
    world_.OnActivated(*this);
  else
    world_.OnDeactivated(*this);
  // Reads the size and the flag afresh, so children appended or a flag changed during the world's
  // call are taken into account.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::SetName(std::string name) {
  name_ = std::move(name);
  world_.OnHierarchyChanged();  // paths find other objects now
}

// An empty path returns this object. Each step takes the first matching child and never
// backtracks: with two children named A, "A/B" fails if only the second has a B.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == part && !c->destroyPending_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return 0;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPlacement) {
  if (parent == parent_ || !IsAlive() || (parent && !parent->IsAlive())) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Placement and kept state depend on the old ancestors, so they are read before the object is
  // detached.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  const bool wasKept = IsKept();

  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    self = std::move(*it);
    siblings.erase(it);
    // Takes the whole subtree's counts off the old ancestors while parent_ still leads to them.
    parent_->ShiftCallbackCounts(subtreeCallbacks_, false);
  } else {
    self = world_.TakeRoot(this);
    if (!self) return;
  }
  parent_ = parent;
  transform_.MarkWorldDirty();
  world_.OnHierarchyChanged();
  if (parent) {
    parent->children_.push_back(std::move(self));
    parent->ShiftCallbackCounts(subtreeCallbacks_, true);
  } else {
    // A child of a kept object stays kept when it becomes a root.
    kept_ = wasKept;
    world_.AddRoot(std::move(self));
  }
  if (keepWorldPlacement) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1);
    // World scale is the per-axis product down the tree: world 6 under a parent of 2 needs local
    // 3. A zero parent axis keeps the old world value as the local one.
    transform_.SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                              ps.z != 0 ? scale.z / ps.z : scale.z});
  } else {
    // No setter ran on this path, yet the world placement may have changed, so followers need the
    // bump.
    ++transform_.version_;
  }
  transform_.MarkWorldDirty();
  // Comes last, so the world hears of activity changes with the new parent and placement already
  // set. A root counts as having an active parent.
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

Component* GameObject::AddComponent(const TypeInfo& type) { return type.add ? type.add(*this) : nullptr; }

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->type_ && c->type_->IsA(type)) return c.get();
  return nullptr;
}

// The counts are unsigned, so only amounts added earlier may be taken away; otherwise they wrap.
void GameObject::ShiftCallbackCounts(const uint32_t (&counts)[3], bool add) {
  if (!counts[0] && !counts[1] && !counts[2]) return;
  for (GameObject* o = this; o; o = o->parent_)
    for (int k = 0; k < 3; ++k) o->subtreeCallbacks_[k] = add ? o->subtreeCallbacks_[k] + counts[k] : o->subtreeCallbacks_[k] - counts[k];
}

void GameObject::ShiftCallbackCounts(uint8_t callbacks, bool add) {
  // Update and FixedUpdate together, 1 | 4 = 5, become {1, 0, 1}.
  const uint32_t counts[3] = {(callbacks & Component::kUpdate) ? 1u : 0u, (callbacks & Component::kLateUpdate) ? 1u : 0u,
                              (callbacks & Component::kFixedUpdate) ? 1u : 0u};
  ShiftCallbackCounts(counts, add);
}

void GameObject::RefreshContactCallbacks() {
  // Rebuilt from zero because several components may share a bit, so one component's bits cannot
  // simply be cleared.
  contactCallbacks_ = 0;
  for (auto& c : components_) contactCallbacks_ |= c->contacts_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, const TypeInfo* type, uint8_t callbacks,
                                 uint8_t contacts) {
  // The reference stays valid after the pointer is moved into components_, since the component
  // itself does not move.
  Component& c = *component;
  c.object_ = this;
  c.type_ = type;
  c.callbacks_ = callbacks;
  c.contacts_ = contacts;
  contactCallbacks_ |= contacts;
  ShiftCallbackCounts(callbacks, true);
  components_.push_back(std::move(component));
  // Announced last, once the component is owned, linked to its object and counted.
  world_.OnComponentAdded(c);
}

}  // namespace platform
