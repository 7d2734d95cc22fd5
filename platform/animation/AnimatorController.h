#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/core/Asset.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
std::string_view AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };
std::string_view ConditionModeName(ConditionMode mode);

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // without one the state waits; exit times count it as 1 s long
  float speed = 1;
};

struct AnimatorTransition {
  bool fromAnyState = false;
  std::string from;  // a state name, unless fromAnyState
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // Normalized time of the source state from which the transition may be taken.
  std::optional<float> exitTime;
  // An any-state transition into the state already playing restarts it only when this is set.
  bool canTransitionToSelf = false;
};

// Parameters, states and the transitions between them. Transitions are instant: the target state
// starts from its beginning in the frame the transition is taken.
class AnimatorController final : public Asset {
 public:
  static constexpr std::string_view kKind = "AnimatorController";
  using Asset::Asset;
  std::string_view Kind() const override { return kKind; }

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // the first state when empty
  // Any-state transitions are tried before the current state's, each group in this order.
  std::vector<AnimatorTransition> transitions;

  AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
  AnimatorController& AddState(std::string name, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to);

  int FindState(std::string_view name) const;  // -1 when unknown
  const AnimatorParameter* FindParameter(std::string_view name) const;
  int DefaultStateIndex() const;  // -1 without states
  // Empty, or what is wrong and where ("transitions[2].conditions[0]: unknown parameter 'run'").
  std::string Validate() const;
};

}  // namespace platform
