#pragma once

#include "platform/core/TypeRegistry.h"
#include "platform/core/Value.h"

#include <string>
#include <vector>

namespace platform {

// One call of a callback list: an operation of a component (or "SetActive" of an object), with the
// argument set in the scene, or the one the event supplies.
struct Callback {
  Ref<Component> component;
  Ref<GameObject> object;  // when the target is an object rather than a component
  std::string operation;
  Value argument;
  bool argumentFromEvent = false;
};

// Ordered calls that buttons, animation events and the touch controls fire. An unset list fires
// nothing; a call whose target is gone is skipped.
class CallbackList {
 public:
  void Add(Callback call) { calls_.push_back(std::move(call)); }
  void Add(Component* target, std::string operation, Value argument = {});
  void AddFromEvent(Component* target, std::string operation);
  void Clear() { calls_.clear(); }
  bool Empty() const { return calls_.empty(); }
  const std::vector<Callback>& Calls() const { return calls_; }
  void Fire(const Value& eventArgument = {}) const;

 private:
  std::vector<Callback> calls_;
};

// Data sets a list as [[target, "Operation", argument?, "event"?], ...]; a target is an object or a
// component value.
template <>
struct FieldTraits<CallbackList> {
  static FieldType Type() {
    FieldType t = FieldType::Of(Value::Kind::List);
    t.isCallbackList = true;
    return t;
  }
  static Value Get(const CallbackList& list);
  static std::string Set(CallbackList& list, const Value& v);
};

}  // namespace platform
