// The steps and checks that need only the core, the scenes and the device layer.
#include "host/scenario/Scenario.h"
#include "host/scenario/SetupKeys.h"

#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/scene/Json.h"
#include "platform/scene/SceneManager.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <optional>

namespace host {

using nlohmann::json;
using platform::JsonKey;
using platform::Value;

namespace {

// ---- Values written in a scenario ----

// Plain values are read when the file is; targets and assets are looked up when the step runs.
struct WrittenValue {
  // Stays None when one of the other members is filled, and also when a reference was written as
  // null, which then means "refers to nothing".
  Value plain;
  // At most one of target, asset and list is filled. Realise, Matches and Describe test them in
  // that order before falling back to `plain`.
  std::optional<Target> target;
  std::optional<std::string> asset;
  // The optional tells an empty list, which is a value of its own, from a value that is not a
  // list.
  std::optional<std::vector<WrittenValue>> list;
};

WrittenValue CompileValue(const json& v, const platform::FieldType& type, const std::string& path, ScenarioParser& p) {
  WrittenValue s;
  // Called with 2, 3 or 4, which is what the array of four floats allows for. The size is checked
  // before any element is read, and a bad element is reported under its own index.
  auto numbers = [&](size_t n) {
    if (!v.is_array() || v.size() != n) p.Fail(path, "expected an array of " + std::to_string(n) + " numbers");
    float f[4];
    for (size_t i = 0; i < n; ++i) f[i] = static_cast<float>(p.Number(v[i], platform::JsonIndex(path, i)));
    if (n == 2) return Value(platform::Vec2(f[0], f[1]));
    if (n == 3) return Value(platform::Vec3(f[0], f[1], f[2]));
    return Value(platform::Vec4(f[0], f[1], f[2], f[3]));
  };
  if (type.isCallbackList) p.Fail(path, "callback lists are not written from scenarios");
  switch (type.kind) {
    case Value::Kind::Int:
      // A whole number written with a decimal point is accepted: 3.0 is stored as 3. 3.5 and 3e9
      // fail this test and go to p.Integer instead. The bound is tested before the cast.
      if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>() && std::abs(v.get<double>()) <= INT_MAX)
        s.plain = Value(static_cast<long long>(v.get<double>()));
      else
        s.plain = Value(static_cast<long long>(p.Integer(v, path)));
      break;
    case Value::Kind::Float: s.plain = Value(p.Number(v, path)); break;
    case Value::Kind::Bool: s.plain = Value(p.Bool(v, path)); break;
    case Value::Kind::Text: s.plain = Value(p.Text(v, path)); break;
    case Value::Kind::Vec2: s.plain = numbers(2); break;
    case Value::Kind::Vec3: s.plain = numbers(3); break;
    case Value::Kind::Vec4: s.plain = numbers(4); break;
    case Value::Kind::Object:
    case Value::Kind::Component:
      // The target is parsed now, so a malformed one is found while the file is read, but the
      // object itself may not exist until later.
      if (!v.is_null()) s.target = p.ParseTarget(v, path);
      break;
    case Value::Kind::Asset:
      if (!v.is_null()) s.asset = p.Text(v, path);
      break;
    case Value::Kind::List: {
      if (!v.is_array()) p.Fail(path, "expected an array");
      if (!type.element) p.Fail(path, "this list cannot be written");
      // Filled before the loop so that [] becomes an empty list and not a missing one.
      s.list.emplace();
      // Recursion handles lists within lists, and the indexed path points an error at the exact
      // element.
      for (size_t i = 0; i < v.size(); ++i) s.list->push_back(CompileValue(v[i], *type.element, platform::JsonIndex(path, i), p));
      break;
    }
    case Value::Kind::None: p.Fail(path, "this field cannot be written");
  }
  return s;
}

// Turns a written value into a real one at the moment a step needs it, so objects created since
// the file was read can be found. `type` must be the type the value was compiled with. On failure
// the result is empty and `error` says why.
std::optional<Value> Realise(const WrittenValue& s, const platform::FieldType& type, ScenarioRun& run, std::string& error) {
  if (s.target) {
    Resolved r = run.Resolve(*s.target);
    if (!r.found || !r.object) {
      error = s.target->text + ": " + (r.why.empty() ? "nothing there" : r.why);
      return std::nullopt;
    }
    if (type.kind == Value::Kind::Object) return Value(platform::Ref<platform::GameObject>(r.object));
    platform::Component* c = r.component;
    // The target's own component is kept only if `pick` chooses that same one from its object.
    // Otherwise, as when the target names just an object, `pick` searches the object for a
    // component that fits the field. A field type without `pick` takes the component as it was
    // resolved.
    if (type.pick && (!c || type.pick(c->gameObject()) != c)) c = type.pick(*r.object);
    if (!c) {
      error = s.target->text + " has no " + type.refType;
      return std::nullopt;
    }
    return Value(platform::Ref<platform::Component>(c));
  }
  if (s.asset) {
    // The field's type supplies the kind of asset to look for, so the scenario has to give only
    // the name.
    auto a = run.world().assets().Find(type.refType, *s.asset);
    if (!a) {
      error = "no " + type.refType + " named '" + *s.asset + "'";
      return std::nullopt;
    }
    return Value(a);
  }
  if (s.list) {
    Value::List out;
    for (auto& e : *s.list) {
      auto v = Realise(e, *type.element, run, error);
      // One element that cannot be found fails the whole list, and `error` keeps that element's
      // reason.
      if (!v) return std::nullopt;
      out.push_back(*v);
    }
    return Value(std::move(out));
  }
  // A null reference becomes an empty reference of the field's own kind, so a setter gets an
  // object or component value instead of None. A null asset stays None.
  if (s.plain.IsNone() && type.kind == Value::Kind::Object) return Value(platform::Ref<platform::GameObject>());
  if (s.plain.IsNone() && type.kind == Value::Kind::Component) return Value(platform::Ref<platform::Component>());
  return s.plain;
}

// Covers a missing value and a reference that points at nothing. Zero, false and empty text are
// real values and do not count as empty.
bool IsEmptyRef(const Value& v) {
  return v.IsNone() || (v.kind() == Value::Kind::Object && !v.AsObject()) ||
         (v.kind() == Value::Kind::Component && !v.AsComponent()) || (v.kind() == Value::Kind::Asset && !v.AsAsset());
}

// Compares without building a value first, unlike Realise. The tolerance reaches plain values,
// including those inside lists; references are compared by identity and assets by name.
bool Matches(const Value& actual, const WrittenValue& s, const platform::FieldType& type, ScenarioRun& run, double tol) {
  if (s.target) {
    Resolved r = run.Resolve(*s.target);
    // A target that cannot be found matches nothing, not even an empty reference. To test for an
    // empty one, a scenario writes null.
    if (!r.found || !r.object) return false;
    if (actual.kind() == Value::Kind::Object) return actual.AsObject().get() == r.object;
    if (actual.kind() == Value::Kind::Component) {
      platform::Component* c = actual.AsComponent().get();
      if (!c) return false;
      // A component target compares components; an object path compares the objects.
      if (r.component && s.target->kind != Target::Kind::Path) return c == r.component;
      return &c->gameObject() == r.object;
    }
    return false;
  }
  if (s.asset) return actual.kind() == Value::Kind::Asset && actual.AsAsset() && actual.AsAsset()->Name() == *s.asset;
  if (s.list) {
    // Lists must agree in length and, element by element, in order. The size test also keeps the
    // loop inside both lists.
    if (actual.kind() != Value::Kind::List || actual.AsList().size() != s.list->size()) return false;
    for (size_t i = 0; i < s.list->size(); ++i)
      if (!Matches(actual.AsList()[i], (*s.list)[i], *type.element, run, tol)) return false;
    return true;
  }
  if (s.plain.IsNone()) return IsEmptyRef(actual);
  return actual.Equals(s.plain, tol);
}

// Shows the value as the scenario wrote it, without looking anything up, so a message can be made
// even when the target is gone. A list of two null references reads "[none, none]".
std::string Describe(const WrittenValue& s) {
  if (s.target) return s.target->text;
  if (s.asset) return "asset " + *s.asset;
  if (s.list) {
    std::string out = "[";
    for (size_t i = 0; i < s.list->size(); ++i) out += (i ? ", " : "") + Describe((*s.list)[i]);
    return out + "]";
  }
  return s.plain.IsNone() ? "none" : s.plain.ToString();
}

// An index of 0 or more names one element of a list field, so the element's type applies; a
// negative index means the whole field. The target must be a field target, since `field` is
// followed unchecked.
const platform::FieldType& TargetFieldType(const Target& t) {
  return t.index >= 0 ? *t.field->type.element : t.field->type;
}

// Both lookups can give null when the world has no such part, so the result is tested before use.
platform::Preferences* PrefsOf(ScenarioRun& run) { return run.world().Get<platform::Preferences>(); }
platform::Device* DeviceOf(ScenarioRun& run) { return run.world().Get<platform::Device>(); }

// The last member is set to true in this file only by "expect" and "until", the steps that run a
// check. A step that could not do its work leaves it false.
StepResult Failed(std::string message) { return StepResult{false, std::move(message), false}; }

StepResult NoObject(const Target& target, const Resolved& r) {
  return Failed(target.text + ": " + (r.why.empty() ? "no object" : r.why));
}

// ---- Steps ----

Step CompileWait(const json& s, const std::string& path, ScenarioParser& p) {
  // The step compilers share this shape: the code before the return reads and checks the JSON
  // while the file is parsed, and the lambda runs later. The lambda captures by value because it
  // may outlive `s`, `path` and `p`. Indexing a const json needs the key to exist, so optional
  // keys are tested with contains first.
  p.AllowKeys(s, path, {"wait"});
  double seconds = p.Seconds(s["wait"], JsonKey(path, "wait"));
  return [seconds](ScenarioRun& run) {
    run.RunSeconds(seconds);
    return StepResult{};
  };
}

Step CompileFrames(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"frames"});
  int frames = p.Integer(s["frames"], JsonKey(path, "frames"));
  // A day at 60 frames a second.
  constexpr int kMaxFrames = static_cast<int>(kMaxStepSeconds * 60);
  // 0 is allowed and runs nothing. The upper limit, 86400 seconds times 60, is 5184000 and fits an
  // int easily.
  if (frames < 0 || frames > kMaxFrames)
    p.Fail(JsonKey(path, "frames"), fmt::format("expected 0 to {} frames (a day at 60 a second)", kMaxFrames));
  return [frames](ScenarioRun& run) {
    run.RunFrames(frames);
    return StepResult{};
  };
}

// The check is made once, against the world as the previous step left it; no frame runs. "until"
// is the step that waits.
Step CompileExpect(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"expect"});
  Check check = p.CompileCheck(s["expect"], JsonKey(path, "expect"));
  return [check](ScenarioRun& run) {
    CheckResult r = check(run);
    if (r.holds) return StepResult{true, "", true};
    return StepResult{false, "expected " + r.expected + ", found " + r.found, true};
  };
}

Step CompileUntil(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"until", "timeout"});
  Check check = p.CompileCheck(s["until"], JsonKey(path, "until"));
  double timeout = s.contains("timeout") ? p.Seconds(s["timeout"], JsonKey(path, "timeout")) : 10.0;
  return [check, timeout](ScenarioRun& run) {
    // The timeout counts from when the step starts, not from the start of the run.
    const double start = run.world().time().unscaledTime;
    for (;;) {
      // Checked before the first frame, so a condition that already holds costs no game time. The
      // timeout is tested after the check, so the state after the last frame is still judged, and
      // a timeout of 0 means a single look.
      CheckResult r = check(run);
      if (r.holds) return StepResult{true, "", true};
      // Adding up 600 frames of 1/60 s can end slightly below 10. The slack of 1e-6 stops there
      // instead of running one frame more.
      if (run.world().time().unscaledTime - start >= timeout - 1e-6)
        return StepResult{false, fmt::format("did not hold within {} s: expected {}, found {}", timeout, r.expected, r.found), true};
      run.RunFrames(1);
    }
  };
}

// Type, operation and argument are settled while the file is read; only finding the component
// waits for the run. The text splits at its first dot, so "Door.Open" looks for the operation Open
// of the type Door.
Step CompileCall(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"call", "args"});
  std::string at = JsonKey(path, "call");
  std::string text = p.Text(s["call"], at);
  size_t dot = text.find('.');
  if (dot == std::string::npos) p.Fail(at, "expected \"Type.Operation\"");
  const platform::TypeInfo* type = platform::TypeRegistry::Global().Find(text.substr(0, dot));
  if (!type) p.Fail(at, "unknown component type '" + text.substr(0, dot) + "'");
  const platform::OperationInfo* op = type->FindOperation(text.substr(dot + 1));
  if (!op) p.Fail(at, type->name + " has no operation '" + text.substr(dot + 1) + "'");
  json args = s.contains("args") ? s["args"] : json::array();
  std::string argsAt = JsonKey(path, "args");
  if (!args.is_array()) p.Fail(argsAt, "expected an array of arguments");
  // An operation takes no argument or exactly one. A missing "args" was turned into an empty array
  // above, so both ways of writing "none" pass the same test.
  size_t want = op->arg == platform::ArgKind::None ? 0 : 1;
  if (args.size() != want)
    p.Fail(argsAt, fmt::format("{} takes {} argument{}", text, want, want == 1 ? "" : "s"));
  WrittenValue arg;
  // Keeps its default kind for an operation without an argument. The lambda reads that to decide
  // whether there is anything to realise.
  platform::FieldType argType;
  if (want) {
    std::string argAt = platform::JsonIndex(argsAt, 0);
    // Gives the argument a field type, so that CompileValue and Realise treat it just as they
    // treat a field's value. An Object argument is thereby written as a target.
    switch (op->arg) {
      case platform::ArgKind::Int: argType.kind = Value::Kind::Int; break;
      case platform::ArgKind::Float: argType.kind = Value::Kind::Float; break;
      case platform::ArgKind::Bool: argType.kind = Value::Kind::Bool; break;
      case platform::ArgKind::Text: argType.kind = Value::Kind::Text; break;
      case platform::ArgKind::Object: argType.kind = Value::Kind::Object; break;
      case platform::ArgKind::None: break;
    }
    arg = CompileValue(args[0], argType, argAt, p);
  }
  // Built by hand rather than parsed: it asks for a component of this type, whichever one Resolve
  // finds when the step runs.
  Target target;
  target.kind = Target::Kind::Type;
  target.type = type;
  target.text = type->name;
  return [target, op, arg, argType, text](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    if (!r.component) return Failed(text + ": " + r.why);
    Value v;
    if (argType.kind != Value::Kind::None) {
      std::string error;
      auto real = Realise(arg, argType, run, error);
      if (!real) return Failed(text + ": " + error);
      v = *real;
    }
    // `v` is still None for an operation that takes no argument.
    op->invoke(*r.component, v);
    return StepResult{};
  };
}

Step CompileSet(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"set", "value"});
  Target target = p.ParseTarget(s["set"], JsonKey(path, "set"));
  // Only a whole field can be set. One element of a list is refused here; the list has to be
  // written in full.
  if (target.kind != Target::Kind::Field || target.index >= 0) p.Fail(JsonKey(path, "set"), "expected \"Type.field\"");
  if (!s.contains("value")) p.Fail(path, "a set needs a \"value\"");
  WrittenValue value = CompileValue(p.Need(s, path, "value"), target.field->type, JsonKey(path, "value"), p);
  return [target, value](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    // `owner` is what the field belongs to and what the setter is applied to, so without it there
    // is nothing to write into.
    if (!r.owner) return Failed(target.text + ": " + r.why);
    std::string error;
    auto v = Realise(value, target.field->type, run, error);
    if (!v) return Failed(target.text + ": " + error);
    // The setter reports a refused value as text, and an empty text means it was stored.
    error = target.field->set(*r.owner, *v);
    if (!error.empty()) return Failed(target.text + ": " + error);
    return StepResult{};
  };
}

Step CompileActive(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"active", "value"});
  Target target = p.ParseTarget(s["active"], JsonKey(path, "active"));
  if (!s.contains("value")) p.Fail(path, "an active step needs a \"value\"");
  bool value = p.Bool(p.Need(s, path, "value"), JsonKey(path, "value"));
  return [target, value](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    if (!r.object) return NoObject(target, r);
    r.object->SetActive(value);
    return StepResult{};
  };
}

Step CompilePlace(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"place", "position", "rotation", "near", "offset"});
  Target target = p.ParseTarget(s["place"], JsonKey(path, "place"));
  std::optional<platform::Vec3> position, rotation;
  std::optional<Target> near;
  platform::Vec3 offset{0};
  if (s.contains("position")) position = p.Vector3(s["position"], JsonKey(path, "position"));
  if (s.contains("rotation")) rotation = p.Vector3(s["rotation"], JsonKey(path, "rotation"));
  if (s.contains("near")) near = p.ParseTarget(s["near"], JsonKey(path, "near"));
  if (s.contains("offset")) offset = p.Vector3(s["offset"], JsonKey(path, "offset"));
  // These three rules leave position alone, near with or without an offset, and either of them
  // with a rotation. A rotation by itself is also valid and turns the object where it stands.
  if (position && near) p.Fail(path, "a place takes \"position\" or \"near\", not both");
  if (s.contains("offset") && !near) p.Fail(JsonKey(path, "offset"), "an offset goes with \"near\"");
  if (!position && !near && !rotation) p.Fail(path, "a place needs \"position\", \"near\" or \"rotation\"");
  return [=](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    if (!r.object) return NoObject(target, r);
    if (near) {
      // The other object is looked up when the step runs, so its position at that moment counts.
      // If it is missing, the step fails before anything has been moved.
      Resolved n = run.Resolve(*near);
      if (!n.object) return NoObject(*near, n);
      // The offset is added along the axes of the position and is not turned with the other
      // object: near (1, 0, 2) with an offset of (0, 0, -3) gives (1, 0, -1).
      r.object->transform().SetPosition(n.object->transform().position() + offset);
    } else if (position) {
      r.object->transform().SetPosition(*position);
    }
    if (rotation) r.object->transform().SetEulerAngles(*rotation);
    return StepResult{};
  };
}

Step CompileFocus(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"focus"});
  bool focused = p.Bool(s["focus"], JsonKey(path, "focus"));
  return [focused](ScenarioRun& run) {
    run.world().SendApplicationFocus(focused);
    return StepResult{};
  };
}

// A mark moves the starting point for the checks of the log, vibrations and links, which look only
// at what came after it. The device counts follow through the callback set by
// ListenForDeviceMarks.
Step CompileMark(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"mark"});
  std::string name = p.Text(s["mark"], JsonKey(path, "mark"));
  return [name](ScenarioRun& run) {
    run.Mark(name);
    return StepResult{};
  };
}

Step CompilePrefsStep(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"prefs"});
  // The shape is checked while the file is read because ApplyPrefsSetup later converts the values
  // without reporting errors. The JSON is copied for the lambda, which may run after the parsed
  // file is gone.
  CheckPrefsShape(s["prefs"], JsonKey(path, "prefs"), p);
  json prefs = s["prefs"];
  return [prefs](ScenarioRun& run) {
    ApplyPrefsSetup(run, prefs);
    return StepResult{};
  };
}

Step CompileDeviceStep(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"device"});
  // As with the preferences, a bad value has to be refused here: ApplyDeviceSetup has no way to
  // report one.
  CheckDeviceShape(s["device"], JsonKey(path, "device"), p);
  json device = s["device"];
  return [device](ScenarioRun& run) {
    ApplyDeviceSetup(run, device);
    return StepResult{};
  };
}

Step CompileClockStep(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"clock"});
  SetupAction set = CompileClockSetup(s["clock"], JsonKey(path, "clock"), p);
  return [set](ScenarioRun& run) {
    // The set-up action quietly does nothing when the clock cannot be moved. A step must not pass
    // in that case, so it asks first.
    if (!run.clock()) return Failed("the wall clock of this run cannot be moved");
    set(run);
    return StepResult{};
  };
}

Step CompileTimeScaleStep(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"timeScale"});
  std::string at = JsonKey(path, "timeScale");
  double scale = p.Number(s["timeScale"], at);
  // Written as a negated range so that NaN, for which both comparisons are false, is refused as
  // well.
  if (!(scale >= 0 && scale <= 100)) p.Fail(at, "expected a time scale from 0 to 100");
  return [scale](ScenarioRun& run) {
    run.world().SetTimeScale(static_cast<float>(scale));
    return StepResult{};
  };
}

// A line of the story for whoever reads the run's log: what the player does or sees next.
Step CompileSay(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"say"});
  std::string text = p.Text(s["say"], JsonKey(path, "say"));
  return [text](ScenarioRun&) {
    platform::Log::Info("* " + text);
    return StepResult{};
  };
}

Step CompileScreenshot(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"screenshot"});
  std::string file = p.Text(s["screenshot"], JsonKey(path, "screenshot"));
  if (file.empty()) p.Fail(JsonKey(path, "screenshot"), "expected the PNG file to write");
  return [file](ScenarioRun& run) {
    // The run returns an empty text when the picture was written and the reason otherwise; a
    // missing picture fails the step.
    std::string problem = run.Screenshot(file);
    if (!problem.empty()) return Failed("the screenshot " + file + " was not taken: " + problem);
    return StepResult{};
  };
}

// ---- Checks ----

Check CompileActiveCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"active", "is", "self"});
  Target target = p.ParseTarget(c["active"], JsonKey(path, "active"));
  bool is = c.contains("is") ? p.Bool(c["is"], JsonKey(path, "is")) : true;
  bool self = c.contains("self") ? p.Bool(c["self"], JsonKey(path, "self")) : false;
  return [=](ScenarioRun& run) {
    std::string expected = target.text + (is ? " active" : " inactive") + (self ? " (self)" : "");
    Resolved r = run.Resolve(target);
    // A missing object fails the check for either value of "is": something that does not exist is
    // not "inactive". The "exists" check is the one for things that are gone.
    if (!r.object) return Holds(false, expected, r.why.empty() ? "no object" : r.why);
    // With "self" the object's own switch is read. Without it the parents count too, so an object
    // that is switched on under an inactive parent is reported as inactive.
    bool active = self ? r.object->activeSelf() : r.object->activeInHierarchy();
    return Holds(active == is, expected, active ? "active" : "inactive");
  };
}

Check CompileExistsCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"exists", "is"});
  Target target = p.ParseTarget(c["exists"], JsonKey(path, "exists"));
  bool is = c.contains("is") ? p.Bool(c["is"], JsonKey(path, "is")) : true;
  return [=](ScenarioRun& run) {
    Resolved r = run.Resolve(target);
    // A field target is alive only if the field also refers to something. A target that cannot be
    // resolved counts as gone, so "is": false holds for it.
    bool alive = r.found && (target.kind != Target::Kind::Field || !IsEmptyRef(r.value));
    // An object already due for destruction counts as gone, although it can still be resolved.
    if (alive && r.object && r.object->IsDestroyPending()) alive = false;
    return Holds(alive == is, target.text + (is ? " alive" : " gone"), alive ? "alive" : "gone");
  };
}

Check CompileValueCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"value", "is", "tol"});
  Target target = p.ParseTarget(c["value"], JsonKey(path, "value"));
  if (target.kind != Target::Kind::Field) p.Fail(JsonKey(path, "value"), "expected \"Type.field\"");
  if (!c.contains("is")) p.Fail(path, "a value check needs \"is\"");
  // Compiled with the type of the element when the target names one, so a single entry of a list
  // is compared as a plain value and not as a list.
  WrittenValue is = CompileValue(p.Need(c, path, "is"), TargetFieldType(target), JsonKey(path, "is"), p);
  double tol = c.contains("tol") ? p.Number(c["tol"], JsonKey(path, "tol")) : 1e-4;
  return [=](ScenarioRun& run) {
    std::string expected = target.text + " = " + Describe(is);
    Resolved r = run.Resolve(target);
    // A field that cannot be found fails the check even if "is" is null: not found differs from
    // found and empty.
    if (!r.found) return Holds(false, expected, r.why);
    return Holds(Matches(r.value, is, TargetFieldType(target), run, tol), expected, r.value.ToString());
  };
}

Check CompilePrefCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"pref", "is"});
  std::string key = p.Text(c["pref"], JsonKey(path, "pref"));
  if (!c.contains("is")) p.Fail(path, "a pref check needs \"is\"");
  int is = p.Integer(p.Need(c, path, "is"), JsonKey(path, "is"));
  return [=](ScenarioRun& run) {
    auto* prefs = PrefsOf(run);
    // Without a store the check fails outright; comparing with a made-up 0 could let it pass.
    if (!prefs) return Holds(false, key + " = " + std::to_string(is), "no preference store");
    int v = prefs->GetInt(key);
    return Holds(v == is, key + " = " + std::to_string(is), std::to_string(v));
  };
}

enum class Match { Exact, Prefix, Contains };

// Decides whether one log line counts for the log, noLog and logOrder checks. Without a level,
// lines of any level are considered.
struct LogFilter {
  Match match = Match::Exact;
  std::optional<platform::LogLevel> level;
  bool Accepts(const platform::LogLine& line, const std::string& text) const {
    if (level && line.level != *level) return false;
    switch (match) {
      case Match::Exact: return line.text == text;
      // Searching backwards from position 0 can match only at the start, so this tests a prefix
      // without scanning the line. An empty text is a prefix of any line, and is contained in any
      // line, but equals only an empty one.
      case Match::Prefix: return line.text.rfind(text, 0) == 0;
      case Match::Contains: return line.text.find(text) != std::string::npos;
    }
    return false;
  }
};

// Reads its keys from the check's own object, where they stand beside "log" or "noLog". The
// calling check has already refused unknown keys. Without "match" the whole line must be equal.
LogFilter CompileFilter(const json& c, const std::string& path, ScenarioParser& p) {
  LogFilter f;
  if (c.contains("match")) {
    std::string m = p.Text(c["match"], JsonKey(path, "match"));
    if (m == "exact") f.match = Match::Exact;
    else if (m == "prefix") f.match = Match::Prefix;
    else if (m == "contains") f.match = Match::Contains;
    else p.Fail(JsonKey(path, "match"), "expected \"exact\", \"prefix\" or \"contains\"");
  }
  if (c.contains("level")) {
    std::string l = p.Text(c["level"], JsonKey(path, "level"));
    if (l == "info") f.level = platform::LogLevel::Info;
    else if (l == "warning") f.level = platform::LogLevel::Warning;
    else if (l == "error") f.level = platform::LogLevel::Error;
    else p.Fail(JsonKey(path, "level"), "expected \"info\", \"warning\" or \"error\"");
  }
  return f;
}

// Gives a failed log check some context without printing the whole log. With five lines a to e,
// `from` is 2 and the text ends in "c | d | e"; with three or fewer, they are all shown.
std::string LastLines(const std::vector<platform::LogLine>& lines) {
  if (lines.empty()) return "no log lines since the mark";
  std::string out = std::to_string(lines.size()) + " lines since the mark, the last: ";
  size_t from = lines.size() > 3 ? lines.size() - 3 : 0;
  for (size_t i = from; i < lines.size(); ++i) out += (i > from ? " | " : "") + lines[i].text;
  return out;
}

Check CompileLogCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"log", "match", "count", "level"});
  std::string text = p.Text(c["log"], JsonKey(path, "log"));
  LogFilter f = CompileFilter(c, path, p);
  std::optional<int> count;
  if (c.contains("count")) count = p.Integer(c["count"], JsonKey(path, "count"));
  return [=](ScenarioRun& run) {
    auto lines = run.LogSinceMark();
    int n = 0;
    for (auto& l : lines) n += f.Accepts(l, text) ? 1 : 0;
    std::string expected = count ? fmt::format("{} log line(s) \"{}\"", *count, text) : fmt::format("a log line \"{}\"", text);
    // Without a count one matching line is enough. With a count the number must be exact, so 3
    // lines fail a count of 2, and a count of 0 demands that there be none.
    bool holds = count ? n == *count : n > 0;
    // `count` asks here whether a count was written, not whether it is above zero. The number
    // found is thus shown for a count of 0 too, and is left out only when no count was asked for
    // and nothing matched.
    return Holds(holds, expected, count || n ? fmt::format("{} such line(s); {}", n, LastLines(lines)) : LastLines(lines));
  };
}

Check CompileNoLogCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"noLog", "match", "level"});
  std::string text = p.Text(c["noLog"], JsonKey(path, "noLog"));
  LogFilter f = CompileFilter(c, path, p);
  return [=](ScenarioRun& run) {
    // The first offending line ends the search and is quoted, so a failure shows what was actually
    // logged, which can be longer than the text searched for.
    for (auto& l : run.LogSinceMark())
      if (f.Accepts(l, text)) return Holds(false, "no log line \"" + text + "\"", "\"" + l.text + "\"");
    return Holds(true, "", "");
  };
}

Check CompileLogOrderCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"logOrder", "match", "level"});
  std::string at = JsonKey(path, "logOrder");
  if (!c["logOrder"].is_array() || c["logOrder"].empty()) p.Fail(at, "expected an array of log texts");
  std::vector<std::string> texts;
  for (size_t i = 0; i < c["logOrder"].size(); ++i) texts.push_back(p.Text(c["logOrder"][i], platform::JsonIndex(at, i)));
  LogFilter f = CompileFilter(c, path, p);
  return [=](ScenarioRun& run) {
    auto lines = run.LogSinceMark();
    // The index of the text still to be found. It moves on by at most one per log line, so other
    // lines may lie between the texts, and the same text listed twice needs two lines. For texts
    // A, B the lines B, A, x, B hold, while B, A fail with B missing.
    size_t next = 0;
    for (auto& l : lines)
      if (next < texts.size() && f.Accepts(l, texts[next])) ++next;
    std::string expected = "log lines in order: " + json(texts).dump();
    if (next == texts.size()) return Holds(true, expected, "");
    // `next` is below the size here, so it names the first text that was not reached; the ones
    // before it were found in order.
    return Holds(false, expected, "\"" + texts[next] + "\" missing after the ones before it; " + LastLines(lines));
  };
}

Check CompileSceneCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"scene"});
  std::string name = p.Text(c["scene"], JsonKey(path, "scene"));
  return [=](ScenarioRun& run) {
    const std::string& active = platform::SceneManager::Of(run.world()).activeSceneName();
    return Holds(active == name, "scene \"" + name + "\"", "\"" + active + "\"");
  };
}

Check CompileTimeScaleCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"timeScale", "tol"});
  double scale = p.Number(c["timeScale"], JsonKey(path, "timeScale"));
  double tol = c.contains("tol") ? p.Number(c["tol"], JsonKey(path, "tol")) : 1e-4;
  return [=](ScenarioRun& run) {
    double now = run.world().timeScale();
    // The step passes the scale on as a float, so 0.1 may come back as about 0.1000000015. The
    // tolerance, 1e-4 unless written, absorbs that.
    return Holds(std::abs(now - scale) <= tol, fmt::format("time scale {}", scale), fmt::format("{}", now));
  };
}

// What the device had recorded at the last mark.
struct DeviceMark {
  // Keeps the callback from being registered more than once in a run, however many checks ask for
  // it.
  bool listening = false;
  // The counts start at zero, so before the first mark the checks cover the run from its
  // beginning.
  int vibrations = 0;
  size_t opened = 0;
  size_t requested = 0;
};

// Called while the checks are compiled, not when they run. The callback must be in place before
// the first "mark" step, or that mark would not record the counts.
void ListenForDeviceMarks(ScenarioRun& run) {
  auto& mark = run.State<DeviceMark>();
  if (mark.listening) return;
  mark.listening = true;
  // The callback refers to the run, so it must not outlive it. It fetches the state afresh at each
  // mark, and without a device it leaves the old counts as they were.
  run.OnMark([&run] {
    auto& m = run.State<DeviceMark>();
    if (auto* d = DeviceOf(run)) {
      m.vibrations = d->vibrations();
      m.opened = d->openedUrls().size();
      m.requested = d->requestedUrls().size();
    }
  });
}

Check CompileVibrationsCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"vibrations"});
  int want = p.Integer(c["vibrations"], JsonKey(path, "vibrations"));
  ListenForDeviceMarks(p.run());
  return [want](ScenarioRun& run) {
    auto* d = DeviceOf(run);
    if (!d) return Holds(false, std::to_string(want) + " vibrations", "no device");
    // The device counts over the whole run, so the count at the mark is taken off: 5 in total with
    // 3 at the mark gives 2.
    int n = d->vibrations() - run.State<DeviceMark>().vibrations;
    return Holds(n == want, std::to_string(want) + " vibrations since the mark", std::to_string(n));
  };
}

Check CompileOpenedCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"opened", "count"});
  std::string url = p.Text(c["opened"], JsonKey(path, "opened"));
  std::optional<int> count;
  if (c.contains("count")) count = p.Integer(c["count"], JsonKey(path, "count"));
  ListenForDeviceMarks(p.run());
  return [=](ScenarioRun& run) {
    auto* d = DeviceOf(run);
    std::string expected = count ? fmt::format("{} opening(s) of {}", *count, url) : "an opening of " + url;
    if (!d) return Holds(false, expected, "no device");
    const auto& urls = d->openedUrls();
    int n = 0;
    std::string all;
    // The mark stored the length of the list, which is the index of the first URL opened
    // afterwards. This relies on the device adding new URLs at the end.
    for (size_t i = run.State<DeviceMark>().opened; i < urls.size(); ++i) {
      n += urls[i] == url ? 1 : 0;
      all += (all.empty() ? "" : ", ") + urls[i];
    }
    // `all` holds the other URLs opened since the mark as well as the matching ones, so a failure
    // over a slightly different address shows that address.
    return Holds(count ? n == *count : n > 0, expected, all.empty() ? "no URL opened since the mark" : fmt::format("{} ({})", n, all));
  };
}

Check CompilePositionCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"position", "near", "tol"});
  Target target = p.ParseTarget(c["position"], JsonKey(path, "position"));
  if (!c.contains("near")) p.Fail(path, "a position check needs \"near\": [x, y, z]");
  platform::Vec3 want = p.Vector3(c["near"], JsonKey(path, "near"));
  double tol = c.contains("tol") ? p.Number(c["tol"], JsonKey(path, "tol")) : 0.01;
  // A distance is never below zero, so a negative tolerance could never be met.
  if (tol < 0) p.Fail(JsonKey(path, "tol"), "a tolerance cannot be negative");
  return [=](ScenarioRun& run) {
    std::string expected = fmt::format("{} at ({}, {}, {}) within {}", target.text, want.x, want.y, want.z, tol);
    Resolved r = run.Resolve(target);
    if (!r.object) return Holds(false, expected, r.why.empty() ? "no object" : r.why);
    platform::Vec3 at = r.object->transform().position();
    // The straight-line distance is compared, not each axis by itself: an object off by (3, 4, 0)
    // is 5 away and needs a tolerance of at least 5.
    double distance = glm::length(at - want);
    return Holds(distance <= tol, expected, fmt::format("({}, {}, {}), {:.4g} away", at.x, at.y, at.z, distance));
  };
}

// Works like the "opened" check, but on the links the game asked to open. An empty link can be
// asked for and checked too.
Check CompileRequestedCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"requested", "count"});
  std::string url = p.Text(c["requested"], JsonKey(path, "requested"));
  std::optional<int> count;
  if (c.contains("count")) count = p.Integer(c["count"], JsonKey(path, "count"));
  ListenForDeviceMarks(p.run());
  return [=](ScenarioRun& run) {
    auto* d = DeviceOf(run);
    std::string shown = url.empty() ? "an empty link" : url;
    std::string expected = count ? fmt::format("{} request(s) to open {}", *count, shown) : "a request to open " + shown;
    if (!d) return Holds(false, expected, "no device");
    const auto& urls = d->requestedUrls();
    int n = 0;
    std::string all;
    for (size_t i = run.State<DeviceMark>().requested; i < urls.size(); ++i) {
      n += urls[i] == url ? 1 : 0;
      // Quoted, unlike in the "opened" check, so that an empty link shows up as "" in the list.
      all += (all.empty() ? "\"" : ", \"") + urls[i] + "\"";
    }
    return Holds(count ? n == *count : n > 0, expected, all.empty() ? "no link asked for since the mark" : fmt::format("{} ({})", n, all));
  };
}

Check CompileAnyOfCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"anyOf"});
  std::string at = JsonKey(path, "anyOf");
  // An empty list is refused because no alternative could ever hold.
  if (!c["anyOf"].is_array() || c["anyOf"].empty()) p.Fail(at, "expected a list of checks");
  std::vector<Check> checks;
  // The alternatives go through the parser's own CompileCheck, so "not" and further "anyOf" checks
  // can be nested here.
  for (size_t i = 0; i < c["anyOf"].size(); ++i) checks.push_back(p.CompileCheck(c["anyOf"][i], platform::JsonIndex(at, i)));
  return [checks](ScenarioRun& run) {
    std::string expected, found;
    for (auto& check : checks) {
      CheckResult r = check(run);
      // Stops at the first check that holds; the ones after it are not run. The collected texts
      // are needed only when none holds.
      if (r.holds) return Holds(true, "", "");
      expected += (expected.empty() ? "" : " or ") + r.expected;
      found += (found.empty() ? "" : "; ") + r.found;
    }
    return Holds(false, "one of: " + expected, found);
  };
}

Check CompileNotCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"not"});
  Check inner = p.CompileCheck(c["not"], JsonKey(path, "not"));
  return [inner](ScenarioRun& run) {
    CheckResult r = inner(run);
    // The inner check also fails when its target is missing or there is no device, and "not" holds
    // in those cases as well. Where that matters, a separate "exists" check can rule it out.
    return Holds(!r.holds, "not (" + r.expected + ")", r.holds ? "it held" : r.found);
  };
}

}  // namespace

// ---- Set-up shared with the steps ----

void CheckPrefsShape(const json& prefs, const std::string& path, ScenarioParser& p) {
  if (!prefs.is_object()) p.Fail(path, "expected {\"Key\": integer, ...}");
  // The numbers are read only so that p.Integer can refuse a bad one under its own key; they are
  // not kept.
  for (auto& [key, value] : prefs.items()) p.Integer(value, JsonKey(path, key));
}

// Expects JSON that CheckPrefsShape has accepted, since get<int> does not report errors by path.
// Only the listed keys are written and others keep their values. Without a store nothing happens.
void ApplyPrefsSetup(ScenarioRun& run, const json& prefs) {
  auto* store = PrefsOf(run);
  if (!store) return;
  for (auto& [key, value] : prefs.items()) store->SetInt(key, value.get<int>());
}

void CheckDeviceShape(const json& device, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(device, path, {"memoryMB", "reachability"});
  if (device.contains("memoryMB")) p.Integer(device["memoryMB"], JsonKey(path, "memoryMB"));
  if (device.contains("reachability")) {
    platform::Reachability r;
    std::string at = JsonKey(path, "reachability");
    // Parsed only to test the word. The result is dropped, and ApplyDeviceSetup parses the same
    // text again when it is applied.
    if (!platform::ParseReachability(p.Text(device["reachability"], at), r)) p.Fail(at, "expected \"none\", \"carrier\" or \"lan\"");
  }
}

// Expects JSON that CheckDeviceShape has accepted. A key that is not written leaves that part of
// the device unchanged, and without a device the call does nothing.
void ApplyDeviceSetup(ScenarioRun& run, const json& device) {
  auto* d = DeviceOf(run);
  if (!d) return;
  if (device.contains("memoryMB")) d->SetMemoryMB(device["memoryMB"].get<int>());
  if (device.contains("reachability")) {
    platform::Reachability r;
    if (platform::ParseReachability(device["reachability"].get<std::string>(), r)) d->SetReachability(r);
  }
}

SetupAction CompileClockSetup(const json& clock, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(clock, path, {"utc", "localOffsetMinutes", "advanceSeconds"});
  // Optionals, because 0 is a meaningful value for all three and must differ from "not written".
  std::optional<double> utc, advance;
  std::optional<int> offset;
  if (clock.contains("utc")) {
    double seconds = 0;
    std::string at = JsonKey(path, "utc");
    if (!platform::ParseUtc(p.Text(clock["utc"], at), seconds)) p.Fail(at, "expected a time like \"2026-01-01T00:00:00Z\"");
    utc = seconds;
  }
  if (clock.contains("localOffsetMinutes")) offset = p.Integer(clock["localOffsetMinutes"], JsonKey(path, "localOffsetMinutes"));
  if (clock.contains("advanceSeconds")) advance = p.Number(clock["advanceSeconds"], JsonKey(path, "advanceSeconds"));
  return [=](ScenarioRun& run) {
    platform::FakeClock* c = run.clock();
    // Does nothing on a run whose clock cannot be moved; the "clock" step tests for that
    // beforehand so that it can fail with a message.
    if (!c) return;
    // Set comes before Advance so that the two add up: "2026-01-01T00:00:00Z" with 60
    // advanceSeconds gives one minute past midnight. The other way round, the advance would be
    // overwritten.
    if (utc) c->Set(*utc);
    if (offset) c->SetOffsetMinutes(*offset);
    if (advance) c->Advance(*advance);
  };
}

// The names are the JSON keys that select a step or a check, and each compiler reads its main
// value under that same key. Renaming one here means changing the compiler too.
void RegisterCoreSteps(ScenarioRegistry& r) {
  r.AddStep("wait", CompileWait);
  r.AddStep("frames", CompileFrames);
  r.AddStep("until", CompileUntil);
  r.AddStep("expect", CompileExpect);
  r.AddStep("call", CompileCall);
  r.AddStep("set", CompileSet);
  r.AddStep("active", CompileActive);
  r.AddStep("place", CompilePlace);
  r.AddStep("prefs", CompilePrefsStep);
  r.AddStep("device", CompileDeviceStep);
  r.AddStep("focus", CompileFocus);
  r.AddStep("clock", CompileClockStep);
  r.AddStep("mark", CompileMark);
  r.AddStep("timeScale", CompileTimeScaleStep);
  r.AddStep("screenshot", CompileScreenshot);
  r.AddStep("say", CompileSay);

  // Checks are registered apart from steps, so "active" and "timeScale" can be both: as a step
  // they change the world, as a check they only look at it.
  r.AddCheck("active", CompileActiveCheck);
  r.AddCheck("exists", CompileExistsCheck);
  r.AddCheck("value", CompileValueCheck);
  r.AddCheck("pref", CompilePrefCheck);
  r.AddCheck("log", CompileLogCheck);
  r.AddCheck("noLog", CompileNoLogCheck);
  r.AddCheck("logOrder", CompileLogOrderCheck);
  r.AddCheck("scene", CompileSceneCheck);
  r.AddCheck("timeScale", CompileTimeScaleCheck);
  r.AddCheck("vibrations", CompileVibrationsCheck);
  r.AddCheck("opened", CompileOpenedCheck);
  r.AddCheck("not", CompileNotCheck);
  r.AddCheck("anyOf", CompileAnyOfCheck);
  r.AddCheck("position", CompilePositionCheck);
  r.AddCheck("requested", CompileRequestedCheck);
}

}  // namespace host
