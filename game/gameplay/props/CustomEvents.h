#pragma once
// Scene hooks: callback lists, set on the scene object, fired at the object's lifecycle moments
// (CustomEvents) and, with delays, on trigger contacts, after each enable and on request
// (CustomEventManager, whose object carries the trigger).
#include "platform/core/World.h"

#include <string>

class CustomEvents : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<CustomEvents>& t);

  platform::CallbackList OnCustomEnable, OnCustomDisable, OnCustomStart, OnCustomDestroy;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class CustomEventManager : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<CustomEventManager>& t);

  platform::CallbackList onEnableEvent, onDisableEvent, onStartEvent;
  platform::CallbackList onTriggerEnterEvent, onTriggerStayEvent, onTriggerExitEvent;
  platform::CallbackList DoAfterDelay;
  platform::CallbackList onCustomTriggerEvent;
  bool onlyAffectPlayer = true;
  std::string playerTag = "Player";
  float EnterForTime = 0, StayForTime = 0, ExitForTime = 0;
  float delayworkTime = 0;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(const platform::Contact& other) override;
  void OnTriggerStay(const platform::Contact& other) override;
  void OnTriggerExit(const platform::Contact& other) override;

  void InvokeCustomEvent();
  void DelayWorking();
  void TriggerDelay();
  void StayDelay();
  void ExitDelay();

 private:
  bool Passes(const platform::Contact& other) const;
};
