#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace platform {

namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// btQuaternion takes w last, while the Quat constructor below takes it first; mixing them up gives
// a valid but wrong rotation.
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// Solids closer than this touch; triggers must overlap.
constexpr float kSolidTouch = 0.01f;
// A swept body stopped by a hit is placed this far into it, so the step sees the touch.
constexpr float kSweepSink = 0.005f;
constexpr float kMaxRay = 10000;

// Inline: every body is compared each step.
bool Near(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < 1e-12f;
}
bool Near(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-7f; }

bool Usable(const Component* c) { return c && c->IsAlive() && !c->IsDestroyPending() && c->isActiveAndEnabled(); }

// The object's own rigid body, unless it is on its way out.
Rigidbody* LiveRigidbody(const GameObject& o) {
  Rigidbody* rb = o.GetComponent<Rigidbody>();
  return rb && !rb->IsDestroyPending() ? rb : nullptr;
}

Rigidbody* AttachedRigidbody(const GameObject& o) {
  for (const GameObject* at = &o; at; at = at->parent())
    if (Rigidbody* rb = LiveRigidbody(*at)) return rb;
  return nullptr;
}

// Solid, non-mesh colliders join the compound of the rigid body they sit under.
bool JoinsCompound(const Collider& c) { return !c.isTrigger && c.Shape().kind != ColliderShape::Kind::Mesh; }

// The part of a compound that was met; -1 (the first) for a single shape or a mesh.
int PartIndex(const btCollisionWorld::LocalShapeInfo* info) {
  // Bullet marks a compound's child with a shape part of -1 and puts the child's number in the
  // triangle index. For a mesh the shape part is set, and the triangle number must not be taken
  // for a collider's.
  return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

bool IsSelfOrBelow(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

Quat RotationFromY(Vec3 axis) {
  Vec3 a = Normalized(axis);
  if (SqrMagnitude(a) == 0) return Identity();
  return Quat(kUp, a);  // the shortest turn from +y onto the axis
}

// One simulation object: the solid colliders of a rigid body (a compound), or a single collider.
struct Body {
  // Where the pre-step's checks will read, fetched ahead of them (the Refs keep the tokens).
  const void* lookAhead[4] = {nullptr, nullptr, nullptr, nullptr};
  uint64_t id = 0;  // the smallest collider id: the order of every pass
  Ref<GameObject> object;  // whose placement the body takes
  Ref<Rigidbody> rigidbody;  // the attached rigid body, if any
  // Who they were when the body was built: compared, never followed (the pair checks read no
  // liveness; a body whose object or rigid body goes is rebuilt before the next step).
  const GameObject* objectId = nullptr;
  const Rigidbody* rigidbodyId = nullptr;
  std::vector<Ref<Collider>> colliders;
  struct Part {
    ColliderShape shape;
    Vec3 scale{1};
    Vec3 localPosition{0};
    Quat localRotation{1, 0, 0, 0};
    btCollisionShape* bt = nullptr;
  };
  std::vector<Part> parts;
  int layer = 0;
  bool trigger = false;
  bool ofRigidbody = false;  // the rigid body's own compound
  bool simulated = false;  // moved by the simulation
  bool mobile = false;     // kinematic in the simulation: follows its transform
  bool mover = false;      // a character mover's own body: it reports what it touches
  bool partsBelow = false;  // some of its colliders sit on objects below its own
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> bt;
  // Followers: the placement last taken from the transform. Simulated: the one last written to it.
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  uint64_t version = 0;
  // The fixed step that last placed it in the simulation (moved it, or a part of it).
  uint64_t placedStep = 0;
  bool atTarget = true;  // false after a sweep stopped it short of its transform
  float appliedMass = -1;
  // The rigid body's fields as last handed to the simulation.
  struct Settings {
    float mass, drag, angularDrag;
    RigidbodyConstraints constraints;
    bool useGravity;
    CollisionDetectionMode detection;
    Vec3 gravity;
    bool operator==(const Settings&) const = default;
  };
  std::optional<Settings> applied;

  // Maps a part number to its collider. A number out of range, such as -1 or a mesh's triangle,
  // gives the first collider, the only one of a single-shape body.
  Collider* ColliderAt(int index) const {
    if (colliders.empty()) return nullptr;
    size_t i = index >= 0 && static_cast<size_t>(index) < colliders.size() ? static_cast<size_t>(index) : 0;
    return colliders[i].get();
  }
};

// The user pointer is set in MakeBody; an object without one, like the probe of
// CapsulePenetration, has no body.
Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// A collider's shape placed in its body's frame (`inverse` undoes the body's rotation).
void PlacePart(const Collider& c, Body::Part& part, Vec3 bodyPosition, const Quat& inverse) {
  // The world offset is turned back by the body's rotation: a collider 1 along world x, on a body
  // turned 90 degrees about y, ends up 1 along the body's own z.
  part.localPosition = inverse * (c.transform().TransformPoint(part.shape.center) - bodyPosition);
  part.localRotation = inverse * c.transform().rotation();
}

// Holds the lower collider id in `a`, so a pair has one key whichever side Bullet lists first.
// Comparison goes by `a`, then `b`.
struct ContactKey {
  uint64_t a, b;
  auto operator<=>(const ContactKey&) const = default;
};

// What one pair of colliders touched with, from the lower id's side.
struct ContactRecord {
  Ref<Collider> a, b;
  Ref<Rigidbody> rbA, rbB;
  Vec3 point{0};
  Vec3 normalOnA{0};  // points from b toward a
  Vec3 velocityA{0}, velocityB{0};
  bool trigger = false;
};

}  // namespace

struct PhysicsWorld::Impl : public btOverlapFilterCallback {
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* config, Impl& impl) : btCollisionDispatcher(config), impl_(impl) {}
    // The overlap filter is asked when a pair enters Bullet's pair cache. Asking again here makes
    // a layer switched off later take effect on pairs already cached.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      return impl_.PairAllowed(BodyOf(a), BodyOf(b)) && btCollisionDispatcher::needsCollision(a, b);
    }

    // Two bodies the simulation does not move, neither placed since their pair was last met: the
    // pair's manifold still holds what meeting them again would find.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
      if (pair.m_algorithm) {
        const Body* a = BodyOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const Body* b = BodyOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        const uint64_t now = static_cast<Dispatcher&>(dispatcher).impl_.step;
        if (a && b && !a->simulated && !b->simulated && a->placedStep < now && b->placedStep < now) return;
      }
      defaultNearCallback(pair, dispatcher, info);
    }

   private:
    Impl& impl_;
  };

  struct Entry {
    Ref<GameObject> object;
    std::vector<std::unique_ptr<Body>> bodies;
    bool dirty = false;
  };

  explicit Impl(PhysicsWorld& owner)
      : owner(owner),
        dispatcher(&config, *this),
        dynamics(&dispatcher, &broadphase, &solver, &config) {
    dynamics.getPairCache()->setOverlapFilterCallback(this);
    dynamics.setGravity(ToBt(owner.gravity_));
    dispatcher.setNearCallback(&Dispatcher::NearCallback);
    // Only awake bodies move; whatever places a sleeping one wakes it or refreshes its bounds.
    dynamics.setForceUpdateAllAabbs(false);
  }

  ~Impl() override {
    // Bodies must leave the world before they are freed: `entries` is destroyed before `dynamics`,
    // which would be left holding dead pointers.
    for (auto& [key, entry] : entries) RemoveBodies(entry);
  }

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return PairAllowed(BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                       BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
  }

  bool PairAllowed(const Body* a, const Body* b) const {
    if (!a || !b || a == b) return false;
    if (!a->simulated && !a->mobile && !b->simulated && !b->mobile) return false;
    if (a->objectId == b->objectId) return false;
    if (a->rigidbodyId && a->rigidbodyId == b->rigidbodyId) return false;
    return owner.GetLayerCollision(a->layer, b->layer);
  }

  // ---- Building ----

  Entry& EntryFor(GameObject& o) {
    // Entries are keyed by address only, and an address can be used again, so the stored Ref tells
    // whether the entry still belongs to this object.
    Entry& e = entries[&o];
    if (e.object.get() != &o) {
      // A new object where a destroyed one lived: drop what was left of the old one.
      RemoveBodies(e);
      e.object = Ref<GameObject>(&o);
      e.dirty = false;
    }
    return e;
  }

  // Only queues the object; the flag keeps it from being queued twice. The rebuild waits for
  // Flush, so several changes in a row cost one rebuild.
  void MarkDirty(GameObject& o) {
    Entry& e = EntryFor(o);
    if (!e.dirty) {
      e.dirty = true;
      dirty.push_back(&o);
    }
  }

  // Takes the bodies out of the Bullet world before freeing them. `order` holds plain pointers to
  // them, so it is marked stale for Flush to build again.
  void RemoveBodies(Entry& e) {
    for (auto& body : e.bodies)
      if (body->bt) dynamics.removeRigidBody(body->bt.get());
    e.bodies.clear();
    orderStale = true;
  }

  void Flush() {
    while (!dirty.empty()) {
      auto keys = std::move(dirty);
      dirty.clear();
      for (const GameObject* key : keys) {
        auto it = entries.find(key);
        if (it == entries.end() || !it->second.dirty) continue;
        it->second.dirty = false;
        Rebuild(it->second);  // may mark more entries
        it = entries.find(key);
        if (it != entries.end() && it->second.bodies.empty() && !it->second.dirty) entries.erase(it);
      }
    }
    if (orderStale) {
      order.clear();
      for (auto& [key, entry] : entries)
        for (auto& b : entry.bodies) order.push_back(b.get());
      std::sort(order.begin(), order.end(), [](const Body* x, const Body* y) { return x->id < y->id; });
      movers.clear();
      for (Body* b : order)
        if (b->mover) movers.push_back(b);
      orderStale = false;
    }
  }

  // What a body carries over a rebuild, filed under each of its colliders' ids.
  struct Kept {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    uint64_t version = 0;
    bool atTarget = true;
    bool mobile = false;
    bool simulated = false;
    btVector3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
  };

  // The bodies an object owns: its rigid body's compound (solid colliders of its subtree that no
  // nearer rigid body claims), and one body per trigger, mesh or body-less solid collider of its own.
  void Rebuild(Entry& e) {
    std::unordered_map<uint64_t, Kept> kept;
    for (auto& b : e.bodies) {
      Kept k{b->position, b->rotation, b->version, b->atTarget, b->mobile, b->simulated, {0, 0, 0}, {0, 0, 0}};
      if (b->bt) {
        k.velocity = b->bt->getLinearVelocity();
        k.angularVelocity = b->bt->getAngularVelocity();
      }
      for (auto& c : b->colliders)
        if (c) kept[c->id()] = k;
    }
    RemoveBodies(e);
    GameObject* o = e.object.get();
    if (!o || !o->activeInHierarchy() || o->IsDestroyPending()) return;

    Rigidbody* rb = LiveRigidbody(*o);
    std::vector<Collider*> compoundParts;
    if (rb) {
      auto visit = [&](GameObject& at, auto& self) -> void {
        if (!at.activeInHierarchy()) return;
        // A nested live rigid body claims its own subtree.
        if (&at != o && LiveRigidbody(at)) return;
        for (auto* c : at.GetComponents<Collider>())
          if (Usable(c) && JoinsCompound(*c)) compoundParts.push_back(c);
        for (size_t i = 0; i < at.ChildCount(); ++i) self(*at.GetChild(i), self);
      };
      visit(*o, visit);
    }
    Rigidbody* attached = AttachedRigidbody(*o);
    for (auto* c : o->GetComponents<Collider>()) {
      if (!Usable(c)) continue;
      if (attached && JoinsCompound(*c)) continue;  // part of a compound, here or above
      if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
        std::string problem = mesh->Validate();
        if (!problem.empty()) {
          Log::Errorf("MeshCollider on {}: {}; the collider is left out", o->Path(), problem);
          if (std::find(rejected.begin(), rejected.end(), mesh) == rejected.end()) rejected.emplace_back(mesh);
          continue;
        }
      }
      MakeBody(e, *o, attached, false, {c}, kept);
    }
    if (rb) MakeBody(e, *o, rb, true, compoundParts, kept);
    // Colliders below a rigid body join it; their own objects' entries hold only the rest.
    if (attached && attached != rb) MarkDirty(attached->gameObject());
  }

  void MakeBody(Entry& e, GameObject& o, Rigidbody* rb, bool ofRigidbody, const std::vector<Collider*>& colliders,
                const std::unordered_map<uint64_t, Kept>& kept) {
    auto body = std::make_unique<Body>();
    Body& b = *body;
    b.object = Ref<GameObject>(&o);
    b.rigidbody = Ref<Rigidbody>(rb);
    b.objectId = &o;
    b.rigidbodyId = rb;
    b.lookAhead[0] = &o;
    b.lookAhead[1] = o.Life().get();
    if (!colliders.empty()) {
      b.lookAhead[2] = colliders[0];
      b.lookAhead[3] = colliders[0]->Life().get();
    }
    b.layer = o.layer();
    b.ofRigidbody = ofRigidbody;
    b.trigger = !ofRigidbody && colliders.size() == 1 && colliders[0]->isTrigger;
    b.simulated = ofRigidbody && !rb->FollowsTransform();
    b.mover = !ofRigidbody && colliders.size() == 1 && !colliders[0]->isTrigger &&
              dynamic_cast<CharacterMover*>(colliders[0]) != nullptr;
    b.id = ~0ull;
    for (auto* c : colliders) {
      b.colliders.emplace_back(c);
      b.id = std::min(b.id, c->id());
      b.partsBelow = b.partsBelow || &c->gameObject() != &o;
    }
    if (colliders.empty()) b.id = owner.NextColliderId();  // a rigid body alone still falls

    const Vec3 position = o.transform().position();
    const Quat rotation = o.transform().rotation();
    b.position = position;
    b.rotation = rotation;
    b.version = o.transform().version();
    const Kept* k = nullptr;
    for (auto* c : colliders)
      if (auto it = kept.find(c->id()); it != kept.end()) {
        k = &it->second;
        break;
      }
    b.mobile = !b.simulated && (rb != nullptr || (k && k->mobile));

    // Shapes: a compound unless it is a single centred part.
    const Quat inv = glm::inverse(rotation);
    for (auto* c : colliders) {
      Body::Part part;
      part.shape = c->Shape();
      part.scale = glm::abs(c->transform().lossyScale());
      PlacePart(*c, part, position, inv);
      part.bt = MakeShape(b, *c, part.shape, part.scale);
      b.parts.push_back(part);
    }
    btCollisionShape* shape = nullptr;
    bool single = b.parts.size() == 1 && Near(b.parts[0].localPosition, Vec3(0)) &&
                  Near(b.parts[0].localRotation, Identity());
    if (b.parts.empty()) {
      b.shapes.push_back(std::make_unique<btEmptyShape>());
      shape = b.shapes.back().get();
      b.trigger = true;  // nothing to touch with
    } else if (single || b.parts[0].shape.kind == ColliderShape::Kind::Mesh) {
      shape = b.parts[0].bt;
    } else {
      b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
      for (auto& part : b.parts) b.compound->addChildShape(ToBt(part.localPosition, part.localRotation), part.bt);
      shape = b.compound.get();
    }

    float mass = 0;
    btVector3 inertia(0, 0, 0);
    if (b.simulated) {
      mass = std::max(rb->mass, 1e-4f);
      shape->calculateLocalInertia(mass, inertia);
    }
    const btTransform placed = ToBt(position, rotation);
    b.motion = std::make_unique<btDefaultMotionState>(placed);
    btRigidBody::btRigidBodyConstructionInfo info(mass, b.simulated ? nullptr : b.motion.get(), shape, inertia);
    info.m_startWorldTransform = placed;
    info.m_friction = 0.6f;
    b.bt = std::make_unique<btRigidBody>(info);
    b.bt->setUserPointer(&b);
    b.bt->setWorldTransform(placed);
    b.bt->setInterpolationWorldTransform(placed);
    b.appliedMass = mass;
    b.placedStep = step;
    if (b.simulated) {
      b.bt->setFlags(b.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      if (k && k->simulated) {
        b.bt->setLinearVelocity(k->velocity);
        b.bt->setAngularVelocity(k->angularVelocity);
      }
    }
    if (k) {
      // Keep the sweep's start, so a rebuild between steps does not lose the move.
      b.position = k->position;
      b.rotation = k->rotation;
      b.version = k->version;
      b.atTarget = k->atTarget;
      if (!b.simulated) {
        const btTransform start = ToBt(k->position, k->rotation);
        b.bt->setWorldTransform(start);
        b.bt->setInterpolationWorldTransform(start);
        b.motion->setWorldTransform(start);
      }
    }
    SetFlags(b);
    if (b.simulated) ApplySettings(b);
    dynamics.addRigidBody(b.bt.get(), 1, -1);
    e.bodies.push_back(std::move(body));
    orderStale = true;
  }

  void SetFlags(Body& b) {
    int flags = b.bt->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.mobile) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else if (!b.simulated) flags |= btCollisionObject::CF_STATIC_OBJECT;
    b.bt->setCollisionFlags(flags);
    // A sleeping kinematic body would not have its motion taken up by the step, so followers are
    // kept awake.
    if (b.mobile) b.bt->setActivationState(DISABLE_DEACTIVATION);
  }

  btCollisionShape* MakeShape(Body& b, const Collider& c, const ColliderShape& s, Vec3 scale) {
    std::unique_ptr<btCollisionShape> shape;
    const float maxScale = std::max({scale.x, scale.y, scale.z});
    switch (s.kind) {
      case ColliderShape::Kind::Box: {
        // Flat boxes get a half extent of at least 0.001. A wall of size 4 x 2 x 0.02 has half
        // extents 2, 1 and 0.01, and the margin below becomes 0.005 instead of 0.04.
        Vec3 half = glm::max(glm::abs(s.size) * scale * 0.5f, Vec3(1e-3f));
        shape = std::make_unique<btBoxShape>(ToBt(half));
        // Thin boxes (walls) keep a margin thinner than themselves.
        shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
        break;
      }
      // A sphere cannot be stretched, so the largest scale counts.
      case ColliderShape::Kind::Sphere: shape = std::make_unique<btSphereShape>(std::max(1e-3f, s.radius * maxScale)); break;
      case ColliderShape::Kind::Capsule: {
        const int axis = s.direction;
        const float axisScale = axis == 0 ? scale.x : axis == 2 ? scale.z : scale.y;
        const float sideScale = axis == 0 ? std::max(scale.y, scale.z) : axis == 2 ? std::max(scale.x, scale.y)
                                                                                   : std::max(scale.x, scale.z);
        const float radius = std::max(1e-3f, s.radius * sideScale);
        // Bullet wants the length between the cap centres: height 2, radius 0.5 and scale (1, 2,
        // 1) give 4 - 1 = 3. Too short a height gives 0, a sphere.
        const float segment = std::max(0.0f, s.height * axisScale - 2 * radius);
        if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(radius, segment);
        else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(radius, segment);
        else shape = std::make_unique<btCapsuleShape>(radius, segment);
        break;
      }
      case ColliderShape::Kind::Mesh: {
        const auto& mesh = static_cast<const MeshCollider&>(c);
        b.meshVertices.clear();
        for (Vec3 v : mesh.vertices) b.meshVertices.push_back(ToBt((v + s.center) * scale));
        b.meshIndices = mesh.indices;
        if (b.meshIndices.empty()) {
          shape = std::make_unique<btEmptyShape>();
          break;
        }
        // Only addresses are handed over here and Bullet reads the data in place, so both vectors
        // must be filled before this point and left alone while the shape exists.
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(b.meshIndices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(b.meshIndices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(b.meshVertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(b.meshVertices.data());
        part.m_vertexStride = sizeof(btVector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        b.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        b.meshArray->addIndexedMesh(part, PHY_INTEGER);
        shape = std::make_unique<btBvhTriangleMeshShape>(b.meshArray.get(), true);
        shape->setMargin(0.01f);
        break;
      }
    }
    b.shapes.push_back(std::move(shape));
    return b.shapes.back().get();
  }

  // Hands the rigid body's fields to Bullet when something differs from last time, which makes a
  // call per step cheap. World gravity is part of the comparison, so SetGravity reaches the bodies
  // through here. A drag of 1 becomes a damping of 1 - exp(-1) = 0.632, leaving about 0.368 of the
  // speed after a second.
  void ApplySettings(Body& b) {
    Rigidbody* rb = b.rigidbody.get();
    if (!rb || !b.simulated) return;
    const Body::Settings now{rb->mass, rb->drag, rb->angularDrag, rb->constraints, rb->useGravity,
                             rb->collisionDetection, owner.gravity_};
    if (b.applied && *b.applied == now) return;
    b.applied = now;
    btRigidBody& bt = *b.bt;
    float mass = std::max(rb->mass, 1e-4f);
    if (mass != b.appliedMass) {
      btVector3 inertia(0, 0, 0);
      bt.getCollisionShape()->calculateLocalInertia(mass, inertia);
      bt.setMassProps(mass, inertia);
      bt.updateInertiaTensor();
      b.appliedMass = mass;
    }
    // Damping as a per-second decay, so `drag` reads the same at any step length.
    bt.setDamping(1 - std::exp(-std::max(0.0f, rb->drag)), 1 - std::exp(-std::max(0.0f, rb->angularDrag)));
    using C = RigidbodyConstraints;
    // Gives 0 for an axis that is frozen and 1 for one that is free, as Bullet multiplies motion
    // by these factors.
    auto on = [&](C flag) { return HasAll(rb->constraints, flag) ? 0.0f : 1.0f; };
    bt.setLinearFactor({on(C::FreezePositionX), on(C::FreezePositionY), on(C::FreezePositionZ)});
    bt.setAngularFactor({on(C::FreezeRotationX), on(C::FreezeRotationY), on(C::FreezeRotationZ)});
    bt.setGravity(rb->useGravity ? ToBt(owner.gravity_) : btVector3(0, 0, 0));
    if (rb->collisionDetection == CollisionDetectionMode::Continuous) {
      btVector3 lo, hi;
      bt.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 extent = hi - lo;
      // With a smallest extent of 1, sweeping starts once a step moves the body more than 0.5,
      // using a sphere of radius 0.4 that fits inside the shape.
      float smallest = std::min({extent.x(), extent.y(), extent.z()});
      bt.setCcdMotionThreshold(smallest * 0.5f);
      bt.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
      bt.setCcdMotionThreshold(0);
    }
  }

  // Did the object's colliders change in a way that needs a new body?
  bool Changed(const Body& b) const {
    const GameObject* o = b.object.get();
    if (!o) return true;
    if (o->layer() != b.layer) return true;
    Rigidbody* rb = b.rigidbody.get();
    if (b.rigidbody && !rb) return true;
    if (rb && b.ofRigidbody && b.simulated == rb->FollowsTransform()) return true;
    for (size_t i = 0; i < b.colliders.size(); ++i) {
      const Collider* c = b.colliders[i].get();
      if (!Usable(c)) return true;
      const Body::Part& part = b.parts[i];
      if (c->isTrigger != b.trigger || !(c->Shape() == part.shape)) return true;
      if (!Near(glm::abs(c->transform().lossyScale()), part.scale)) return true;
    }
    return false;
  }

  // Colliders without a rigid body start static and become kinematic on their first move. The body
  // is taken out and put back because Bullet sorts bodies into static and moving ones when they
  // are added.
  void MakeMobile(Body& b) {
    if (b.mobile || b.simulated) return;
    dynamics.removeRigidBody(b.bt.get());
    b.mobile = true;
    SetFlags(b);
    dynamics.addRigidBody(b.bt.get(), 1, -1);
  }

  // ---- Stepping ----

  struct SweepHit {
    Body* body;
    int index;
    int selfIndex;  // the mover's part that met it
    float fraction;
    Vec3 point, normal;
  };

  // Gathers the hits all along a sweep, where Bullet's ready-made callback would keep just the
  // nearest, so that triggers passed on the way are reported too.
  struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const Impl& impl;
    const Body& self;
    std::vector<SweepHit>& hits;
    int selfIndex;
    SweepCollector(const Impl& i, const Body& s, std::vector<SweepHit>& h, int part)
        : impl(i), self(s), hits(h), selfIndex(part) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Body* other = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return impl.PairAllowed(&self, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      Body* other = BodyOf(r.m_hitCollisionObject);
      Vec3 n = FromBt(normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
      hits.push_back({other, PartIndex(r.m_localShapeInfo), selfIndex, static_cast<float>(r.m_hitFraction),
                      FromBt(r.m_hitPointLocal), n});
      return m_closestHitFraction;  // keep collecting every hit along the way
    }
  };

  // Moves a follower to its object's placement. A move is swept: a solid body stops at the first
  // solid in the way for this step, and everything met on the way is touched.
  void Follow(Body& b, Vec3 position, Quat rotation) {
    if (Near(position, b.position) && Near(rotation, b.rotation)) {
      if (!b.atTarget) {
        Place(b, position, rotation, true);
        b.atTarget = true;
      }
      return;
    }
    MakeMobile(b);
    const btTransform from = ToBt(b.position, b.rotation);
    const float stop = SweepContacts(b, position, rotation);
    b.position = position;
    b.rotation = rotation;
    // A mover moves once a frame, so the simulation would read a frame's walk as one step's and
    // throw what it meets; it pushes by its own shove instead, and stands like a wall here.
    const bool teleport = b.mover;
    if (stop < 1) {
      const float length = Distance(FromBt(from.getOrigin()), position);
      const float sink = length > 0 ? std::min(1.0f, stop + kSweepSink / length) : stop;
      Place(b, Lerp(FromBt(from.getOrigin()), position, sink), Slerp(FromBt(from.getRotation()), rotation, sink),
            teleport);
      b.atTarget = false;
    } else {
      Place(b, position, rotation, teleport);
      b.atTarget = true;
    }
  }

  // Sweeps the body's convex parts from its last placement to a new one and records contacts with
  // what they meet on the way, up to the first solid (a trigger meets everything). Returns the
  // fraction of the move that is free.
  float SweepContacts(Body& b, Vec3 position, Quat rotation) {
    std::vector<SweepHit> hits;
    const btTransform from = ToBt(b.position, b.rotation), to = ToBt(position, rotation);
    for (size_t i = 0; i < b.parts.size(); ++i) {
      const Body::Part& part = b.parts[i];
      // Bullet sweeps convex shapes only, so mesh and empty parts are passed over.
      if (!part.bt->isConvex()) continue;
      const btTransform local = ToBt(part.localPosition, part.localRotation);
      SweepCollector collector(*this, b, hits, static_cast<int>(i));
      dynamics.convexSweepTest(static_cast<btConvexShape*>(part.bt), from * local, to * local, collector);
    }
    // Ties are broken by body id to keep the result the same whatever order Bullet found them in.
    std::sort(hits.begin(), hits.end(), [](const SweepHit& x, const SweepHit& y) {
      return x.fraction != y.fraction ? x.fraction < y.fraction : x.body->id < y.body->id;
    });
    float stop = 1;
    if (!b.trigger)
      for (auto& h : hits)
        if (!h.body->trigger) {
          stop = h.fraction;
          break;
        }
    for (auto& h : hits) {
      // Hits at the very fraction of the stop still count, so the solid that blocked the move is
      // recorded as well.
      if (h.fraction > stop) break;
      Collider* mine = b.ColliderAt(h.selfIndex);
      Collider* theirs = h.body->ColliderAt(h.index);
      // The sweep normal leaves the surface met, toward the mover.
      if (mine && theirs) AddContact(b, mine, *h.body, theirs, h.point, h.normal, true);
    }
    return stop;
  }

  void Place(Body& b, Vec3 position, Quat rotation, bool teleport) {
    b.placedStep = step;
    btTransform t = ToBt(position, rotation);
    b.bt->setWorldTransform(t);
    b.motion->setWorldTransform(t);
    if (teleport) b.bt->setInterpolationWorldTransform(t);
  }

  // A mover stands still in the simulation; its own walk is its velocity.
  static Vec3 Velocity(const Body& b) {
    if (b.mover)
      if (auto* mover = static_cast<const CharacterMover*>(b.ColliderAt(0))) return mover->velocity();
    return FromBt(b.bt->getLinearVelocity());
  }

  void AddContact(Body& bodyA, Collider* a, Body& bodyB, Collider* b, Vec3 point, Vec3 normalOnA, bool swept) {
    ContactRecord r;
    bool flip = b->id() < a->id();
    r.a = Ref<Collider>(flip ? b : a);
    r.b = Ref<Collider>(flip ? a : b);
    r.rbA = (flip ? bodyB : bodyA).rigidbody;
    r.rbB = (flip ? bodyA : bodyB).rigidbody;
    r.point = point;
    r.normalOnA = flip ? -normalOnA : normalOnA;
    r.velocityA = Velocity(flip ? bodyB : bodyA);
    r.velocityB = Velocity(flip ? bodyA : bodyB);
    r.trigger = bodyA.trigger || bodyB.trigger;
    ContactKey key{r.a->id(), r.b->id()};
    (swept ? sweptContacts : current).emplace_back(key, std::move(r));
  }

  void PreStep() {
    // Meshes left out for bad data come in once their data is right.
    for (size_t i = 0; i < rejected.size();) {
      MeshCollider* mesh = rejected[i].get();
      if (mesh && !(Usable(mesh) && mesh->Validate().empty())) {
        ++i;
        continue;
      }
      if (mesh) MarkDirty(mesh->gameObject());
      rejected.erase(rejected.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::vector<GameObject*> changed;  // marked after the pass: marking may drop bodies
    stepping.clear();
    // The bodies, then what they point at, are fetched a few bodies ahead of the checks.
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < order.size(); ++i) {
      if (i + 2 * kAhead < order.size()) {
        const auto* next = reinterpret_cast<const char*>(order[i + 2 * kAhead]->lookAhead);
        __builtin_prefetch(next);
        __builtin_prefetch(next + sizeof(Body::lookAhead) - 1);
      }
      if (i + kAhead < order.size())
        for (const void* at : order[i + kAhead]->lookAhead) __builtin_prefetch(at);
      Body* b = order[i];
      if (Changed(*b)) {
        if (GameObject* o = b->object.get()) changed.push_back(o);
        for (auto& c : b->colliders)
          if (c) changed.push_back(&c->gameObject());
      } else if (HasStepWork(*b)) {
        stepping.push_back(b);
      }
    }
    for (GameObject* o : changed) MarkDirty(*o);
    // Once nothing is rebuilt, the bodies left out would find nothing to do below.
    const bool rebuilt = !dirty.empty() || orderStale;
    Flush();
    for (Body* b : rebuilt ? order : stepping) {
      GameObject* o = b->object.get();
      if (!o) continue;
      const Transform& t = o->transform();
      const Vec3 position = t.position();
      const Quat rotation = t.rotation();
      if (b->compound) {
        // Parts on child objects move with them.
        const Quat inv = glm::inverse(rotation);
        for (size_t i = 0; i < b->parts.size(); ++i) {
          Collider* c = b->colliders[i].get();
          if (!c || &c->gameObject() == o) continue;
          Body::Part& part = b->parts[i];
          Body::Part placed = part;
          PlacePart(*c, placed, position, inv);
          if (!Near(placed.localPosition, part.localPosition) || !Near(placed.localRotation, part.localRotation)) {
            part.localPosition = placed.localPosition;
            part.localRotation = placed.localRotation;
            b->compound->updateChildTransform(static_cast<int>(i), ToBt(part.localPosition, part.localRotation));
            b->placedStep = step;
            if (!b->bt->isActive()) dynamics.updateSingleAabb(b->bt.get());
          }
        }
      }
      if (b->simulated) {
        Rigidbody* rb = b->rigidbody.get();
        ApplySettings(*b);
        if (t.version() != b->version || !Near(position, b->position) || !Near(rotation, b->rotation)) {
          // Written from outside (a thrown item flown by its script): the body goes there, and
          // meets what lies on the way as a follower does.
          SweepContacts(*b, position, rotation);
          Place(*b, position, rotation, true);
          b->position = position;
          b->rotation = rotation;
          b->version = t.version();
          b->bt->activate(true);
        }
        Vec3 force, velocityChange;
        if (rb) rb->TakePending(force, velocityChange);
        if (rb && (force != Vec3(0) || velocityChange != Vec3(0))) {
          b->bt->applyCentralForce(ToBt(force));
          b->bt->applyCentralImpulse(ToBt(velocityChange * b->appliedMass));
          b->bt->activate(true);
        }
      } else {
        Follow(*b, position, rotation);
        // A body that follows its transform takes no forces; they do not pile up either.
        Vec3 force, velocityChange;
        if (Rigidbody* rb = b->rigidbody.get(); rb && b->ofRigidbody) rb->TakePending(force, velocityChange);
      }
    }
  }

  // Whether the pass below has anything to do for the body: it is simulated, its parts move on
  // their own objects, its rigid body gathers forces, or its object is elsewhere than it is.
  static bool HasStepWork(const Body& b) {
    if (b.simulated || (b.compound && b.partsBelow) || (b.rigidbodyId && b.ofRigidbody) || !b.atTarget) return true;
    const GameObject* o = b.object.get();
    if (!o) return false;
    const Transform& t = o->transform();
    return !Near(t.position(), b.position) || !Near(t.rotation(), b.rotation);
  }

  void PostStep() {
    for (Body* b : order) {
      GameObject* o = b->object.get();
      if (!o) continue;
      Rigidbody* rb = b->rigidbody.get();
      if (b->simulated) {
        const btTransform& t = b->bt->getWorldTransform();
        Vec3 position = FromBt(t.getOrigin());
        Quat rotation = FromBt(t.getRotation());
        // A resting body writes nothing, so the simulation does not touch its transform.
        if (!Near(position, b->position) || !Near(rotation, b->rotation)) {
          o->transform().SetPositionAndRotation(position, rotation);
          // Read back from the transform, since passing through a parent's frame can round the
          // values and the next PreStep compares against what the transform returns.
          b->position = o->transform().position();
          b->rotation = o->transform().rotation();
        }
        b->version = o->transform().version();
      }
      if (rb && b->ofRigidbody) {
        rb->StoreStepVelocities(FromBt(b->bt->getLinearVelocity()), FromBt(b->bt->getAngularVelocity()));
      }
    }
  }

  void GatherContacts() {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      Body* a = BodyOf(m->getBody0());
      Body* b = BodyOf(m->getBody1());
      if (!PairAllowed(a, b) || !a->object || !b->object) continue;
      const float touch = (a->trigger || b->trigger) ? 0.0f : kSolidTouch;
      int best = -1;
      for (int p = 0; p < points; ++p)
        if (m->getContactPoint(p).getDistance() <= touch &&
            (best < 0 || m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance()))
          best = p;
      if (best < 0) continue;
      const btManifoldPoint& pt = m->getContactPoint(best);
      Collider* ca = a->ColliderAt(pt.m_index0);
      Collider* cb = b->ColliderAt(pt.m_index1);
      if (!ca || !cb) continue;
      AddContact(*a, ca, *b, cb, FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB), false);
    }
    for (Body* b : movers) GatherTouches(*b);
    for (auto& entry : sweptContacts) current.push_back(std::move(entry));
    sweptContacts.clear();
    // One record a pair, the first found; the order is the collider ids'. Sorting small index
    // entries spares moving the records about.
    sortIndex.clear();
    for (uint32_t i = 0; i < current.size(); ++i) sortIndex.push_back({current[i].first, i});
    std::sort(sortIndex.begin(), sortIndex.end());
    sorted.clear();
    for (auto& [key, i] : sortIndex)
      if (sorted.empty() || sorted.back().first != key) sorted.push_back(std::move(current[i]));
    std::swap(current, sorted);
    sorted.clear();
  }

  // A mover's touches as contacts of their pairs; the layer matrix and the mover's own subtree
  // were already applied by its queries.
  void GatherTouches(Body& b) {
    auto* mover = static_cast<CharacterMover*>(b.ColliderAt(0));
    if (!Usable(mover)) return;
    touches.clear();
    mover->Touches(touches);
    for (const RaycastHit& hit : touches) {
      auto* other = static_cast<Collider*>(hit.collider.get());
      if (!Usable(other)) continue;
      Body* ob = BodyHolding(*other);
      if (!ob || ob == &b || ob->trigger || !ob->object) continue;
      AddContact(b, mover, *ob, other, hit.point, hit.normal, false);
    }
  }

  // The body a collider is part of: its own, or the compound of the rigid body above it.
  Body* BodyHolding(const Collider& c) {
    for (const GameObject* at = &c.gameObject(); at; at = at->parent()) {
      auto it = entries.find(at);
      if (it == entries.end()) continue;
      for (auto& body : it->second.bodies)
        for (auto& part : body->colliders)
          if (part.get() == &c) return body.get();
    }
    return nullptr;
  }

  // Walks last step's and this step's contacts together, both sorted by key. With (1,2) and (1,3)
  // before and (1,3) and (2,4) now, it yields exit, stay and enter in that order.
  void SendContacts(World& world) {
    using E = World::ContactEvent;
    events.clear();
    auto p = previous.begin();
    auto c = current.begin();
    auto add = [&](E solid, E trigger, const ContactRecord& r) { events.push_back({r.trigger ? trigger : solid, &r}); };
    while (p != previous.end() || c != current.end()) {
      if (c == current.end() || (p != previous.end() && p->first < c->first)) {
        add(E::CollisionExit, E::TriggerExit, p->second);
        ++p;
      } else if (p == previous.end() || c->first < p->first) {
        add(E::CollisionEnter, E::TriggerEnter, c->second);
        ++c;
      } else {
        // A pair that turned from trigger to solid (or back) leaves one kind and enters the other.
        if (p->second.trigger != c->second.trigger) {
          add(E::CollisionExit, E::TriggerExit, p->second);
          add(E::CollisionEnter, E::TriggerEnter, c->second);
        } else {
          add(E::CollisionStay, E::TriggerStay, c->second);
        }
        ++p;
        ++c;
      }
    }
    // The records stay put while the callbacks run: nothing adds contacts until the next step.
    for (auto& [event, r] : events) {
      Send(world, event, r->a, r->rbA, r->b, r->point, r->normalOnA, r->velocityA - r->velocityB);
      Send(world, event, r->b, r->rbB, r->a, r->point, -r->normalOnA, r->velocityB - r->velocityA);
    }
    events.clear();
    // Swapped only after the callbacks, because `events` points into both lists.
    std::swap(previous, current);
    current.clear();
  }

  // To the receiving collider's object, and to its rigid body's object when that is another one.
  static void Send(World& world, World::ContactEvent event, const Ref<Collider>& self, const Ref<Rigidbody>& rb,
                   const Ref<Collider>& other, Vec3 point, Vec3 normal, Vec3 relativeVelocity) {
    Collider* mine = self.get();
    if (!mine) return;
    Rigidbody* body = rb.get();
    // Most contacts are of walls and floors that listen to none.
    if (!World::WantsContact(mine->gameObject(), event) && !(body && World::WantsContact(body->gameObject(), event)))
      return;
    Contact contact;
    if (Collider* o = other.get()) {
      contact.gameObject = Ref<GameObject>(&o->gameObject());
      contact.collider = Ref<Component>(o);
    }
    contact.point = point;
    contact.normal = normal;
    contact.relativeVelocity = relativeVelocity;
    Ref<GameObject> rbObject =
        body && &body->gameObject() != &mine->gameObject() ? Ref<GameObject>(&body->gameObject()) : Ref<GameObject>();
    world.SendContact(mine->gameObject(), event, contact);
    if (GameObject* ro = rbObject.get(); ro && self.get() && ro != &self->gameObject())
      world.SendContact(*ro, event, contact);
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;
  std::unordered_map<const GameObject*, Entry> entries;  // looked up only; `order` is the pass order
  std::vector<const GameObject*> dirty;
  std::vector<Body*> order;
  std::vector<Body*> movers;  // in `order`'s order
  std::vector<RaycastHit> touches;
  bool orderStale = false;
  std::vector<Body*> stepping;  // in `order`'s order
  uint64_t step = 0;  // fixed steps taken
  using Contacts = std::vector<std::pair<ContactKey, ContactRecord>>;
  Contacts previous, current, sweptContacts;  // sorted by key, once gathered
  Contacts sorted;
  std::vector<std::pair<ContactKey, uint32_t>> sortIndex;
  std::vector<std::pair<World::ContactEvent, const ContactRecord*>> events;
  std::vector<Ref<MeshCollider>> rejected;
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  // Layers all meet each other at first. The Impl comes last because its constructor reads the
  // gravity of this object.
  layerMasks_.fill(kAllLayers);
  impl_ = std::make_unique<Impl>(*this);
}

// Defined here, where Impl is complete; unique_ptr could not delete it from the header.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* physics = world.Get<PhysicsWorld>()) return *physics;
  return world.AddSystem<PhysicsWorld>(world);
}

// Reaches simulated bodies through ApplySettings at the next step; they are flagged to ignore the
// world's own gravity.
void PhysicsWorld::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Errorf("PhysicsWorld.SetLayerCollision: layer {} is outside 0..31; the matrix is unchanged",
                (a < 0 || a > 31) ? a : b);
    return;
  }
  // Both rows are set, so the matrix stays symmetric and PairAllowed may ask in either order.
  auto set = [&](int x, int y) {
    if (collide) layerMasks_[x] |= 1u << y;
    else layerMasks_[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  // Row `a` holds one bit per partner: a mask of 5 means layers 0 and 2.
  return (layerMasks_[a] >> b) & 1u;
}

uint32_t PhysicsWorld::LayerMask(int layer) const { return layer >= 0 && layer < 32 ? layerMasks_[layer] : 0; }

void PhysicsWorld::MarkDirty(GameObject& object) {
  impl_->MarkDirty(object);
  // The compound lives in the entry of the rigid body's object, which may be an ancestor, so that
  // entry is rebuilt too.
  if (Rigidbody* rb = AttachedRigidbody(object); rb && &rb->gameObject() != &object) impl_->MarkDirty(rb->gameObject());
}

void PhysicsWorld::MarkTreeDirty(GameObject& object) {
  MarkDirty(object);
  for (size_t i = 0; i < object.ChildCount(); ++i) MarkTreeDirty(*object.GetChild(i));
}

void PhysicsWorld::OnFixedStep(float fixedDt) {
  ++impl_->step;
  impl_->PreStep();
  impl_->dynamics.stepSimulation(fixedDt, 0, fixedDt);
  impl_->PostStep();
  impl_->GatherContacts();
  impl_->SendContacts(world_);
}

namespace {

// A collider answers a query by its own object's layer, not by its rigid body's: a body's parts may
// sit on other layers than the body. The ignored object's subtree is passed through.
bool ColliderAccepts(const Collider* c, uint32_t mask, const GameObject* ignore, bool ray) {
  if (!c) return false;
  const int layer = c->gameObject().layer();
  if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) return false;
  // This layer hides from rays only; capsule casts and overlap tests still meet it.
  if (ray && layer == LayerTable::kIgnoreRaycast) return false;
  return !(ignore && IsSelfOrBelow(&c->gameObject(), ignore));
}

// Solid bodies with at least one collider that answers; each hit is then checked part by part.
bool QueryAccepts(const Body* b, uint32_t mask, const GameObject* ignore, bool ray) {
  if (!b || b->trigger || !b->object) return false;
  for (auto& c : b->colliders)
    if (ColliderAccepts(c.get(), mask, ignore, ray)) return true;
  return false;
}

bool PartAccepts(const btCollisionObject* o, int index, uint32_t mask, const GameObject* ignore, bool ray) {
  const Body* b = BodyOf(o);
  return b && ColliderAccepts(b->ColliderAt(index), mask, ignore, ray);
}

// The ray and convex results name the same field differently; these overloads let one template
// serve both.
const btCollisionObject* HitObject(const btCollisionWorld::LocalRayResult& r) { return r.m_collisionObject; }
const btCollisionObject* HitObject(const btCollisionWorld::LocalConvexResult& r) { return r.m_hitCollisionObject; }

// The closest hit that passes the layer mask, the ignored subtree and (for rays) the trigger rule,
// per part of a compound; `Base` is the ray or the convex-cast callback.
template <class Base, bool kRay>
struct ClosestAccepted : Base {
  ClosestAccepted(const btVector3& from, const btVector3& to, uint32_t mask, const GameObject* ignore)
      : Base(from, to), mask(mask), ignore(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryAccepts(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, ignore, kRay);
  }
  template <class Result>
  btScalar Accept(Result& r, bool normalInWorldSpace) {
    const int part = PartIndex(r.m_localShapeInfo);
    // Returning the current fraction drops the hit and leaves the search range open, so a part
    // farther on can still be found.
    if (!PartAccepts(HitObject(r), part, mask, ignore, kRay)) return this->m_closestHitFraction;
    index = part;
    return Base::addSingleResult(r, normalInWorldSpace);
  }
  uint32_t mask;
  const GameObject* ignore;
  int index = -1;
};

struct RayCallback : ClosestAccepted<btCollisionWorld::ClosestRayResultCallback, true> {
  using ClosestAccepted::ClosestAccepted;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    return Accept(r, normalInWorldSpace);
  }
};

struct CastCallback : ClosestAccepted<btCollisionWorld::ClosestConvexResultCallback, false> {
  using ClosestAccepted::ClosestAccepted;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    return Accept(r, normalInWorldSpace);
  }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* self, uint32_t mask, const GameObject* ignore)
      : self(self), mask(mask), ignore(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryAccepts(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, ignore, false);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    const bool selfFirst = a->getCollisionObject() == self;
    const btCollisionObjectWrapper* other = selfFirst ? b : a;
    // A compound's parts report their index; other shapes report -1 or a triangle (the first part).
    const bool compound = other->getCollisionObject()->getCollisionShape()->isCompound();
    if (!PartAccepts(other->getCollisionObject(), compound ? (selfFirst ? indexB : indexA) : -1, mask, ignore, false))
      return 0;
    float depth = -cp.getDistance();
    // `deepest` starts at 0, so surfaces that merely touch give no push.
    if (depth <= deepest) return 0;
    deepest = depth;
    // The normal points from the second object toward the first.
    Vec3 n = FromBt(cp.m_normalWorldOnB);
    // The push leads the probe out along the normal: an overlap of 0.1 with a floor facing up
    // gives (0, 0.1, 0).
    push = (selfFirst ? n : -n) * depth;
    return 0;
  }
  const btCollisionObject* self;
  uint32_t mask;
  const GameObject* ignore;
  float deepest = 0;
  Vec3 push{0};
};

// The nearest point of each collider that an (inflated) probe overlaps.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
  TouchCallback(const btCollisionObject* self, uint32_t mask, const GameObject* ignore)
      : self(self), mask(mask), ignore(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryAccepts(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, ignore, false);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    if (cp.getDistance() > 0) return 0;
    const bool selfFirst = a->getCollisionObject() == self;
    const btCollisionObject* other = (selfFirst ? b : a)->getCollisionObject();
    const int part = other->getCollisionShape()->isCompound() ? (selfFirst ? indexB : indexA) : -1;
    if (!PartAccepts(other, part, mask, ignore, false)) return 0;
    const Vec3 n = FromBt(cp.m_normalWorldOnB);
    Found f{other, part, cp.getDistance(), FromBt(selfFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA()),
            selfFirst ? n : -n};
    for (Found& known : found)
      if (known.object == other && known.part == part) {
        if (f.distance < known.distance) known = f;
        return 0;
      }
    found.push_back(f);
    return 0;
  }
  struct Found {
    const btCollisionObject* object;
    int part;
    float distance;
    Vec3 point, normal;
  };
  const btCollisionObject* self;
  uint32_t mask;
  const GameObject* ignore;
  std::vector<Found> found;
};

// A ray's or a cast's closest hit as the caller sees it; false when its body has lost the collider.
bool FillHit(const btCollisionObject* object, int index, const btVector3& point, const btVector3& normal,
             float distance, RaycastHit& hit) {
  Body* b = BodyOf(object);
  Collider* c = b ? b->ColliderAt(index) : nullptr;
  if (!c) return false;
  hit.gameObject = Ref<GameObject>(&c->gameObject());
  hit.collider = Ref<Component>(c);
  hit.point = FromBt(point);
  hit.normal = Normalized(FromBt(normal));
  hit.distance = distance;
  return true;
}

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
  return Raycast(origin, direction, maxDistance, layerMask, nullptr, hit);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           const GameObject* ignore, RaycastHit& hit) {
  Vec3 dir = Normalized(direction);
  // Written as a negated comparison so that a NaN distance is turned away too.
  if (SqrMagnitude(dir) == 0 || !(maxDistance > 0)) return false;
  // Takes in pending collider changes. Objects that merely moved since the last step are still met
  // at their placement in Bullet.
  impl_->Flush();
  const float length = std::min(maxDistance, kMaxRay);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayCallback cb(from, to, layerMask, ignore);
  impl_->dynamics.rayTest(from, to, cb);
  // The fraction is of the shortened ray: 0.25 of a request for 50000, cut to 10000, is a distance
  // of 2500.
  return cb.hasHit() && FillHit(cb.m_collisionObject, cb.index, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                               static_cast<float>(cb.m_closestHitFraction) * length, hit);
}

bool PhysicsWorld::PressAt(Vec3 origin, Vec3 direction) {
  RaycastHit hit;
  if (!Raycast(origin, direction, kMaxRay, kAllLayers, hit)) return false;
  if (GameObject* o = hit.gameObject.get()) world_.SendPress(*o);
  return true;
}

bool PhysicsWorld::CapsuleCast(Vec3 bottom, Vec3 top, float radius, Vec3 direction, float maxDistance,
                               uint32_t layerMask, const GameObject* ignore, RaycastHit& hit) {
  Vec3 dir = Normalized(direction);
  if (SqrMagnitude(dir) == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
  impl_->Flush();
  // `bottom` and `top` are the centres of the caps, so their distance is the segment length Bullet
  // expects; the capsule reaches a radius beyond each.
  btCapsuleShape shape(radius, Distance(bottom, top));
  const Quat q = RotationFromY(top - bottom);
  const Vec3 mid = (bottom + top) * 0.5f;
  const btTransform from = ToBt(mid, q), to = ToBt(mid + dir * maxDistance, q);
  CastCallback cb(from.getOrigin(), to.getOrigin(), layerMask, ignore);
  impl_->dynamics.convexSweepTest(&shape, from, to, cb);
  return cb.hasHit() && FillHit(cb.m_hitCollisionObject, cb.index, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                               static_cast<float>(cb.m_closestHitFraction) * maxDistance, hit);
}

void PhysicsWorld::CapsuleTouches(Vec3 bottom, Vec3 top, float radius, float margin, uint32_t layerMask,
                                  const GameObject* ignore, std::vector<RaycastHit>& hits) {
  if (!(radius > 0)) return;
  margin = std::max(0.0f, margin);
  impl_->Flush();
  btCapsuleShape shape(radius + margin, Distance(bottom, top));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBt((bottom + top) * 0.5f, RotationFromY(top - bottom)));
  TouchCallback cb(&probe, layerMask, ignore);
  impl_->dynamics.contactTest(&probe, cb);
  for (const auto& f : cb.found) {
    RaycastHit hit;
    if (FillHit(f.object, f.part, ToBt(f.point), ToBt(f.normal), std::max(0.0f, f.distance + margin), hit))
      hits.push_back(hit);
  }
}

bool PhysicsWorld::CapsulePenetration(Vec3 bottom, Vec3 top, float radius, uint32_t layerMask,
                                      const GameObject* ignore, Vec3& push) {
  impl_->Flush();
  btCapsuleShape shape(radius, Distance(bottom, top));
  // A loose object that is not added to the world. The push answers only the deepest overlap, so a
  // caller wedged between solids calls again, as Depenetrate does.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(ToBt((bottom + top) * 0.5f, RotationFromY(top - bottom)));
  PenetrationCallback cb(&probe, layerMask, ignore);
  impl_->dynamics.contactTest(&probe, cb);
  // `push` is left untouched when nothing overlaps.
  if (cb.deepest <= 0) return false;
  push = cb.push;
  return true;
}

}  // namespace platform
