/*
 * Forwards a component's requests to its object and world: enabling, delayed calls and routines.
 * Delayed calls are resolved to an operation when scheduled and filed under this component and the
 * operation's name, which is how they are cancelled or queried later.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace platform {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag is set before the world is told, so code run from there already sees the new state.
  enabled_ = enabled;
  world().OnComponentEnabled(*this, enabled);
}

void Component::ScheduleByName(std::string_view caller, std::string_view operation, float delay, double repeat) {
  const OperationInfo* op = type_ ? type_->FindOperation(operation) : nullptr;
  if (!op || op->arg != ArgKind::None) {
    Log::Errorf("{}: {} has no operation {} without arguments", caller, type_ ? type_->name : "component", operation);
    return;
  }
  // The function is looked up once; a repeating call does not search the registry again.
  auto invoke = op->invoke;
  world().scheduler().Schedule(this, std::string(operation), world().time().time, delay, repeat,
                               [this, invoke] { invoke(*this, Value()); });
}

void Component::Invoke(std::string_view operation, float delay) { ScheduleByName("Invoke", operation, delay, -1); }

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
  // A rate of zero or less becomes 0, because a negative repeat would mean a single call.
  ScheduleByName("InvokeRepeating", operation, delay, rate > 0 ? rate : 0);
}

void Component::CancelInvoke(std::string_view operation) { world().scheduler().Cancel(this, operation); }
void Component::CancelInvoke() { world().scheduler().CancelAll(this); }
bool Component::IsInvoking(std::string_view operation) const { return world().scheduler().IsPending(this, operation); }
bool Component::IsInvoking() const { return world().scheduler().IsPending(this); }

RoutineId Component::StartRoutine(Routine routine) {
  // The enabled flag is not tested: a disabled component on an active object can still start
  // routines.
  if (!object_->activeInHierarchy() || !IsAlive()) {
    Log::Warningf("Routine not started: {} is inactive", object_->name());
    return 0;
  }
  auto& t = world().time();
  return world().routines().Start(this, std::move(routine), t.time, t.frameCount);
}

void Component::StopRoutine(RoutineId id) { world().routines().Stop(id); }
void Component::StopAllRoutines() { world().routines().StopAll(this); }

}  // namespace platform
