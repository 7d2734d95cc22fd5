/*
 * Keeps an agent's wishes in plain fields and passes them to the NavMeshWorld system, which does
 * the walking. A wish is recorded before it is sent, so one made without a crowd slot (crowdIndex_
 * below 0) waits for a later navigation step. Enabling takes a slot, creating the system if the
 * world has none; disabling gives the slot back.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/navigation/NavMeshWorld.h"

namespace platform {

bool NavMeshAgent::SetDestination(Vec3 target) {
  destination_ = target;
  hasDestination_ = true;
  destinationSent_ = false;
  arrived_ = false;
  auto* nav = world().Get<NavMeshWorld>();
  if (!nav || crowdIndex_ < 0) return false;
  nav->SendDestination(*this);
  // Also false while isStopped is set: SendDestination then holds the target back until the agent
  // is let go.
  return destinationSent_;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  destinationSent_ = false;
  arrived_ = false;
  if (auto* nav = world().Get<NavMeshWorld>(); nav && crowdIndex_ >= 0) nav->SendDestination(*this);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  auto* nav = world().Get<NavMeshWorld>();
  // Without a navigation system this is the straight line from the object's own position, with
  // baseOffset left in.
  return nav ? nav->RemainingDistance(*this) : Distance(transform().position(), destination_);
}

void NavMeshAgent::Warp(Vec3 position) {
  // A write of the transform that the navigation step notices and follows.
  transform().SetPosition(position);
}

void NavMeshAgent::OnEnable() { NavMeshWorld::Of(world()).AddAgent(*this); }

void NavMeshAgent::OnDisable() {
  if (auto* nav = world().Get<NavMeshWorld>()) nav->RemoveAgent(*this);
}

void NavMeshAgent::Register(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Op<&NavMeshAgent::ResetPath>("ResetPath");
}
PLATFORM_REGISTER_COMPONENT(NavMeshAgent);

}  // namespace platform
