#pragma once

#include "platform/core/Contact.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class GameObject;
class Transform;
class World;

// The base of every component. The world calls the virtual callbacks under the lifecycle rules in
// World.h; a component overrides the ones it needs.
class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  // The registered type; a component of an unregistered type reads as UnregisteredType().
  const TypeInfo& typeInfo() const { return type_ ? *type_ : UnregisteredType(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool IsDestroyPending() const { return destroyPending_; }

  template <class T>
  T* GetComponent() const;

  // ---- Lifecycle callbacks ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnCollisionEnter(const Contact&) {}
  virtual void OnCollisionStay(const Contact&) {}
  virtual void OnCollisionExit(const Contact&) {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerStay(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnMouseDown() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // ---- Delayed calls of own operations ----
  // By name, through the type registry (the operation takes no argument).
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float delay, float rate);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;
  // Type-safe: Invoke<&GameManager::DisableQuest>(2.0f). Shares names with the by-name form.
  template <auto M>
  void Invoke(float delay);
  template <auto M>
  void InvokeRepeating(float delay, float rate);
  template <auto M>
  void CancelInvoke();
  template <auto M>
  bool IsInvoking() const;

  // ---- Waiting routines ----
  // Runs the routine to its first wait; refused (0) on an inactive object.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Which of Update, LateUpdate, FixedUpdate a type overrides; the world skips the others.
  enum Callbacks : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
  // Which contact callbacks a type overrides, one bit per World::ContactEvent in its order.
  enum ContactCallbacks : uint8_t {
    kCollisionEnter = 1,
    kCollisionStay = 2,
    kCollisionExit = 4,
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerExit = 32
  };

 private:
  friend class GameObject;
  friend class World;
  template <auto M>
  std::string NameOf() const;
  // The by-name delayed calls; `repeat` < 0 for a single call.
  void ScheduleByName(std::string_view caller, std::string_view operation, float delay, double repeat);

  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint8_t callbacks_ = 0;
  uint8_t contacts_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledNow_ = false;  // OnEnable ran and OnDisable has not
  bool destroyPending_ = false;
  uint32_t lastPass_ = 0;  // the per-frame pass that last called it: at most one call per pass
};

}  // namespace platform
