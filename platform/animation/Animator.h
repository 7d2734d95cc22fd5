#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/World.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// Runs an AnimatorController on its object. Each Update advances the current state's clip by the
// scaled frame time (events fire, curves are written), then takes the first transition whose
// conditions hold, consuming the triggers it tested. Activation restarts the default state;
// parameter values are kept across deactivation, so values set while inactive still count.
class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  static void Register(TypeBuilder<Animator>& t);

  void OnEnable() override;
  void Update() override;

  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetInt(const std::string& name, int value) { SetInteger(name, value); }
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name);
  int GetInteger(const std::string& name);
  int GetInt(const std::string& name) { return GetInteger(name); }
  bool GetBool(const std::string& name);

  // Starts the named state from its beginning, now; an unknown name is logged and ignored.
  void Play(const std::string& stateName);

  const std::string& currentStateName() const;
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  float normalizedTime() const { return player_.normalizedTime(); }

 private:
  struct Param {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  void SyncController();
  Param* FindParam(const std::string& name, AnimatorParameterType type, std::string_view caller);
  void Enter(int state);
  bool Holds(const AnimatorTransition& t) const;
  void Take(const AnimatorTransition& t);

  std::shared_ptr<AnimatorController> paramsFor_;
  std::unordered_map<std::string, Param> params_;
  int state_ = -1;
  ClipPlayer player_;
};

}  // namespace platform
