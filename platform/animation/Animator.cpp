/*
 * Steps one object's animation state machine. `controller` can be reassigned at any moment, so the
 * entry points that use parameters or start states first go through SyncController, which keeps
 * params_ and state_ matched to paramsFor_. Setters only store values; Update plays the clip
 * forward, then asks Holds about each candidate transition and lets Take spend the triggers. Enter
 * is the one place that starts a clip, whether reached from OnEnable, Play or Update.
 */
#include "platform/animation/Animator.h"

namespace platform {

void Animator::Register(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Op<&Animator::Play>("Play")
      .Op<&Animator::SetTrigger>("SetTrigger")
      .Op<&Animator::ResetTrigger>("ResetTrigger");
}
PLATFORM_REGISTER_COMPONENT(Animator);

namespace {
// currentStateName returns a reference, so the name for "no state" needs storage that outlives the
// call.
const std::string kNoState;

// What a state without a clip plays: one second of nothing, so exit times still come due.
std::shared_ptr<const AnimationClip> EmptyClip() {
  static const std::shared_ptr<const AnimationClip> empty = [] {
    auto clip = std::make_shared<AnimationClip>("(empty)");
    clip->length = 1;
    return clip;
  }();
  return empty;
}
}  // namespace

// Does nothing while the controller is unchanged, which is what preserves parameter values between
// calls. A new controller discards them all and leaves state_ at -1, so the next Update enters its
// default state.
void Animator::SyncController() {
  if (paramsFor_ == controller) return;
  paramsFor_ = controller;
  params_.clear();
  state_ = -1;
  player_.Clear();
  if (!controller) return;
  for (auto& p : controller->parameters) params_[p.name] = Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
}

// Returns a pointer into params_, so use it at once: a later sync to another controller clears the
// map.
Animator::Param* Animator::FindParam(const std::string& name, AnimatorParameterType type, std::string_view caller) {
  SyncController();
  auto it = params_.find(name);
  if (it == params_.end()) {
    Log::Warningf("Animator.{} on {}: parameter '{}' does not exist", caller, gameObject().name(), name);
    return nullptr;
  }
  if (it->second.type != type) {
    Log::Warningf("Animator.{} on {}: parameter '{}' is a {}", caller, gameObject().name(), name,
                  AnimatorParameterTypeName(it->second.type));
    return nullptr;
  }
  return &it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetTrigger(const std::string& name) {
  // Stays set across frames until a transition that tests it is taken or ResetTrigger clears it.
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
float Animator::GetFloat(const std::string& name) {
  Param* p = FindParam(name, AnimatorParameterType::Float, "GetFloat");
  return p ? p->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) {
  Param* p = FindParam(name, AnimatorParameterType::Int, "GetInteger");
  return p ? p->i : 0;
}
bool Animator::GetBool(const std::string& name) {
  Param* p = FindParam(name, AnimatorParameterType::Bool, "GetBool");
  return p && p->b;
}

const std::string& Animator::currentStateName() const {
  // state_ indexes the states of paramsFor_, not of `controller`, which may already have been
  // swapped without a sync.
  if (!paramsFor_ || state_ < 0 || state_ >= static_cast<int>(paramsFor_->states.size())) return kNoState;
  return paramsFor_->states[state_].name;
}

// Needs a synced paramsFor_ and either a valid index or a negative one, which stops playback.
void Animator::Enter(int state) {
  state_ = state;
  if (state_ < 0) {
    player_.Clear();
    return;
  }
  const auto& clip = paramsFor_->states[state_].clip;
  player_.Start(clip ? std::shared_ptr<const AnimationClip>(clip) : EmptyClip());
}

void Animator::Play(const std::string& stateName) {
  SyncController();
  if (!controller) {
    Log::Warningf("Animator.Play on {}: no controller", gameObject().name());
    return;
  }
  int state = controller->FindState(stateName);
  if (state < 0) {
    Log::Warningf("Animator.Play on {}: state '{}' not found in {}", gameObject().name(), stateName,
                  controller->Name());
    return;
  }
  // Entering the state already playing restarts it; parameters and pending triggers are left
  // alone.
  Enter(state);
}

void Animator::OnEnable() {
  SyncController();
  if (controller) Enter(controller->DefaultStateIndex());
}

bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.exitTime && player_.normalizedTime() < *t.exitTime) return false;
  for (auto& c : t.conditions) {
    auto it = params_.find(c.parameter);
    // An unknown parameter fails the condition whatever its mode, even IfNot or NotEqual.
    if (it == params_.end()) return false;
    const Param& p = it->second;
    // Greater and Less compare as floats, so Int 3 passes "greater than 2.5". Equals and NotEqual
    // truncate the threshold instead: 2.5 is compared as 2.
    float number = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::Greater: ok = number > c.threshold; break;
      case ConditionMode::Less: ok = number < c.threshold; break;
      case ConditionMode::Equals: ok = p.i == static_cast<int>(c.threshold); break;
      case ConditionMode::NotEqual: ok = p.i != static_cast<int>(c.threshold); break;
      case ConditionMode::If: ok = p.b; break;
      case ConditionMode::IfNot: ok = !p.b; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Take(const AnimatorTransition& t) {
  for (auto& c : t.conditions) {
    auto it = params_.find(c.parameter);
    if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
  }
  Enter(paramsFor_->FindState(t.to));
}

void Animator::Update() {
  SyncController();
  if (!controller) return;
  if (state_ < 0) Enter(controller->DefaultStateIndex());
  if (state_ < 0) return;

  // Events fired inside Advance may destroy this component, so its life token is taken beforehand
  // and must be tested before any member is read.
  auto life = Life();
  std::shared_ptr<AnimatorController> running = controller;  // an event may swap it
  player_.Advance(*this, world().deltaTime() * speed * running->states[state_].speed);
  // If an event called Play, state_ is now the new state and the transitions below are judged from
  // there.
  if (!life->alive || !isActiveAndEnabled() || controller != running || state_ < 0) return;

  // Pass 0 tries any-state transitions, pass 1 those leaving the current state, so an any-state
  // one wins wherever it is listed.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& t : running->transitions) {
      bool anyState = pass == 0;
      if (t.fromAnyState != anyState) continue;
      if (!anyState && t.from != running->states[state_].name) continue;
      if (anyState && !t.canTransitionToSelf && t.to == running->states[state_].name) continue;
      if (!Holds(t)) continue;
      Take(t);
      // At most one transition per Update; state_ has changed, so the loop's tests no longer
      // apply.
      return;
    }
  }
}

}  // namespace platform
