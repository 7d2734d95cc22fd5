/*
 * Builds and checks the state graph that an Animator runs. The Add methods append without checking
 * anything, so parameters, states and transitions can be added in whatever order suits.
 * Transitions refer to states and parameters by name, and the Find methods resolve those names by
 * linear search. Validate goes over the finished graph and reports the first problem it meets.
 */
#include "platform/animation/AnimatorController.h"

#include <set>

namespace platform {

std::string_view AnimatorParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

std::string_view ConditionModeName(ConditionMode mode) {
  switch (mode) {
    case ConditionMode::Greater: return "greater";
    case ConditionMode::Less: return "less";
    case ConditionMode::Equals: return "equals";
    case ConditionMode::NotEqual: return "notEqual";
    case ConditionMode::If: return "if";
    case ConditionMode::IfNot: return "ifNot";
  }
  return "?";
}

// One number fills all three defaults, and the type decides which is used: 2.7 gives 2.7, 2 and
// true, while 0 gives 0, 0 and false.
AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = type;
  p.defaultFloat = defaultValue;
  p.defaultInt = static_cast<int>(defaultValue);
  p.defaultBool = defaultValue != 0;
  parameters.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
  states.push_back({std::move(name), std::move(clip), speed});
  return *this;
}

// The caller adds conditions or an exit time through the returned reference. It points into the
// vector, so finish with it before adding another transition.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

// `from` stays empty here, and Validate skips its check for such transitions.
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
  AnimatorTransition t;
  t.fromAnyState = true;
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer is into `parameters` and does not survive a change to that vector; null means
// unknown.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// A defaultState that names no state also gives -1; there is no fallback to the first state.
int AnimatorController::DefaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  return FindState(defaultState);
}

// Names are checked before transitions, so by the time a transition is resolved each name stands
// for one entry.
std::string AnimatorController::Validate() const {
  std::set<std::string, std::less<>> names;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name.empty()) return "parameters[" + std::to_string(i) + "]: the parameter has no name";
    if (!names.insert(parameters[i].name).second)
      return "parameters[" + std::to_string(i) + "]: parameter '" + parameters[i].name + "' is defined twice";
  }
  // Parameters and states are separate namespaces: a state may share a parameter's name.
  names.clear();
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name.empty()) return "states[" + std::to_string(i) + "]: the state has no name";
    if (!names.insert(states[i].name).second)
      return "states[" + std::to_string(i) + "]: state '" + states[i].name + "' is defined twice";
  }
  if (!defaultState.empty() && FindState(defaultState) < 0)
    return "defaultState: unknown state '" + defaultState + "'";
  for (size_t i = 0; i < transitions.size(); ++i) {
    const auto& t = transitions[i];
    std::string at = "transitions[" + std::to_string(i) + "]";
    if (!t.fromAnyState && FindState(t.from) < 0) return at + ".from: unknown state '" + t.from + "'";
    if (FindState(t.to) < 0) return at + ".to: unknown state '" + t.to + "'";
    // With neither, Animator would find it holding at once and leave the source state on the first
    // Update.
    if (t.conditions.empty() && !t.exitTime)
      return at + ": a transition needs a condition or an exit time";
    // Written as a negated >= so that NaN is rejected too. Values above 1 are accepted.
    if (t.exitTime && !(*t.exitTime >= 0)) return at + ".exitTime: must be >= 0";
    for (size_t j = 0; j < t.conditions.size(); ++j) {
      const auto& c = t.conditions[j];
      std::string cat = at + ".conditions[" + std::to_string(j) + "]: ";
      const AnimatorParameter* p = FindParameter(c.parameter);
      if (!p) return cat + "unknown parameter '" + c.parameter + "'";
      bool numeric = p->type == AnimatorParameterType::Float || p->type == AnimatorParameterType::Int;
      // Starts false, so a mode outside the enum is rejected as well.
      bool fits = false;
      switch (c.mode) {
        case ConditionMode::Greater:
        case ConditionMode::Less: fits = numeric; break;
        case ConditionMode::Equals:
        // Equality is for Int only: "equals" on a float parameter 'speed' in the first condition
        // of the first transition reports "transitions[0].conditions[0]: 'equals' does not apply
        // to float parameter 'speed'".
        case ConditionMode::NotEqual: fits = p->type == AnimatorParameterType::Int; break;
        case ConditionMode::If: fits = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger; break;
        // Triggers are excluded: one that is not set would satisfy ifNot on every frame.
        case ConditionMode::IfNot: fits = p->type == AnimatorParameterType::Bool; break;
      }
      if (!fits)
        return cat + "'" + std::string(ConditionModeName(c.mode)) + "' does not apply to " +
               std::string(AnimatorParameterTypeName(p->type)) + " parameter '" + c.parameter + "'";
    }
  }
  return {};
}

}  // namespace platform
