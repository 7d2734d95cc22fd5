#pragma once

#include "platform/core/Assets.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Tween.h"
#include "platform/core/TypeRegistry.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class World;

// A facility that the frame loop drives (physics, navigation, input, preferences...). It lives as
// long as its world and is reached with World::Get<T>().
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnInput(float /*dt*/) {}
  // Whether its input step still runs while the app is paused behind a full-screen ad.
  virtual bool RunsWhilePaused() const { return false; }
  // After the fixed-update callbacks of each fixed step.
  virtual void OnFixedStep(float /*fixedDt*/) {}
  virtual void OnNavigation(float /*dt*/) {}
  // Last thing of the frame, after destroys and scene loads.
  virtual void OnEndOfFrame() {}
};

struct TimeState {
  double time = 0;           // scaled seconds since the start
  double unscaledTime = 0;
  float deltaTime = 0;       // scaled; the fixed step inside fixed updates
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// Layer names of the project's table; index 2 is the layer that ray casts ignore.
class LayerTable {
 public:
  LayerTable();
  int NameToLayer(std::string_view name) const;  // -1 when unknown
  const std::string& LayerToName(int layer) const;
  void SetName(int layer, std::string name);
  static constexpr int kIgnoreRaycast = 2;

 private:
  std::array<std::string, 32> names_;
};

struct WorldOptions {
  uint64_t seed = 1;
  // Sends focus-gained once, after the first first-frame pass that started anything.
  bool announceFocus = true;
};

// The scene graph and its frame loop. Lifecycle rules:
// - Creation and enable callbacks run when an object becomes active in the hierarchy, per
//   component in hierarchy order (depth first, document order); objects built inside a
//   Construction get them together when it closes, before any first-frame callback.
// - First-frame callbacks run at the start of the next frame, in the order the components were
//   enabled; per-frame, late and contact callbacks reach only started, enabled components on active
//   objects that are not marked for destruction.
// - Deactivating an object disables its components and stops their routines for good; delayed
//   calls survive it and die with the component.
// - Destroy is deferred to the end of the frame; DestroyImmediate runs the disable and destroy
//   callbacks at once.
class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Objects ----
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A copy of the object and its hierarchy, with references inside it pointing at the copy.
  GameObject* Instantiate(GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // The object's root survives scene loads from now on.
  void KeepAcrossLoads(GameObject* object);
  // Disables and destroys every object not kept across loads, now.
  void DestroySceneObjects();

  const std::vector<std::unique_ptr<GameObject>>& KeptRoots() const { return keptRoots_; }
  const std::vector<std::unique_ptr<GameObject>>& SceneRoots() const { return sceneRoots_; }
  // Kept objects first, then the scene's, depth first in document order.
  template <class F>
  void ForEachObject(F&& visit, bool includeInactive = true) const;

  // An active object by name, or by "Root/Child" path.
  GameObject* Find(std::string_view nameOrPath) const;
  // Any object (inactive included) by "Root/Child" path.
  GameObject* FindByPath(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
  Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // While one lives, creation and enable callbacks of new objects wait; they run, in hierarchy
  // order, when the outermost one closes.
  class Construction {
   public:
    explicit Construction(World& world);
    ~Construction();
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;

   private:
    World& world_;
  };

  // ---- The frame ----
  void Step(float frameSeconds);
  const TimeState& time() const { return time_; }
  float deltaTime() const { return time_.deltaTime; }
  void SetTimeScale(float scale) { time_.timeScale = scale >= 0 ? scale : 0; }  // negative or NaN: 0
  // The project's fixed step; 0.02 s unless set.
  void SetFixedDeltaTime(float seconds) {
    if (seconds > 0) time_.fixedDeltaTime = seconds;
  }
  float timeScale() const { return time_.timeScale; }

  Random& random() { return random_; }
  Clock& clock() { return *clock_; }
  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  MainThreadQueue& mainThread() { return mainThread_; }
  Scheduler& scheduler() { return scheduler_; }
  RoutineRunner& routines() { return routines_; }
  TweenRunner& tweens() { return tweens_; }
  LayerTable& layers() { return layers_; }
  // Written during the input step, read by anyone after it.
  InputState& input() { return input_; }
  const InputState& input() const { return input_; }
  // Shared assets: they live for the whole run, across scene loads.
  AssetStore& assets() { return assets_; }
  const LayerTable& layers() const { return layers_; }

  // Runs at the end of this frame, after deferred destroys (scene loads use it).
  void AtEndOfFrame(std::function<void()> work) { endOfFrame_.push_back(std::move(work)); }

  // ---- Systems ----
  // Safe from inside a system's own callback (a sound started by a button press): the frame walks
  // the systems by index.
  template <class T, class... Args>
  T& AddSystem(Args&&... args);
  template <class T>
  T* Get() const;

  // ---- Application ----
  void SendApplicationFocus(bool focused);
  // While a full-screen ad covers the app, the app is paused behind it, as on a phone. A paused
  // step advances the unscaled time and the wall clock, runs the main-thread queue and the input
  // step of the systems that run while paused (the outside services: the ad counts down and the
  // networks call back), commits what they changed, and nothing else: no frame for the
  // components, no scaled time. A frame in whose input step the pause begins or lifts runs to its
  // end as usual.
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  // Sends the quit callbacks (once) and marks the run as over.
  void Quit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Contact and press callbacks, to the components that may receive them.
  enum class ContactEvent { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
  void SendContact(GameObject& receiver, ContactEvent event, const Contact& contact);
  // Whether SendContact would call anything on the object (so the contact need not be built).
  static bool WantsContact(const GameObject& receiver, ContactEvent event);
  void SendPress(GameObject& receiver);

  // ---- For GameObject and Component ----
  void OnActivated(GameObject& object);
  void OnDeactivated(GameObject& object);
  void OnComponentAdded(Component& component);
  void OnComponentEnabled(Component& component, bool enabled);
  // Children, components or roots were added, removed or reordered, or an object became active.
  void OnHierarchyChanged() { ++hierarchyVersion_; }
  // Changes whenever what a path finds below an object may have changed (names and destruction
  // included).
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  bool Constructing() const { return construction_ > 0; }
  std::unique_ptr<GameObject> TakeRoot(GameObject* object);
  void AddRoot(std::unique_ptr<GameObject> object);

 private:
  void Awaken(GameObject& object);
  // Creation and enable callbacks of the object's own components; false once one switched it off.
  bool WakeComponents(GameObject& object);
  void AwakenConstructed();
  void QueueStart(Component& c);
  void RunStarts();
  void RunPerFrame(uint8_t which);
  // The per-frame walk: depth first in hierarchy order, each component at most once a pass.
  struct PerFramePass;
  void WalkObject(GameObject& object, const PerFramePass& pass);
  // The rest of an object's walk: its components from `from` on, then its children (from `from`
  // on); either stops once the object goes inactive or is marked for destruction.
  void WalkRest(GameObject& object, size_t from, const PerFramePass& pass);
  void WalkChildren(GameObject& object, size_t from, const PerFramePass& pass);
  void WalkRoots(bool kept, size_t from, const PerFramePass& pass);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void DisableTree(GameObject& object);
  void DestroyTree(GameObject& object);
  void RetireComponent(Component& c);
  void MarkPending(GameObject& object);
  std::vector<std::unique_ptr<GameObject>>& RootsOf(const GameObject& root);
  template <class F>
  static void Visit(GameObject& object, F& visit, bool includeInactive);

  WorldOptions options_;
  TimeState time_;
  Random random_;
  std::unique_ptr<Clock> clock_;
  MainThreadQueue mainThread_;
  Scheduler scheduler_;
  RoutineRunner routines_;
  TweenRunner tweens_;
  LayerTable layers_;
  InputState input_;
  AssetStore assets_;

  std::vector<std::unique_ptr<GameObject>> keptRoots_;
  std::vector<std::unique_ptr<GameObject>> sceneRoots_;
  std::vector<Ref<GameObject>> constructed_;
  int construction_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;

  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unordered_map<std::type_index, WorldSystem*> systemsByType_;

  // Live components that override Update, LateUpdate, FixedUpdate: a pass with none is skipped.
  size_t callbackCounts_[3] = {0, 0, 0};
  uint32_t pass_ = 0;  // counts RunPerFrame passes
  // The walk of each kind flattened, in the same order, for as long as the hierarchy stays as it
  // was: most frames call the same components and need not visit the rest of the tree. Each entry
  // keeps its place in the tree (its path of indices from its root), so that a pass whose callback
  // changes the hierarchy goes on from there as the tree walk would.
  struct WalkStep {
    GameObject* object;
    size_t index;  // among its parent's children, or its roots list
  };
  struct WalkEntry {
    Component* component;
    size_t index;    // among its object's components
    uint32_t path;   // its path's first step in `steps`
    uint32_t depth;  // steps in its path, its own object the last
    bool kept;       // under a kept root
  };
  struct FlatWalk {
    std::vector<WalkEntry> entries;
    std::vector<WalkStep> steps;
    uint64_t version = 0;  // hierarchyVersion_ when built
    bool walking = false;  // a pass of this kind is on it (a nested one walks the tree)
  };
  FlatWalk walks_[3];
  std::vector<WalkStep> walkPath_;  // scratch of BuildWalk
  uint64_t hierarchyVersion_ = 1;
  void BuildWalk(FlatWalk& walk, const PerFramePass& pass);
  void CollectWalk(GameObject& object, bool kept, FlatWalk& walk, const PerFramePass& pass);
  // The tree walk from just after an entry's callback to the end of the pass.
  void ResumeWalk(const FlatWalk& walk, size_t entry, const PerFramePass& pass);
  void CountCallbacks(const Component& c, int delta);

  bool focusAnnounced_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool quitSent_ = false;
};

// ---- Template bodies ----------------------------------------------------------------------------

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <auto M>
std::string Component::NameOf() const {
  if (type_)
    if (const OperationInfo* op = type_->FindOperation(static_cast<const void*>(&OpKey<M>::tag))) return op->name;
  // Unregistered operations still get a stable name of their own.
  // (Appended rather than "#" + ...: GCC 12 warns falsely, -Wrestrict, on that form at -O3.)
  std::string name(1, '#');
  name += std::to_string(reinterpret_cast<uintptr_t>(&OpKey<M>::tag));
  return name;
}

template <auto M>
void Component::Invoke(float delay) {
  using T = typename MemberFn<decltype(M)>::Class;
  auto* self = static_cast<T*>(this);
  world().scheduler().Schedule(this, NameOf<M>(), world().time().time, delay, -1, [self] { (self->*M)(); });
}

template <auto M>
void Component::InvokeRepeating(float delay, float rate) {
  using T = typename MemberFn<decltype(M)>::Class;
  auto* self = static_cast<T*>(this);
  world().scheduler().Schedule(this, NameOf<M>(), world().time().time, delay, rate > 0 ? rate : 0,
                               [self] { (self->*M)(); });
}

template <auto M>
void Component::CancelInvoke() {
  world().scheduler().Cancel(this, NameOf<M>());
}

template <auto M>
bool Component::IsInvoking() const {
  return world().scheduler().IsPending(this, NameOf<M>());
}

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  const TypeInfo* type = TypeRegistry::Global().Find(typeid(T));
  uint8_t callbacks = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) callbacks |= Component::kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) callbacks |= Component::kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) callbacks |= Component::kFixedUpdate;
  using OnContact = void (Component::*)(const Contact&);
  uint8_t contacts = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), OnContact>) contacts |= Component::kCollisionEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), OnContact>) contacts |= Component::kCollisionStay;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), OnContact>) contacts |= Component::kCollisionExit;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), OnContact>) contacts |= Component::kTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), OnContact>) contacts |= Component::kTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), OnContact>) contacts |= Component::kTriggerExit;
  auto owned = std::make_unique<T>();
  T* raw = owned.get();
  AttachComponent(std::move(owned), type, callbacks, contacts);
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class F>
void World::Visit(GameObject& object, F& visit, bool includeInactive) {
  if (!includeInactive && !object.activeInHierarchy()) return;
  visit(object);
  for (size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.GetChild(i), visit, includeInactive);
}

template <class F>
void World::ForEachObject(F&& visit, bool includeInactive) const {
  for (size_t i = 0; i < keptRoots_.size(); ++i) Visit(*keptRoots_[i], visit, includeInactive);
  for (size_t i = 0; i < sceneRoots_.size(); ++i) Visit(*sceneRoots_[i], visit, includeInactive);
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  auto visit = [&](GameObject& o) {
    if (!found) found = o.GetComponent<T>();
  };
  ForEachObject(visit, includeInactive);
  return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject([&](GameObject& o) {
    for (auto* t : o.GetComponents<T>()) out.push_back(t);
  }, includeInactive);
  return out;
}

template <class T, class... Args>
T& World::AddSystem(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  systemsByType_[typeid(T)] = owned.get();
  systems_.push_back(std::move(owned));
  return ref;
}

template <class T>
T* World::Get() const {
  auto it = systemsByType_.find(typeid(T));
  return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
bool RegisterComponent(std::string name) {
  TypeInfo& info = TypeRegistry::Global().Add(std::move(name), typeid(T));
  info.add = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
  TypeBuilder<T> builder(info);
  if constexpr (HasRegister<T>) T::Register(builder);
  return true;
}

}  // namespace platform
