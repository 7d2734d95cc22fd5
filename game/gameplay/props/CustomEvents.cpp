/*
 * Passes engine callbacks on to callback lists. CustomEvents fires its lists straight from the
 * lifecycle calls. CustomEventManager does the same for enable, start and disable, but sends
 * trigger contacts through Passes and then through Invoke, so each list fires from a small method
 * of its own once its delay is over.
 */
#include "game/gameplay/props/CustomEvents.h"

void CustomEvents::Register(platform::TypeBuilder<CustomEvents>& t) {
  t.Field("OnCustomEnable", &CustomEvents::OnCustomEnable)
      .Field("OnCustomDisable", &CustomEvents::OnCustomDisable)
      .Field("OnCustomStart", &CustomEvents::OnCustomStart)
      .Field("OnCustomDestroy", &CustomEvents::OnCustomDestroy);
}
PLATFORM_REGISTER_COMPONENT(CustomEvents);

void CustomEvents::OnEnable() { OnCustomEnable.Fire(); }
void CustomEvents::Start() { OnCustomStart.Fire(); }
void CustomEvents::OnDisable() { OnCustomDisable.Fire(); }
void CustomEvents::OnDestroy() { OnCustomDestroy.Fire(); }

void CustomEventManager::Register(platform::TypeBuilder<CustomEventManager>& t) {
  using M = CustomEventManager;
  t.Group("Lifecycle")
      .Field("onEnableEvent", &M::onEnableEvent)
      .Field("onDisableEvent", &M::onDisableEvent)
      .Field("onStartEvent", &M::onStartEvent)
      .Group("Trigger")
      .Field("onTriggerEnterEvent", &M::onTriggerEnterEvent)
      .Field("onTriggerStayEvent", &M::onTriggerStayEvent)
      .Field("onTriggerExitEvent", &M::onTriggerExitEvent)
      .Field("onlyAffectPlayer", &M::onlyAffectPlayer)
      .Field("playerTag", &M::playerTag)
      .Field("EnterForTime", &M::EnterForTime)
      .Field("StayForTime", &M::StayForTime)
      .Field("ExitForTime", &M::ExitForTime)
      .Group("Delayed")
      .Field("DoAfterDelay", &M::DoAfterDelay)
      .Field("delayworkTime", &M::delayworkTime)
      .Field("onCustomTriggerEvent", &M::onCustomTriggerEvent);
  t.Op<&M::InvokeCustomEvent>("InvokeCustomEvent")
      .Op<&M::DelayWorking>("DelayWorking")
      .Op<&M::TriggerDelay>("TriggerDelay")
      .Op<&M::StayDelay>("StayDelay")
      .Op<&M::ExitDelay>("ExitDelay");
}
PLATFORM_REGISTER_COMPONENT(CustomEventManager);

// Nothing scheduled here is ever cancelled: a firing due after a disable or a leave still comes.
void CustomEventManager::OnEnable() {
  onEnableEvent.Fire();
  // Each enable schedules its own call, so two enables within delayworkTime fire DoAfterDelay
  // twice.
  Invoke<&CustomEventManager::DelayWorking>(delayworkTime);
}

void CustomEventManager::Start() { onStartEvent.Fire(); }
void CustomEventManager::OnDisable() { onDisableEvent.Fire(); }

bool CustomEventManager::Passes(const platform::Contact& other) const {
  // With onlyAffectPlayer off, everything passes, even a contact without an object. With it on,
  // such a contact is refused before its tag is read.
  return !onlyAffectPlayer || (other.gameObject && other.gameObject->CompareTag(playerTag));
}

void CustomEventManager::OnTriggerEnter(const platform::Contact& other) {
  if (!Passes(other)) return;
  platform::Log::Warning("ON Trigger Enter ");
  // The filter is applied now, not when the list fires, and the contact is not carried along:
  // TriggerDelay cannot tell who entered.
  Invoke<&CustomEventManager::TriggerDelay>(EnterForTime);
}

// Every physics step of a stay schedules a firing of its own.
void CustomEventManager::OnTriggerStay(const platform::Contact& other) {
  // A stay of 50 steps with StayForTime 0.5 gives 50 firings, each half a second after its own
  // step.
  if (Passes(other)) Invoke<&CustomEventManager::StayDelay>(StayForTime);
}

void CustomEventManager::OnTriggerExit(const platform::Contact& other) {
  // Runs independently of the enter delay: with EnterForTime 2 and ExitForTime 0.5, a visitor who
  // leaves after 1 s fires the exit list at 1.5 s, before the enter list at 2 s.
  if (Passes(other)) Invoke<&CustomEventManager::ExitDelay>(ExitForTime);
}

// Fires at once, with neither the player filter nor a delay.
void CustomEventManager::InvokeCustomEvent() { onCustomTriggerEvent.Fire(); }
void CustomEventManager::DelayWorking() { DoAfterDelay.Fire(); }
void CustomEventManager::TriggerDelay() { onTriggerEnterEvent.Fire(); }
void CustomEventManager::StayDelay() { onTriggerStayEvent.Fire(); }
void CustomEventManager::ExitDelay() { onTriggerExitEvent.Fire(); }
