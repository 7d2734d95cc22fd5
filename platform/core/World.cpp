#include "platform/core/World.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

// ---- LayerTable ----

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[kIgnoreRaycast] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!names_[i].empty() && names_[i] == name) return i;
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < 32 ? names_[layer] : none;
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) names_[layer] = std::move(name);
}

// ---- World ----

World::World(WorldOptions options)
    : options_(options), random_(options.seed), clock_(std::make_unique<FakeClock>()) {}

World::~World() {
  // Tear down without callbacks: nothing may run against a half-destroyed world.
  auto kill = [](GameObject& o) {
    for (auto& c : o.components_) c->MarkDestroyed();
    o.MarkDestroyed();
  };
  ForEachObject(kill);
  sceneRoots_.clear();
  keptRoots_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  systems_.clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    sceneRoots_.push_back(std::move(owned));
  }
  // A new object has no components yet, so becoming active runs nothing; still mark it.
  o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy_);
  if (parent && parent->destroyPending_) o->destroyPending_ = true;
  if (construction_ > 0) constructed_.push_back(Ref<GameObject>(o));
  return o;
}

std::unique_ptr<GameObject> World::TakeRoot(GameObject* object) {
  auto& roots = object->kept_ ? keptRoots_ : sceneRoots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == object; });
  if (it == roots.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  roots.erase(it);
  object->kept_ = false;
  return out;
}

void World::AddRoot(std::unique_ptr<GameObject> object) { sceneRoots_.push_back(std::move(object)); }

std::vector<std::unique_ptr<GameObject>>& World::RootsOf(const GameObject& root) {
  return root.kept_ ? keptRoots_ : sceneRoots_;
}

void World::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  GameObject* root = object->Root();
  if (root->kept_) return;
  auto owned = TakeRoot(root);
  if (!owned) return;
  root->kept_ = true;
  keptRoots_.push_back(std::move(owned));
}

// ---- Lifecycle ----

World::Construction::Construction(World& world) : world_(world) { ++world_.construction_; }

World::Construction::~Construction() {
  if (--world_.construction_ > 0) return;
  auto built = std::move(world_.constructed_);
  world_.constructed_.clear();
  for (auto& ref : built) {
    GameObject* o = ref.get();
    // Only roots of what was built: their subtrees follow in hierarchy order.
    if (!o || (o->parent_ && std::any_of(built.begin(), built.end(), [&](auto& r) { return r.get() == o->parent_; })))
      continue;
    if (o->activeInHierarchy_) world_.Awaken(*o);
  }
}

void World::Awaken(GameObject& object) {
  if (!object.activeInHierarchy_ || object.destroyPending_) return;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyPending_ || !c.IsAlive()) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
      if (!object.activeInHierarchy_) return;  // Awake switched its own object off
    }
    if (c.enabled_ && !c.enabledNow_ && !c.destroyPending_) {
      c.enabledNow_ = true;
      c.OnEnable();
      QueueStart(c);
      if (!object.activeInHierarchy_) return;
    }
  }
  for (size_t i = 0; i < object.children_.size(); ++i) {
    GameObject& child = *object.children_[i];
    if (child.activeInHierarchy_) Awaken(child);
  }
}

void World::OnActivated(GameObject& object) {
  // Children are refreshed by the caller, one by one; this object's own components only.
  if (construction_ > 0 || object.destroyPending_) return;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyPending_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
      if (!object.activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enabledNow_) {
      c.enabledNow_ = true;
      c.OnEnable();
      QueueStart(c);
      if (!object.activeInHierarchy_) return;
    }
  }
}

void World::OnDeactivated(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    routines_.StopAll(&c);
    if (c.enabledNow_) {
      c.enabledNow_ = false;
      c.OnDisable();
    }
  }
}

void World::OnComponentAdded(Component& c) {
  GameObject& o = c.gameObject();
  if (o.destroyPending_) c.destroyPending_ = true;
  if (construction_ > 0 || !o.activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  if (c.enabled_ && !c.enabledNow_ && o.activeInHierarchy_ && c.IsAlive()) {
    c.enabledNow_ = true;
    c.OnEnable();
    QueueStart(c);
  }
}

void World::OnComponentEnabled(Component& c, bool enabled) {
  if (construction_ > 0 || !c.awoken_ || !c.gameObject().activeInHierarchy_) return;
  if (enabled && !c.enabledNow_) {
    c.enabledNow_ = true;
    c.OnEnable();
    QueueStart(c);
  } else if (!enabled && c.enabledNow_) {
    c.enabledNow_ = false;
    c.OnDisable();
  }
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(Ref<Component>(&c));
}

void World::RunStarts() {
  bool ranAny = false;
  // Starts that enable more components run those too, in the same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || c->destroyPending_ || !c->enabledNow_ || !c->gameObject().activeInHierarchy_) continue;
    c->started_ = true;
    ranAny = true;
    c->Start();
  }
  startQueue_.clear();
  if (ranAny && options_.announceFocus && !focusAnnounced_) {
    focusAnnounced_ = true;
    SendApplicationFocus(true);
  }
}

void World::RunPerFrame(uint8_t which) {
  auto run = [which](GameObject& o, auto& self) -> void {
    if (!o.activeInHierarchy_ || o.destroyPending_) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (!(c.callbacks_ & which) || !c.started_ || !c.enabledNow_ || c.destroyPending_) continue;
      if (which == Component::kUpdate)
        c.Update();
      else if (which == Component::kLateUpdate)
        c.LateUpdate();
      else
        c.FixedUpdate();
      if (!o.activeInHierarchy_ || o.destroyPending_) return;
    }
    for (size_t i = 0; i < o.children_.size(); ++i) self(*o.children_[i], self);
  };
  for (size_t i = 0; i < keptRoots_.size(); ++i) run(*keptRoots_[i], run);
  for (size_t i = 0; i < sceneRoots_.size(); ++i) run(*sceneRoots_[i], run);
}

void World::SendContact(GameObject& receiver, ContactEvent event, const Contact& contact) {
  if (!receiver.activeInHierarchy_ || receiver.destroyPending_) return;
  Ref<GameObject> alive(&receiver);
  for (size_t i = 0; i < receiver.components_.size() && alive; ++i) {
    Component& c = *receiver.components_[i];
    if (!c.enabledNow_ || c.destroyPending_) continue;
    switch (event) {
      case ContactEvent::CollisionEnter: c.OnCollisionEnter(contact); break;
      case ContactEvent::CollisionStay: c.OnCollisionStay(contact); break;
      case ContactEvent::CollisionExit: c.OnCollisionExit(contact); break;
      case ContactEvent::TriggerEnter: c.OnTriggerEnter(contact); break;
      case ContactEvent::TriggerStay: c.OnTriggerStay(contact); break;
      case ContactEvent::TriggerExit: c.OnTriggerExit(contact); break;
    }
    if (!receiver.activeInHierarchy_ || receiver.destroyPending_) return;
  }
}

void World::SendPress(GameObject& receiver) {
  if (!receiver.activeInHierarchy_ || receiver.destroyPending_) return;
  for (size_t i = 0; i < receiver.components_.size(); ++i) {
    Component& c = *receiver.components_[i];
    if (c.enabledNow_ && !c.destroyPending_) c.OnMouseDown();
    if (!receiver.activeInHierarchy_ || receiver.destroyPending_) return;
  }
}

void World::SendApplicationFocus(bool focused) {
  std::vector<Ref<Component>> receivers;
  ForEachObject([&](GameObject& o) {
    for (auto& c : o.components_)
      if (c->enabledNow_ && !c->destroyPending_) receivers.emplace_back(c.get());
  }, false);
  for (auto& r : receivers)
    if (Component* c = r.get()) c->OnApplicationFocus(focused);
}

void World::Quit() {
  quitRequested_ = true;
  if (quitSent_) return;
  quitSent_ = true;
  std::vector<Ref<Component>> receivers;
  ForEachObject([&](GameObject& o) {
    for (auto& c : o.components_)
      if (c->awoken_ && !c->destroyPending_) receivers.emplace_back(c.get());
  });
  for (auto& r : receivers)
    if (Component* c = r.get()) c->OnApplicationQuit();
  for (auto& s : systems_) s->OnEndOfFrame();
}

// ---- Destruction ----

void World::MarkPending(GameObject& object) {
  object.destroyPending_ = true;
  for (auto& c : object.components_) c->destroyPending_ = true;
  for (auto& child : object.children_) MarkPending(*child);
}

void World::Destroy(GameObject* object) {
  if (!object || !object->IsAlive() || object->destroyPending_) return;
  MarkPending(*object);
  pendingObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || !component->IsAlive() || component->destroyPending_) return;
  component->destroyPending_ = true;
  pendingComponents_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  DestroyNow(*object);
}

void World::DestroyImmediate(Component* component) {
  if (!component || !component->IsAlive()) return;
  DestroyNow(*component);
}

void World::DisableTree(GameObject& o) {
  if (o.activeInHierarchy_) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.enabledNow_) {
        c.enabledNow_ = false;
        c.OnDisable();
      }
    }
  }
  for (size_t i = 0; i < o.children_.size(); ++i) DisableTree(*o.children_[i]);
}

void World::RetireComponent(Component& c) {
  scheduler_.CancelAll(&c);
  routines_.StopAll(&c);
  c.MarkDestroyed();
}

void World::DestroyTree(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.awoken_ && c.IsAlive()) c.OnDestroy();
  }
  for (size_t i = 0; i < o.children_.size(); ++i) DestroyTree(*o.children_[i]);
  for (auto& c : o.components_) RetireComponent(*c);
  o.MarkDestroyed();
}

void World::DestroyNow(GameObject& object) {
  MarkPending(object);
  DisableTree(object);
  DestroyTree(object);
  object.activeInHierarchy_ = false;
  // Out of the hierarchy now; the memory goes at the end of the frame, as callers may be on it.
  std::unique_ptr<GameObject> owned;
  if (GameObject* p = object.parent_) {
    auto& s = p->children_;
    auto it = std::find_if(s.begin(), s.end(), [&](auto& c) { return c.get() == &object; });
    if (it != s.end()) {
      owned = std::move(*it);
      s.erase(it);
    }
  } else {
    auto& roots = RootsOf(object);
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == &object; });
    if (it != roots.end()) {
      owned = std::move(*it);
      roots.erase(it);
    }
  }
  if (owned) graveyard_.push_back(std::move(owned));
}

void World::DestroyNow(Component& c) {
  c.destroyPending_ = true;
  if (c.enabledNow_) {
    c.enabledNow_ = false;
    c.OnDisable();
  }
  if (c.awoken_ && c.IsAlive()) c.OnDestroy();
  RetireComponent(c);
  auto& list = c.gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& x) { return x.get() == &c; });
  if (it != list.end()) {
    componentGraveyard_.push_back(std::move(*it));
    list.erase(it);
  }
}

void World::DestroySceneObjects() {
  while (!sceneRoots_.empty()) DestroyNow(*sceneRoots_.front());
}

// ---- Lookups ----

GameObject* World::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (auto* roots : {&keptRoots_, &sceneRoots_})
    for (auto& r : *roots) {
      if (r->name_ != first || r->destroyPending_) continue;
      if (GameObject* found = r->FindChild(rest)) return found;
    }
  return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* o = FindByPath(nameOrPath);
    return o && o->activeInHierarchy_ ? o : nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.name_ == nameOrPath && !o.destroyPending_) found = &o;
  }, false);
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.tag_ == tag && !o.destroyPending_) found = &o;
  }, false);
  return found;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& o) {
    if (o.tag_ == tag && !o.destroyPending_) out.push_back(&o);
  }, false);
  return out;
}

Component* World::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
  Component* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found) found = o.GetComponent(type);
  }, includeInactive);
  return found;
}

// ---- Instantiate ----

namespace {

struct CloneMap {
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

Value Remap(const Value& v, const CloneMap& map) {
  switch (v.kind()) {
    case Value::Kind::Object: {
      auto it = map.objects.find(v.AsObject().get());
      return it == map.objects.end() ? v : Value(Ref<GameObject>(it->second));
    }
    case Value::Kind::Component: {
      auto it = map.components.find(v.AsComponent().get());
      return it == map.components.end() ? v : Value(Ref<Component>(it->second));
    }
    case Value::Kind::List: {
      Value::List out;
      out.reserve(v.AsList().size());
      for (auto& e : v.AsList()) out.push_back(Remap(e, map));
      return Value(std::move(out));
    }
    default: return v;
  }
}

}  // namespace

GameObject* World::Instantiate(GameObject& original, GameObject* parent) {
  Construction scope(*this);
  CloneMap map;
  std::vector<std::pair<Component*, Component*>> pairs;
  auto copyTree = [&](GameObject& from, GameObject* under, auto& self) -> GameObject* {
    GameObject* to = CreateObject(from.name_, under);
    to->tag_ = from.tag_;
    to->layer_ = from.layer_;
    to->activeSelf_ = from.activeSelf_;
    to->activeInHierarchy_ = to->activeSelf_ && (!under || under->activeInHierarchy_);
    to->transform_.localPosition_ = from.transform_.localPosition_;
    to->transform_.localRotation_ = from.transform_.localRotation_;
    to->transform_.localScale_ = from.transform_.localScale_;
    map.objects[&from] = to;
    for (auto& c : from.components_) {
      if (!c->type_) {
        Log::Errorf("Instantiate: a component of {} has no registered type and is not copied", from.name_);
        continue;
      }
      Component* copy = to->AddComponent(*c->type_);
      copy->enabled_ = c->enabled_;
      map.components[c.get()] = copy;
      pairs.emplace_back(c.get(), copy);
    }
    for (size_t i = 0; i < from.children_.size(); ++i) self(*from.children_[i], to, self);
    return to;
  };
  // Placement of the copy: the original's local placement under the new parent.
  GameObject* root = copyTree(original, parent, copyTree);
  for (auto& [from, to] : pairs)
    for (const FieldInfo* f : from->type_->AllFields()) {
      std::string err = f->set(*to, Remap(f->get(*from), map));
      if (!err.empty()) Log::Errorf("Instantiate: {}.{}: {}", from->type_->name, f->name, err);
    }
  return root;
}

GameObject* World::Instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* copy;
  {
    Construction scope(*this);
    copy = Instantiate(original, parent);
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
  }
  return copy;
}

// ---- The frame ----

// One frame, in this order:
//  1. main-thread queue: work handed over by service threads;
//  2. input;
//  3. first-frame callbacks of components that have not had theirs;
//  4. fixed steps of 0.02 s, as many as the scaled time owes (none at time scale 0): fixed update,
//     then the systems' fixed step (physics step, contact callbacks);
//  5. per-frame callbacks;
//  6. delayed calls that are due, in due order;
//  7. waiting routines that are due;
//  8. tweens;
//  9. navigation agents;
// 10. late per-frame callbacks;
// 11. end of frame: end-of-frame waits, deferred destroys, requested work such as a scene load,
//     then the systems' end of frame (the preference store commits here);
// 12. the host draws (outside the world).
void World::Step(float frameSeconds) {
  if (frameSeconds < 0) frameSeconds = 0;
  time_.frameCount++;
  time_.unscaledDeltaTime = frameSeconds;
  time_.unscaledTime += frameSeconds;
  time_.deltaTime = frameSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  clock_->OnFrame(frameSeconds);

  mainThread_.RunPending();
  input_.BeginFrame();
  for (auto& s : systems_) s->OnInput(time_.deltaTime);
  RunStarts();

  const float fixed = time_.fixedDeltaTime;
  int steps = 0;
  while (time_.fixedTime + fixed <= time_.time + 1e-7 && steps < 50) {
    time_.fixedTime += fixed;
    ++steps;
    time_.inFixedStep = true;
    float frameDelta = time_.deltaTime;
    time_.deltaTime = fixed;
    RunPerFrame(Component::kFixedUpdate);
    for (auto& s : systems_) s->OnFixedStep(fixed);
    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
  }
  if (steps == 50) time_.fixedTime = time_.time;  // too far behind: drop the debt

  RunPerFrame(Component::kUpdate);
  scheduler_.RunDue(time_.time);
  routines_.ResumeDue(time_.time, time_.frameCount);
  tweens_.Update(time_.deltaTime);
  for (auto& s : systems_) s->OnNavigation(time_.deltaTime);
  RunPerFrame(Component::kLateUpdate);

  routines_.ResumeEndOfFrame(time_.time, time_.frameCount);
  auto objects = std::move(pendingObjects_);
  pendingObjects_.clear();
  for (auto& r : objects)
    if (GameObject* o = r.get()) DestroyNow(*o);
  auto components = std::move(pendingComponents_);
  pendingComponents_.clear();
  for (auto& r : components)
    if (Component* c = r.get()) DestroyNow(*c);
  while (!endOfFrame_.empty()) {
    auto work = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& w : work) w();
  }
  for (auto& s : systems_) s->OnEndOfFrame();
  graveyard_.clear();
  componentGraveyard_.clear();
}

}  // namespace platform
