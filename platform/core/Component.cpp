#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace platform {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().OnComponentEnabled(*this, enabled);
}

void Component::Invoke(std::string_view operation, float delay) {
  const OperationInfo* op = type_ ? type_->FindOperation(operation) : nullptr;
  if (!op || op->arg != ArgKind::None) {
    Log::Errorf("Invoke: {} has no operation {} without arguments", type_ ? type_->name : "component", operation);
    return;
  }
  auto invoke = op->invoke;
  world().scheduler().Schedule(this, std::string(operation), world().time().time, delay, -1,
                               [this, invoke] { invoke(*this, Value()); });
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
  const OperationInfo* op = type_ ? type_->FindOperation(operation) : nullptr;
  if (!op || op->arg != ArgKind::None) {
    Log::Errorf("InvokeRepeating: {} has no operation {} without arguments", type_ ? type_->name : "component",
                operation);
    return;
  }
  auto invoke = op->invoke;
  world().scheduler().Schedule(this, std::string(operation), world().time().time, delay, rate > 0 ? rate : 0,
                               [this, invoke] { invoke(*this, Value()); });
}

void Component::CancelInvoke(std::string_view operation) { world().scheduler().Cancel(this, operation); }
void Component::CancelInvoke() { world().scheduler().CancelAll(this); }
bool Component::IsInvoking(std::string_view operation) const { return world().scheduler().IsPending(this, operation); }
bool Component::IsInvoking() const { return world().scheduler().IsPending(this); }

RoutineId Component::StartRoutine(Routine routine) {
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
