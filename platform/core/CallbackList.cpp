/*
 * Stores calls by target and operation name, fires them in order, and converts the list to and
 * from scene data. Component operations are found through the type registry at the moment of
 * firing, while an object target knows only SetActive. Set checks names early where it can, and
 * Fire checks them again.
 */
#include "platform/core/CallbackList.h"

#include "platform/core/World.h"

namespace platform {

void CallbackList::Add(Component* target, std::string operation, Value argument) {
  calls_.push_back(Callback{Ref<Component>(target), {}, std::move(operation), std::move(argument), false});
}

void CallbackList::AddFromEvent(Component* target, std::string operation) {
  calls_.push_back(Callback{Ref<Component>(target), {}, std::move(operation), {}, true});
}

void CallbackList::Fire(const Value& eventArgument) const {
  // A call may change the list's owner; work on a copy.
  std::vector<Callback> calls = calls_;
  for (auto& call : calls) {
    const Value& arg = call.argumentFromEvent ? eventArgument : call.argument;
    // Each target is resolved at its own turn, so one destroyed by an earlier call in the same
    // firing is skipped.
    if (Component* c = call.component.get()) {
      const OperationInfo* op = c->typeInfo().FindOperation(call.operation);
      if (!op) {
        Log::Warningf("Callback: {} has no operation {}", c->typeInfo().name, call.operation);
        continue;
      }
      op->invoke(*c, arg);
    } else if (GameObject* o = call.object.get()) {
      // Only a Bool true activates; an argument of another kind deactivates the object.
      if (call.operation == "SetActive")
        o->SetActive(arg.kind() == Value::Kind::Bool && arg.AsBool());
      else
        Log::Warningf("Callback: objects have no operation {}", call.operation);
    }
  }
}

Value FieldTraits<CallbackList>::Get(const CallbackList& list) {
  Value::List out;
  for (auto& c : list.Calls()) {
    Value target = c.component ? Value(c.component) : Value(c.object);
    // The argument is written even when it is empty, so that "event" stays the fourth element,
    // where Set looks for it.
    Value::List call{target, Value(c.operation), c.argument};
    if (c.argumentFromEvent) call.push_back(Value("event"));
    out.push_back(Value(std::move(call)));
  }
  return Value(std::move(out));
}

std::string FieldTraits<CallbackList>::Set(CallbackList& list, const Value& v) {
  if (v.kind() != Value::Kind::List) return detail::Mismatch(Value::Kind::List, v);
  // Entries are gathered in a separate list, so an error in a later one leaves the caller's list
  // as it was.
  CallbackList built;
  for (size_t i = 0; i < v.AsList().size(); ++i) {
    const Value& call = v.AsList()[i];
    std::string at = detail::AtIndex(i);
    if (call.kind() != Value::Kind::List || call.AsList().size() < 2 ||
        call.AsList()[1].kind() != Value::Kind::Text)
      return at + "a call is [target, \"Operation\", argument?, \"event\"?]";
    const auto& parts = call.AsList();
    Callback c;
    c.operation = parts[1].AsText();
    if (parts.size() > 2) c.argument = parts[2];
    if (parts.size() > 3) c.argumentFromEvent = parts[3].kind() == Value::Kind::Text && parts[3].AsText() == "event";
    if (parts[0].kind() == Value::Kind::Component) {
      c.component = parts[0].AsComponent();
      // The operation can be checked only while the component is alive; otherwise the name is
      // accepted as given.
      if (Component* t = c.component.get()) {
        const OperationInfo* op = t->typeInfo().FindOperation(c.operation);
        if (!op) return at + t->typeInfo().name + " has no operation " + c.operation;
      }
    } else if (parts[0].kind() == Value::Kind::Object) {
      c.object = parts[0].AsObject();
      if (c.operation != "SetActive") return at + "objects have no operation " + c.operation;
    } else {
      return at + "the target must be an object or a component";
    }
    built.Add(std::move(c));
  }
  list = std::move(built);
  return {};
}

}  // namespace platform
