/*
 * Runs the world's object tree: creation, wake-up, the frame step, messages, cloning and teardown.
 * Two root lists, sceneRoots_ and keptRoots_, own the trees, and each object owns its children and
 * components. Callbacks may reshape the tree while it is being walked, so the loops find their
 * place again with Resync, and destroyed memory is parked in two graveyards until the end of a
 * frame that ran. Building inside a Construction delays wake-up until the outermost one closes.
 * Step drives the rest in a fixed order: input, starts, fixed steps, updates, then deferred
 * destroys and end-of-frame work.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace platform {

// ---- LayerTable ----

LayerTable::LayerTable() {
  // Slots not set here stay empty, and NameToLayer treats an empty slot as unnamed.
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[kIgnoreRaycast] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

// The lowest index wins when two layers share a name. Empty slots are skipped, so looking up an
// empty name gives -1 and not the first unused layer.
int LayerTable::NameToLayer(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!names_[i].empty() && names_[i] == name) return i;
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  // The method returns a reference, so an index outside 0 to 31 needs a string that outlives the
  // call.
  static const std::string none;
  return layer >= 0 && layer < 32 ? names_[layer] : none;
}

void LayerTable::SetName(int layer, std::string name) {
  // An index outside 0 to 31 is ignored without notice.
  if (layer >= 0 && layer < 32) names_[layer] = std::move(name);
}

// ---- World ----

World::World(WorldOptions options)
    : options_(options), random_(options.seed), clock_(std::make_unique<FakeClock>()) {}

World::~World() {
  // A routine's frame never outlives its owner: its locals go while the components still stand.
  routines_.Clear();
  // Tear down without callbacks: nothing may run against a half-destroyed world.
  auto kill = [](GameObject& o) {
    // Marking comes in a full pass before any list is cleared, so a destructor that looks at
    // another object finds it no longer alive, whichever is freed first.
    for (auto& c : o.components_) c->MarkDestroyed();
    o.MarkDestroyed();
  };
  ForEachObject(kill);
  sceneRoots_.clear();
  keptRoots_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  // Systems go last, so they still exist while the objects and components above are being freed.
  systems_.clear();
}

// The new object is owned by its parent's child list, or by the scene roots when parent is null.
// The returned pointer does not own it.
GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  OnHierarchyChanged();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    sceneRoots_.push_back(std::move(owned));
  }
  // A new object has no components yet, so becoming active runs nothing; still mark it.
  o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy_);
  // A child made under an object that is waiting to be destroyed shares its fate: lookups and
  // walks skip it from the start.
  if (parent && parent->destroyPending_) o->destroyPending_ = true;
  // Inside a Construction the object is noted down, and AwakenConstructed wakes it once everything
  // around it is in place.
  if (construction_ > 0) constructed_.push_back(Ref<GameObject>(o));
  return o;
}

// Returns null when the object is not a root in the list its kept_ flag names. On success the
// caller owns the tree and must store it again.
std::unique_ptr<GameObject> World::TakeRoot(GameObject* object) {
  auto& roots = object->kept_ ? keptRoots_ : sceneRoots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == object; });
  if (it == roots.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  roots.erase(it);
  OnHierarchyChanged();
  // Cleared only after the list was chosen by it. A caller that wants the object kept must set the
  // flag again, as KeepAcrossLoads does.
  object->kept_ = false;
  return out;
}

void World::AddRoot(std::unique_ptr<GameObject> object) {
  // The list is picked by the object's kept_ flag, so that flag has to be right before the call.
  if (!object) return;
  (object->kept_ ? keptRoots_ : sceneRoots_).push_back(std::move(object));
  OnHierarchyChanged();
}

std::vector<std::unique_ptr<GameObject>>& World::RootsOf(const GameObject& root) {
  return root.kept_ ? keptRoots_ : sceneRoots_;
}

void World::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  // Only roots sit in the two lists, so keeping any object keeps its whole tree.
  // DestroySceneObjects empties sceneRoots_ alone and so passes these by.
  GameObject* root = object->Root();
  if (root->kept_) return;
  auto owned = TakeRoot(root);
  if (!owned) return;
  root->kept_ = true;
  keptRoots_.push_back(std::move(owned));
  OnHierarchyChanged();
}

// ---- Lifecycle ----

World::Construction::Construction(World& world) : world_(world) { ++world_.construction_; }

World::Construction::~Construction() {
  // Constructions nest, and only the outermost wakes anything. The placing Instantiate opens one
  // and the plain Instantiate another: the count goes 2 to 1 without effect, then 1 to 0 after the
  // position is set, so Awake sees the final placement.
  if (--world_.construction_ > 0) return;
  world_.AwakenConstructed();
}

namespace {

// After a callback at list[i] ran on `item`: the index to go on from, should the callback have
// removed or moved entries of the list (DestroyImmediate, SetParent). Removed: the next entry now
// sits at i, so this returns i - 1 (wrapping for 0) and the loop's ++ lands on it.
template <class List, class T>
size_t Resync(const List& list, size_t i, const T* item) {
  // With A, B, C and i = 1: if B's callback removes B, the result is 0 and the loop's ++ gives 1,
  // where C now sits. If it removes A, B is found at 0 and ++ again leads to C.
  if (i < list.size() && list[i].get() == item) return i;
  for (size_t j = 0; j < list.size(); ++j)
    if (list[j].get() == item) return j;
  return i - 1;
}

}  // namespace

void World::AwakenConstructed() {
  // The list is moved out first, since an Awake below may open its own Construction and collect
  // into constructed_ while this batch is still being worked on.
  auto built = std::move(constructed_);
  constructed_.clear();
  // What was built or touched, reduced to the topmost ones: Awaken walks their subtrees.
  std::unordered_set<const GameObject*> marked;
  for (auto& ref : built)
    if (GameObject* o = ref.get()) marked.insert(o);
  std::vector<GameObject*> tops;
  // One object can be recorded several times, once when created and again for a component added to
  // it; only the first counts.
  std::unordered_set<const GameObject*> taken;
  for (auto& ref : built) {
    GameObject* o = ref.get();
    if (!o || !taken.insert(o).second) continue;
    // With a parent and its child both recorded, only the parent becomes a top, because Awaken
    // reaches the child from there.
    bool under = false;
    for (GameObject* p = o->parent_; p && !under; p = p->parent_) under = marked.count(p) > 0;
    if (!under) tops.push_back(o);
  }
  if (tops.size() > 1) {
    // Hierarchy order: kept roots first, then the scene's, depth first in document order.
    std::unordered_map<const GameObject*, size_t> rootIndex;
    // Kept and scene roots share one numbering: with 2 kept roots, the first scene root gets index
    // 2.
    for (size_t i = 0; i < keptRoots_.size(); ++i) rootIndex[keptRoots_[i].get()] = i;
    for (size_t i = 0; i < sceneRoots_.size(); ++i) rootIndex[sceneRoots_[i].get()] = keptRoots_.size() + i;
    std::vector<std::pair<std::vector<size_t>, GameObject*>> keyed;
    keyed.reserve(tops.size());
    for (GameObject* o : tops) {
      // The key is the path of sibling indices, gathered upwards and then reversed so that the
      // root comes first. With 1 kept root, the child at index 3 of the first scene root gets {1,
      // 3}, which sorts after {1, 2} and before {2}.
      std::vector<size_t> key;
      GameObject* x = o;
      for (; x->parent_; x = x->parent_) key.push_back(static_cast<size_t>(x->SiblingIndex()));
      auto it = rootIndex.find(x);
      // A tree whose root is in neither list sorts last.
      key.push_back(it == rootIndex.end() ? SIZE_MAX : it->second);
      std::reverse(key.begin(), key.end());
      keyed.emplace_back(std::move(key), o);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) tops[i] = keyed[i].second;
  }
  // Awake may destroy what comes later: hold them by Ref.
  std::vector<Ref<GameObject>> order(tops.begin(), tops.end());
  for (auto& ref : order)
    if (GameObject* o = ref.get(); o && o->activeInHierarchy_) Awaken(*o);
}

// Returns false when a callback switched the object off, which tells Awaken not to go on to the
// children. Components woken earlier are not woken again, so this also serves objects that are
// switched on a second time.
bool World::WakeComponents(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyPending_ || !c.IsAlive()) continue;
    if (!c.awoken_) {
      // Set before the call, so that a nested wake-up of the same object, started from inside
      // Awake, does not run it twice.
      c.awoken_ = true;
      c.Awake();
      if (!object.activeInHierarchy_) return false;  // Awake switched its own object off
    }
    // enabled_ is the setting, enabledNow_ records that OnEnable ran without its OnDisable yet.
    // Testing after Awake means a component that turned itself off there gets no OnEnable, while a
    // disabled one still gets its Awake.
    if (c.enabled_ && !c.enabledNow_ && !c.destroyPending_) {
      c.enabledNow_ = true;
      c.OnEnable();
      // Queued even if OnEnable has just switched the component off; RunStarts tests its state
      // again before calling Start.
      QueueStart(c);
      if (!object.activeInHierarchy_) return false;
    }
    i = Resync(object.components_, i, &c);
  }
  return true;
}

// An object's own components wake before those of its children.
void World::Awaken(GameObject& object) {
  if (!object.activeInHierarchy_ || object.destroyPending_) return;
  if (!WakeComponents(object)) return;
  for (size_t i = 0; i < object.children_.size(); ++i) {
    GameObject* child = object.children_[i].get();
    if (child->activeInHierarchy_) Awaken(*child);
    // A child's callback may switch off or destroy this parent, and then the remaining siblings
    // must not wake.
    if (!object.activeInHierarchy_ || object.destroyPending_) return;
    i = Resync(object.children_, i, child);
  }
}

void World::OnActivated(GameObject& object) {
  OnHierarchyChanged();
  // Children are refreshed by the caller, one by one; this object's own components only.
  if (object.destroyPending_) return;
  if (construction_ > 0) {
    // Switched on inside a construction: woken with the rest when it closes.
    constructed_.push_back(Ref<GameObject>(&object));
    return;
  }
  WakeComponents(object);
}

void World::OnDeactivated(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // Routines stop even for a component that is already disabled, and before OnDisable runs.
    routines_.StopAll(&c);
    if (c.enabledNow_) {
      c.enabledNow_ = false;
      c.OnDisable();
    }
  }
}

void World::CountCallbacks(const Component& c, int delta) {
  // A delta of -1 becomes the largest size_t, and unsigned addition wraps round: 3 plus that value
  // gives 2. The indices are those by which RunPerFrame reads callbackCounts_.
  for (int bit = 0; bit < 3; ++bit)
    if (c.callbacks_ & (1u << bit)) callbackCounts_[bit] += static_cast<size_t>(delta);
}

void World::OnComponentAdded(Component& c) {
  OnHierarchyChanged();
  CountCallbacks(c, +1);
  GameObject& o = c.gameObject();
  if (o.destroyPending_) c.destroyPending_ = true;
  // On an inactive object the component is counted but not woken; WakeComponents gives it its
  // Awake when the object is switched on.
  if (!o.activeInHierarchy_) return;
  if (construction_ > 0) {
    // Also on an object that was there before the construction: woken when it closes.
    constructed_.push_back(Ref<GameObject>(&o));
    return;
  }
  c.awoken_ = true;
  c.Awake();
  // Awake may have disabled or destroyed the component or switched its object off, so everything
  // is tested again.
  if (c.enabled_ && !c.enabledNow_ && o.activeInHierarchy_ && c.IsAlive()) {
    c.enabledNow_ = true;
    c.OnEnable();
    QueueStart(c);
  }
}

void World::OnComponentEnabled(Component& c, bool enabled) {
  // Nothing to call yet: WakeComponents reads enabled_ when the object wakes or is switched on.
  if (!c.awoken_ || !c.gameObject().activeInHierarchy_) return;
  // Enabling inside a Construction waits for its close, but disabling takes effect at once in the
  // last branch.
  if (enabled && !c.enabledNow_ && construction_ > 0) {
    constructed_.push_back(Ref<GameObject>(&c.gameObject()));
  } else if (enabled && !c.enabledNow_) {
    c.enabledNow_ = true;
    c.OnEnable();
    QueueStart(c);
  } else if (!enabled && c.enabledNow_) {
    c.enabledNow_ = false;
    c.OnDisable();
  }
}

void World::QueueStart(Component& c) {
  // started_ limits Start to once in a component's life, and startQueued_ keeps one that is
  // switched off and on again from being queued twice.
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
    // Cleared before the tests, so a component skipped here because it is off can be queued again
    // by its next OnEnable.
    c->startQueued_ = false;
    if (c->started_ || c->destroyPending_ || !c->enabledNow_ || !c->gameObject().activeInHierarchy_) continue;
    c->started_ = true;
    ranAny = true;
    c->Start();
  }
  startQueue_.clear();
  // Focus is announced once, after the first pass in which some Start ran, so the receivers that
  // had a Start due have run it.
  if (ranAny && options_.announceFocus && !focusAnnounced_) {
    focusAnnounced_ = true;
    SendApplicationFocus(true);
  }
}

// One run of one per-frame callback over the world. which is the flag tested in a component's
// callbacks_, and bit is the matching index into the counts and cached walks.
struct World::PerFramePass {
  uint8_t which;
  int bit;
  // Compared with a component's lastPass_ to prevent a second call in the same run. RunPerFrame
  // skips 0 when the counter wraps.
  uint32_t pass;

  bool Wants(const Component& c) const {
    return (c.callbacks_ & which) && c.started_ && c.enabledNow_ && !c.destroyPending_ && c.lastPass_ != pass;
  }
  void Call(Component& c) const {
    // Stamped before the call, so a component that moves its own object further on is not met as
    // new.
    c.lastPass_ = pass;
    if (which == Component::kUpdate)
      c.Update();
    else if (which == Component::kLateUpdate)
      c.LateUpdate();
    else
      c.FixedUpdate();
  }
};

void World::RunPerFrame(uint8_t which) {
  const int bit = which == Component::kUpdate ? 0 : which == Component::kLateUpdate ? 1 : 2;
  if (callbackCounts_[bit] == 0) return;  // nobody would be called: skip the walk
  // An object moved further on during the walk (SetParent) is not called twice in one pass.
  const uint32_t pass = ++pass_ == 0 ? ++pass_ : pass_;
  const PerFramePass p{which, bit, pass};
  FlatWalk& walk = walks_[bit];
  // A callback has started a pass of the same kind. The outer loop is still reading the cached
  // entries, so the nested pass walks the live tree and leaves the cache alone.
  if (walk.walking) {
    WalkRoots(true, 0, p);
    return;
  }
  // The flat list is reused from frame to frame until the hierarchy version moves on.
  if (walk.version != hierarchyVersion_) BuildWalk(walk, p);
  walk.walking = true;
  const uint64_t version = hierarchyVersion_;
  for (size_t k = 0; k < walk.entries.size(); ++k) {
    Component& c = *walk.entries[k].component;
    const GameObject& o = *c.object_;
    // The list is built from callback flags, whatever the enabled and started state of a
    // component. That is tested here at call time, so enabling or disabling one needs no rebuild.
    if (!o.activeInHierarchy_ || o.destroyPending_ || !p.Wants(c)) continue;
    p.Call(c);
    // After a change the remaining entries may no longer match the tree, so ResumeWalk finishes
    // this pass on the live one. The stored version is now out of date, which makes the next pass
    // rebuild.
    if (hierarchyVersion_ != version) {
      ResumeWalk(walk, k, p);
      break;
    }
  }
  walk.walking = false;
}

void World::BuildWalk(FlatWalk& walk, const PerFramePass& pass) {
  walk.entries.clear();
  walk.steps.clear();
  for (bool kept : {true, false}) {
    auto& roots = kept ? keptRoots_ : sceneRoots_;
    for (size_t i = 0; i < roots.size(); ++i) {
      // The path starts at the root with its index in its own list; CollectWalk extends it on the
      // way down.
      walkPath_.assign(1, WalkStep{roots[i].get(), i});
      CollectWalk(*roots[i], kept, walk, pass);
    }
  }
  walk.version = hierarchyVersion_;
}

void World::CollectWalk(GameObject& o, bool kept, FlatWalk& walk, const PerFramePass& pass) {
  // Branches with nobody to call, or switched off, are left out whole. OnActivated reports a
  // hierarchy change, so switching one on gets it listed.
  if (o.subtreeCallbacks_[pass.bit] == 0 || !o.activeInHierarchy_ || o.destroyPending_) return;
  uint32_t path = UINT32_MAX;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!(c->callbacks_ & pass.which)) continue;
    // The path is stored once per object, and only if some component wants the callback. Two such
    // components on an object at depth 3 share the same 3 steps.
    if (path == UINT32_MAX) {
      path = static_cast<uint32_t>(walk.steps.size());
      walk.steps.insert(walk.steps.end(), walkPath_.begin(), walkPath_.end());
    }
    walk.entries.push_back({c, i, path, static_cast<uint32_t>(walkPath_.size()), kept});
  }
  for (size_t i = 0; i < o.children_.size(); ++i) {
    walkPath_.push_back({o.children_[i].get(), i});
    CollectWalk(*o.children_[i], kept, walk, pass);
    walkPath_.pop_back();
  }
}

// Picks up on the live tree just after the given entry. For component 0 of child 1 under root 0,
// it goes on with that child's components from 1 and its children, then the root's children from
// 2, then the roots from 1.
void World::ResumeWalk(const FlatWalk& walk, size_t entry, const PerFramePass& pass) {
  const WalkEntry e = walk.entries[entry];
  const WalkStep* path = &walk.steps[e.path];
  // Inside the entry's object, just after its callback.
  GameObject& o = *path[e.depth - 1].object;
  // If component 0 was removed, Resync gives the largest size_t and + 1 wraps to 0, where the next
  // component now sits.
  if (o.activeInHierarchy_ && !o.destroyPending_) WalkRest(o, Resync(o.components_, e.index, e.component) + 1, pass);
  // Back up the tree: each parent goes on after the child it was in.
  for (size_t j = e.depth - 1; j > 0; --j) {
    GameObject& parent = *path[j - 1].object;
    // A parent that is off is passed over, but the climb goes on, since objects further up may
    // still have children to visit.
    if (!parent.activeInHierarchy_ || parent.destroyPending_) continue;
    WalkChildren(parent, Resync(parent.children_, path[j].index, path[j].object) + 1, pass);
  }
  auto& roots = e.kept ? keptRoots_ : sceneRoots_;
  WalkRoots(e.kept, Resync(roots, path[0].index, path[0].object) + 1, pass);
}

void World::WalkObject(GameObject& o, const PerFramePass& pass) {
  // subtreeCallbacks_ covers the object and everything below it, so a zero count lets the whole
  // branch be skipped.
  if (o.subtreeCallbacks_[pass.bit] == 0 || !o.activeInHierarchy_ || o.destroyPending_) return;
  WalkRest(o, 0, pass);
}

// Calls the object's own components from the given index, then its children from the first. If a
// callback switches the object off, both are cut short.
void World::WalkRest(GameObject& o, size_t from, const PerFramePass& pass) {
  for (size_t i = from; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!pass.Wants(*c)) continue;
    pass.Call(*c);
    if (!o.activeInHierarchy_ || o.destroyPending_) return;
    i = Resync(o.components_, i, c);
  }
  WalkChildren(o, 0, pass);
}

void World::WalkChildren(GameObject& o, size_t from, const PerFramePass& pass) {
  for (size_t i = from; i < o.children_.size(); ++i) {
    GameObject* child = o.children_[i].get();
    WalkObject(*child, pass);
    if (!o.activeInHierarchy_ || o.destroyPending_) return;
    i = Resync(o.children_, i, child);
  }
}

void World::WalkRoots(bool kept, size_t from, const PerFramePass& pass) {
  // Starting among the kept roots means all scene roots follow, so from is reset to 0. Starting
  // among the scene roots means the kept ones are already done.
  if (kept) {
    for (size_t i = from; i < keptRoots_.size(); ++i) {
      GameObject* root = keptRoots_[i].get();
      WalkObject(*root, pass);
      i = Resync(keptRoots_, i, root);
    }
    from = 0;
  }
  for (size_t i = from; i < sceneRoots_.size(); ++i) {
    GameObject* root = sceneRoots_[i].get();
    WalkObject(*root, pass);
    i = Resync(sceneRoots_, i, root);
  }
}

// SendContact gets the flag by shifting 1 by the event's value, so an event with value 2 is flag
// 4. The component flags must keep the order of ContactEvent.
static_assert(Component::kCollisionEnter == 1u << static_cast<int>(World::ContactEvent::CollisionEnter) &&
              Component::kTriggerExit == 1u << static_cast<int>(World::ContactEvent::TriggerExit));

bool World::WantsContact(const GameObject& receiver, ContactEvent event) {
  const uint8_t wanted = static_cast<uint8_t>(1u << static_cast<int>(event));
  return (receiver.contactCallbacks_ & wanted) && receiver.activeInHierarchy_ && !receiver.destroyPending_;
}

void World::SendContact(GameObject& receiver, ContactEvent event, const Contact& contact) {
  const uint8_t wanted = static_cast<uint8_t>(1u << static_cast<int>(event));
  if (!(receiver.contactCallbacks_ & wanted) || !receiver.activeInHierarchy_ || receiver.destroyPending_) return;
  // An object destroyed at once by a callback stays in memory until the end of the frame.
  for (size_t i = 0; i < receiver.components_.size() && receiver.IsAlive(); ++i) {
    Component& c = *receiver.components_[i];
    // Only enabledNow_ is asked for, not started_, so a contact can reach a component before its
    // Start.
    if (!(c.contacts_ & wanted) || !c.enabledNow_ || c.destroyPending_) continue;
    switch (event) {
      case ContactEvent::CollisionEnter: c.OnCollisionEnter(contact); break;
      case ContactEvent::CollisionStay: c.OnCollisionStay(contact); break;
      case ContactEvent::CollisionExit: c.OnCollisionExit(contact); break;
      case ContactEvent::TriggerEnter: c.OnTriggerEnter(contact); break;
      case ContactEvent::TriggerStay: c.OnTriggerStay(contact); break;
      case ContactEvent::TriggerExit: c.OnTriggerExit(contact); break;
    }
    if (!receiver.IsAlive() || !receiver.activeInHierarchy_ || receiver.destroyPending_) return;
    i = Resync(receiver.components_, i, &c);
  }
}

void World::SendPress(GameObject& receiver) {
  if (!receiver.activeInHierarchy_ || receiver.destroyPending_) return;
  for (size_t i = 0; i < receiver.components_.size(); ++i) {
    Component& c = *receiver.components_[i];
    // There is no flag for presses: each enabled component of the receiver is called.
    if (c.enabledNow_ && !c.destroyPending_) c.OnMouseDown();
    if (!receiver.activeInHierarchy_ || receiver.destroyPending_) return;
    i = Resync(receiver.components_, i, &c);
  }
}

void World::SendApplicationFocus(bool focused) {
  // Receivers are gathered first and called afterwards, so a callback may change the tree freely.
  // One destroyed in the meantime drops out through its Ref.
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
  // Later calls still set quitRequested_, but the callbacks go out once.
  if (quitSent_) return;
  quitSent_ = true;
  std::vector<Ref<Component>> receivers;
  ForEachObject([&](GameObject& o) {
    // awoken_ is the test here, not enabledNow_, so components that are disabled at the moment are
    // told as well.
    for (auto& c : o.components_)
      if (c->awoken_ && !c->destroyPending_) receivers.emplace_back(c.get());
  });
  for (auto& r : receivers)
    if (Component* c = r.get()) c->OnApplicationQuit();
  // Systems get their end of frame here, without waiting for Step to reach it, so what they commit
  // there is done on quitting.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
}

// ---- Destruction ----

void World::MarkPending(GameObject& object) {
  // Marks the whole subtree at once, so lookups and walks skip it from now on, while OnDisable and
  // OnDestroy come only in DestroyNow.
  object.destroyPending_ = true;
  for (auto& c : object.components_) c->destroyPending_ = true;
  for (auto& child : object.children_) MarkPending(*child);
}

void World::Destroy(GameObject* object) {
  // An object already marked, directly or through a parent, is not queued again.
  if (!object || !object->IsAlive() || object->destroyPending_) return;
  MarkPending(*object);
  OnHierarchyChanged();  // paths no longer find it
  pendingObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || !component->IsAlive() || component->destroyPending_) return;
  // Updates, contacts and presses stop from here on; OnDisable, OnDestroy and removal follow at
  // the end of the frame.
  component->destroyPending_ = true;
  pendingComponents_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  // destroyPending_ is not tested, so an object already queued by Destroy can still be destroyed
  // at once. Its queued Ref then yields nothing at the end of the frame.
  if (!object || !object->IsAlive()) return;
  DestroyNow(*object);
}

void World::DestroyImmediate(Component* component) {
  if (!component || !component->IsAlive()) return;
  DestroyNow(*component);
}

void World::DisableTree(GameObject& o) {
  // Objects that are already inactive had their OnDisable when they were switched off.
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
  // Counted off only while alive, so retiring a component twice lowers the counts once. This must
  // come before MarkDestroyed.
  if (c.IsAlive()) CountCallbacks(c, -1);
  // Delayed calls and routines are dropped, so none can fire on a dead component.
  scheduler_.CancelAll(&c);
  routines_.StopAll(&c);
  c.MarkDestroyed();
}

void World::DestroyTree(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // OnDestroy pairs with Awake: a component that was never woken gets neither.
    if (c.awoken_ && c.IsAlive()) c.OnDestroy();
  }
  for (size_t i = 0; i < o.children_.size(); ++i) DestroyTree(*o.children_[i]);
  // Retired only after the children's OnDestroy ran, so those callbacks still find their parent's
  // components alive.
  for (auto& c : o.components_) RetireComponent(*c);
  o.MarkDestroyed();
}

void World::DestroyNow(GameObject& object) {
  OnHierarchyChanged();
  MarkPending(object);
  // The whole tree gets OnDisable before any part of it gets OnDestroy.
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
      // Takes the subtree's callbacks off the old parent's counts, which the walks use to skip
      // branches. It needs the counts the object still holds.
      p->ShiftCallbackCounts(object.subtreeCallbacks_, false);
      object.parent_ = nullptr;  // detached: nothing reaches up into the old parent any more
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
  OnHierarchyChanged();
  c.destroyPending_ = true;
  if (c.enabledNow_) {
    c.enabledNow_ = false;
    c.OnDisable();
  }
  // Tested again because OnDisable may already have destroyed this component through
  // DestroyImmediate.
  if (c.awoken_ && c.IsAlive()) c.OnDestroy();
  RetireComponent(c);
  auto& list = c.gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& x) { return x.get() == &c; });
  // A nested destroy may already have removed it; then the counts must not be shifted a second
  // time.
  if (it != list.end()) {
    componentGraveyard_.push_back(std::move(*it));
    list.erase(it);
    c.gameObject().ShiftCallbackCounts(c.callbacks_, false);
    c.gameObject().RefreshContactCallbacks();
  }
}

// Always takes the front root and holds no index, since callbacks may add or remove roots. Roots
// added on the way are destroyed too.
void World::DestroySceneObjects() {
  while (!sceneRoots_.empty()) DestroyNow(*sceneRoots_.front());
}

// ---- Lookups ----

GameObject* World::FindByPath(std::string_view path) const {
  // "A/B/C" splits into "A" and "B/C"; without a slash the whole text is the root's name and the
  // rest is empty.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (auto* roots : {&keptRoots_, &sceneRoots_})
    for (auto& r : *roots) {
      // Several roots may share a name, so the search goes on to the next one when the rest of the
      // path is not found under this one.
      if (r->name_ != first || r->destroyPending_) continue;
      if (GameObject* found = r->FindChild(rest)) return found;
    }
  return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* o = FindByPath(nameOrPath);
    // A path can lead to an inactive object, which counts as not found here, in line with the
    // search by name below.
    return o && o->activeInHierarchy_ ? o : nullptr;
  }
  GameObject* found = nullptr;
  // The walk runs to its end; testing found first keeps the first match.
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

// Leads from each original to its copy. It is filled while the tree is copied and read by Remap
// afterwards.
struct CloneMap {
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

// References to something inside the copied tree are turned to its copy; null and outside
// references stay as they are. A list of a copied child and an outside object becomes the child's
// copy and the same outside object.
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
  // Holds back Awake until the fields are copied, as this closes only on return.
  Construction scope(*this);
  CloneMap map;
  std::vector<std::pair<Component*, Component*>> pairs;
  // A lambda cannot name itself, so it is handed in as self for the recursion.
  auto copyTree = [&](GameObject& from, GameObject* under, auto& self) -> GameObject* {
    GameObject* to = CreateObject(from.name_, under);
    to->tag_ = from.tag_;
    to->layer_ = from.layer_;
    to->activeSelf_ = from.activeSelf_;
    // CreateObject worked this out before activeSelf_ was copied. It must be right before
    // AddComponent, because OnComponentAdded reads it.
    to->activeInHierarchy_ = to->activeSelf_ && (!under || under->activeInHierarchy_);
    to->transform_.localPosition_ = from.transform_.localPosition_;
    to->transform_.localRotation_ = from.transform_.localRotation_;
    to->transform_.localScale_ = from.transform_.localScale_;
    to->transform_.MarkWorldDirty();
    map.objects[&from] = to;
    for (auto& c : from.components_) {
      if (!c->type_) {
        Log::Errorf("Instantiate: a component of {} has no registered type and is not copied", from.name_);
        continue;
      }
      Component* copy = to->AddComponent(*c->type_);
      // Set directly, without callbacks; WakeComponents reads it when the construction closes.
      copy->enabled_ = c->enabled_;
      map.components[c.get()] = copy;
      pairs.emplace_back(c.get(), copy);
    }
    for (size_t i = 0; i < from.children_.size(); ++i) self(*from.children_[i], to, self);
    return to;
  };
  // Placement of the copy: the original's local placement under the new parent.
  GameObject* root = copyTree(original, parent, copyTree);
  // Fields are copied once all objects and components exist, so a reference from a parent to a
  // child made later already has its entry in the map.
  for (auto& [from, to] : pairs)
    for (const FieldInfo* f : from->type_->AllFields()) {
      // A field that cannot be set is logged and the others are still copied.
      std::string err = f->set(*to, Remap(f->get(*from), map));
      if (!err.empty()) Log::Errorf("Instantiate: {}.{}: {}", from->type_->name, f->name, err);
    }
  return root;
}

GameObject* World::Instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* copy;
  {
    // Keeps the construction count above zero after the inner Instantiate returns, so Awake runs
    // with position and rotation set. The block closes before the return, so the copy is already
    // awake when handed back.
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
// Paused behind a full-screen ad, a step is 1, the input of the systems that run while paused,
// and their end of frame, with no scaled time; it goes on from 2 when the ad closes in that input.
void World::Step(float frameSeconds) {
  if (!(frameSeconds >= 0)) frameSeconds = 0;  // negative or NaN
  // Remembered because an input step below can change paused_.
  const bool pausedAtStart = paused_;
  if (!pausedAtStart) time_.frameCount++;
  time_.unscaledDeltaTime = frameSeconds;
  time_.unscaledTime += frameSeconds;
  // While paused, scaled time stands still and unscaled time runs on. A frame of 0.02 s at time
  // scale 0.5 adds 0.01.
  time_.deltaTime = pausedAtStart ? 0 : frameSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  clock_->OnFrame(frameSeconds);
  scheduler_.BeginFrame();

  mainThread_.RunPending();
  input_.BeginFrame();
  if (pausedAtStart) {
    for (size_t i = 0; i < systems_.size(); ++i)
      if (systems_[i]->RunsWhilePaused()) systems_[i]->OnInput(time_.deltaTime);
    if (paused_) {
      for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
      // Deferred destroys, end-of-frame work and the graveyards wait for a frame that runs.
      return;
    }
    // The ad closed: this frame runs, and the others take their input step now.
    time_.frameCount++;
    for (size_t i = 0; i < systems_.size(); ++i)
      if (!systems_[i]->RunsWhilePaused()) systems_[i]->OnInput(time_.deltaTime);
  } else {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput(time_.deltaTime);
  }
  // Comes before the updates, so a component queued by now gets its Start and its first update in
  // the same frame. One queued later waits for the next.
  RunStarts();

  const float fixed = time_.fixedDeltaTime;
  int steps = 0;
  // With steps of 0.02 and both times at 0, a frame of 0.05 runs at 0.02 and 0.04 and leaves 0.01
  // owed to the next frame. The small margin keeps rounding from delaying a step that is due.
  while (time_.fixedTime + fixed <= time_.time + 1e-7 && steps < 50) {
    time_.fixedTime += fixed;
    ++steps;
    time_.inFixedStep = true;
    float frameDelta = time_.deltaTime;
    // Code that reads deltaTime inside a fixed step gets the step's length; the frame's value is
    // put back afterwards.
    time_.deltaTime = fixed;
    RunPerFrame(Component::kFixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(fixed);
    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
  }
  if (steps == 50) time_.fixedTime = time_.time;  // too far behind: drop the debt

  RunPerFrame(Component::kUpdate);
  scheduler_.RunDue(time_.time);
  routines_.ResumeDue(time_.time, time_.frameCount);
  tweens_.Update(time_.deltaTime);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnNavigation(time_.deltaTime);
  RunPerFrame(Component::kLateUpdate);

  routines_.ResumeEndOfFrame(time_.time, time_.frameCount);
  // Destroys that the disable and destroy callbacks ask for go in this frame too.
  for (int round = 0; round < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
    // Moved out first because DestroyNow runs callbacks that may queue more; those go in the next
    // round. Whatever remains after 16 rounds stays queued for the next frame.
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& r : objects)
      if (GameObject* o = r.get()) DestroyNow(*o);
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& r : components)
      if (Component* c = r.get()) DestroyNow(*c);
  }
  while (!endOfFrame_.empty()) {
    // Work that queues more work has it run in this same frame, as the loop goes on until the list
    // stays empty.
    auto work = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& w : work) w();
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
  // Freed last, because callbacks, walks and systems earlier in the frame may still hold pointers
  // to what was destroyed.
  graveyard_.clear();
  componentGraveyard_.clear();
}

}  // namespace platform
