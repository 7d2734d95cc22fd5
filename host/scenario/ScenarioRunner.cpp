/*
 * Turns a parsed scenario document into compiled set-up actions and steps, runs them against a
 * newly built world and reports the outcome as an exit code. Control passes from the text or file
 * entry point to RunScenarioDocument, which looks each key up in the registry and lets the
 * handler's compiler read its JSON through ScenarioParser. The closures that come back run later
 * and share one ScenarioRun, which owns the world, the log lines and the mark. All compiling ends
 * before the world is built, so compilers may register listeners on the run but must not touch its
 * world.
 */
#include "host/scenario/Scenario.h"
#include "host/scenario/SetupKeys.h"
#include "host/LogStory.h"

#include "platform/device/Preferences.h"
#include "platform/scene/Json.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <ostream>

#include <fmt/format.h>

namespace host {

using nlohmann::json;
using platform::JsonIndex;
using platform::JsonKey;

namespace {

// Thrown by ScenarioParser::Fail; the runner turns it into exit code 2.
struct Malformed {
  // JSON path of the fault; empty when the fault is in the document itself, and then the message
  // leaves it out.
  std::string path;
  std::string reason;
};

// Keys that the format knows but that may have no handler. They only change the message: with no
// handler registered, {"ads": ...} gives "'ads' is not available in this build" rather than an
// unknown step. Once a handler is registered under the key, the registry lookup finds it and the
// entry here no longer matters.
constexpr std::string_view kLaterSteps[] = {"press", "aim", "input", "ads", "store", "randomPlay"};
constexpr std::string_view kLaterChecks[] = {"text", "fill", "event", "revenue", "played", "intent", "storeCalls"};
constexpr std::string_view kLaterSetups[] = {"remoteConfig", "ads", "store"};

// The array is taken by reference so that its length N is deduced and each list can be searched
// whole.
template <size_t N>
bool In(const std::string_view (&list)[N], std::string_view key) {
  return std::find(std::begin(list), std::end(list), key) != std::end(list);
}

// The one key of a step or check object that names a handler (registered, or known for later);
// `kind` and `example` only word the messages.
template <class Known>
std::string HandlerKeyOf(const json& object, const std::string& path, const ScenarioParser& p, const char* kind,
                         const char* example, const char* both, Known known) {
  // Fail does not return, so the code below can rely on having an object.
  if (!object.is_object()) p.Fail(path, std::string("a ") + kind + " is an object such as " + example);
  std::string key;
  // Keys that name no handler are passed over here, because they may be arguments of the step or
  // check; refusing stray ones is left to the handler's own AllowKeys call. With "wait"
  // registered, {"wait": 1, "ads": {}} fails with "found 'ads' and 'wait'", since the JSON object
  // yields its keys in sorted order.
  for (auto& [k, v] : object.items()) {
    if (!known(k)) continue;
    if (!key.empty()) p.Fail(path, std::string("a ") + kind + " " + both + "; found '" + key + "' and '" + k + "'");
    key = k;
  }
  // No key matched, so the message names the object's first key, which is the first in sorted
  // order and not necessarily the first one written.
  if (key.empty()) p.Fail(path, object.empty() ? std::string("an empty ") + kind
                                               : std::string("unknown ") + kind + " '" + object.begin().key() + "'");
  return key;
}

}  // namespace

// ---- Registry ----

ScenarioRegistry::ScenarioRegistry() { RegisterCoreSteps(*this); }

// A function-local static is built on first use, so a static initialiser in another source file
// can register handlers whatever order the files are initialised in. The constructor hands itself
// to RegisterCoreSteps, which must use that reference: calling Global() from there would re-enter
// the initialisation of this same static.
ScenarioRegistry& ScenarioRegistry::Global() {
  static ScenarioRegistry registry;
  return registry;
}

// Assignment replaces whatever was registered under the key before, so the last registration wins
// without a message. The same holds for checks and set-up keys.
void ScenarioRegistry::AddStep(std::string key, StepCompiler compiler) { steps_[std::move(key)] = std::move(compiler); }
void ScenarioRegistry::AddCheck(std::string key, CheckCompiler compiler) { checks_[std::move(key)] = std::move(compiler); }
void ScenarioRegistry::AddSetup(std::string key, SetupCompiler compiler) { setups_[std::move(key)] = std::move(compiler); }

// The pointer leads into a map node, so later registrations of other keys leave it valid. The
// maps' std::less<> lets a string_view be looked up without building a string.
const StepCompiler* ScenarioRegistry::FindStep(std::string_view key) const {
  auto it = steps_.find(key);
  return it == steps_.end() ? nullptr : &it->second;
}
const CheckCompiler* ScenarioRegistry::FindCheck(std::string_view key) const {
  auto it = checks_.find(key);
  return it == checks_.end() ? nullptr : &it->second;
}
const SetupCompiler* ScenarioRegistry::FindSetup(std::string_view key) const {
  auto it = setups_.find(key);
  return it == setups_.end() ? nullptr : &it->second;
}
bool ScenarioRegistry::IsKnownStep(std::string_view key) { return In(kLaterSteps, key); }
bool ScenarioRegistry::IsKnownCheck(std::string_view key) { return In(kLaterChecks, key); }
bool ScenarioRegistry::IsKnownSetup(std::string_view key) { return In(kLaterSetups, key); }

// ---- Parser ----

void ScenarioParser::Fail(const std::string& path, const std::string& reason) const { throw Malformed{path, reason}; }

std::string ScenarioParser::Unavailable(std::string_view key) const {
  return "'" + std::string(key) + "' is not available in this build";
}

void ScenarioParser::AllowKeys(const json& object, const std::string& path,
                               std::initializer_list<std::string_view> keys) const {
  // Iterating with items() would also accept an array or a single value, so the kind is tested
  // first. The failure below points at the stray key itself, not at the object around it.
  if (!object.is_object()) Fail(path, "expected an object");
  for (auto& [key, value] : object.items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(JsonKey(path, key), "unknown key '" + key + "'");
}

// The reference points into `object`, so a closure that outlives the document has to copy the
// value.
const json& ScenarioParser::Need(const json& object, const std::string& path, const std::string& key) const {
  if (!object.is_object()) Fail(path, "expected an object");
  auto it = object.find(key);
  if (it == object.end()) Fail(path, "missing key '" + key + "'");
  return *it;
}

double ScenarioParser::Number(const json& v, const std::string& path) const {
  if (!v.is_number()) Fail(path, "expected a number, got " + std::string(platform::JsonKindName(v)));
  return v.get<double>();
}

double ScenarioParser::Seconds(const json& v, const std::string& path) const {
  double seconds = Number(v, path);
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // as well.
  if (!(seconds >= 0 && seconds <= kMaxStepSeconds))
    Fail(path, fmt::format("expected seconds from 0 to {} (a day of game time), got {}", kMaxStepSeconds, v.dump()));
  return seconds;
}

int ScenarioParser::Integer(const json& v, const std::string& path) const {
  // A number written with a fraction or exponent, such as 2.0, is stored as floating point and is
  // refused here even when its value is whole.
  if (!v.is_number_integer()) Fail(path, "expected an integer, got " + std::string(platform::JsonKindName(v)));
  // get<int> would wrap a bigger one round silently.
  if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                             : v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX)
    Fail(path, "out of range: " + v.dump() + " does not fit an integer");
  // The value is now known to fit. Signed and unsigned storage were tested separately, since
  // reading a huge unsigned value as int64_t could turn it negative: 3000000000 is held as
  // unsigned and refused for exceeding 2147483647.
  return v.get<int>();
}

bool ScenarioParser::Bool(const json& v, const std::string& path) const {
  if (!v.is_boolean()) Fail(path, "expected true or false, got " + std::string(platform::JsonKindName(v)));
  return v.get<bool>();
}

std::string ScenarioParser::Text(const json& v, const std::string& path) const {
  if (!v.is_string()) Fail(path, "expected a text, got " + std::string(platform::JsonKindName(v)));
  return v.get<std::string>();
}

platform::Vec3 ScenarioParser::Vector3(const json& v, const std::string& path) const {
  // Integers count as numbers too, so [1, 2.5, 0] is accepted; each part is then narrowed to
  // float.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    Fail(path, "expected [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

namespace {

// The registered type a component reference holds. A field registered before its target type was
// knows that type only by its compiler name.
const platform::TypeInfo* HeldType(const std::string& refType) {
  // The registered name is tried first and the compiler's name only after that. A null result
  // becomes an error in ParseTarget only if the target goes on to read a field of the held
  // component.
  const auto& registry = platform::TypeRegistry::Global();
  if (const platform::TypeInfo* t = registry.Find(refType)) return t;
  for (const platform::TypeInfo* t : registry.All())
    if (refType == t->type.name()) return t;
  return nullptr;
}

}  // namespace

// Type and field names are settled here against the registry, while list lengths and held
// components can only be checked by Resolve. "Type.first.second[2]" splits at the first dot into
// the type and "first.second[2]"; the loop then adds the hop `first` with index -1 and the hop
// `second` with index 2.
Target ScenarioParser::ParseTarget(const json& v, const std::string& path) const {
  std::string text = Text(v, path);
  Target t;
  t.text = text;
  if (text.rfind("path:", 0) == 0) {
    t.kind = Target::Kind::Path;
    t.path = text.substr(5);
    if (t.path.empty()) Fail(path, "an empty object path");
    return t;
  }
  // With no dot, find gives npos and substr(0, npos) takes the whole text as the type name.
  size_t dot = text.find('.');
  std::string typeName = text.substr(0, dot);
  t.type = platform::TypeRegistry::Global().Find(typeName);
  if (!t.type) Fail(path, "unknown component type '" + typeName + "' (an object path starts with \"path:\")");
  if (dot == std::string::npos) {
    t.kind = Target::Kind::Type;
    return t;
  }
  t.kind = Target::Kind::Field;
  const platform::TypeInfo* owner = t.type;
  std::string_view rest = std::string_view(text).substr(dot + 1);
  std::string heldBy = t.type->name;  // what the hops so far name, for messages
  for (;;) {
    // For "a[1.5].b" the first dot lies inside the brackets, so the search restarts at ']' and the
    // piece becomes "a[1.5]". That piece is then refused as a badly written index instead of being
    // cut in two.
    size_t next = rest.find('.');
    // A dot inside brackets does not split.
    if (size_t open = rest.find('['); open != std::string_view::npos && open < next) next = rest.find('.', rest.find(']', open));
    std::string field(rest.substr(0, next));
    Target::Hop hop;
    if (size_t open = field.find('['); open != std::string::npos) {
      // The brackets must hold digits only and end the piece, so "a[]", "a[-1]", "a[2]x" and an
      // unclosed "a[2" all fail. The limit of six digits keeps std::stoi below from overflowing:
      // the largest index is 999999.
      size_t close = field.find(']', open);
      std::string number = close == std::string::npos ? "" : field.substr(open + 1, close - open - 1);
      if (number.empty() || close != field.size() - 1 || number.size() > 6 ||
          number.find_first_not_of("0123456789") != std::string::npos)
        Fail(path, "a list element is written \"Type.field[2]\"");
      hop.index = std::stoi(number);
      field = field.substr(0, open);
    }
    // Never true on the first hop, whose owner is the named type; later it means the field before
    // holds no component of a registered type.
    if (!owner) Fail(path, heldBy + " holds no component, so it has no field '" + field + "'");
    hop.field = owner->FindField(field);
    if (!hop.field) Fail(path, "unknown field '" + field + "' of " + owner->name);
    if (hop.index >= 0 && hop.field->type.kind != platform::Value::Kind::List)
      Fail(path, heldBy + "." + field + " is not a list");
    t.hops.push_back(hop);
    heldBy += "." + std::string(rest.substr(0, next));
    if (next == std::string_view::npos) break;
    rest = rest.substr(next + 1);
    // The next hop reads a field of the component this one holds.
    const platform::FieldType& held = hop.index >= 0 ? *hop.field->type.element : hop.field->type;
    // Reached only when another hop follows, because the loop has already ended after the last
    // one. For an indexed hop it is the list's element type that decides, not the list.
    owner = held.kind == platform::Value::Kind::Component ? HeldType(held.refType) : nullptr;
  }
  // The loop adds at least one hop or fails, so back() is always valid here.
  t.field = t.hops.back().field;
  t.index = t.hops.back().index;
  return t;
}

// A compiler for a nested check calls back into this method, so the recursion is as deep as the
// JSON. RunScenarioDocument calls TooDeep before compiling to bound it.
Check ScenarioParser::CompileCheck(const json& check, const std::string& path) {
  const auto& registry = ScenarioRegistry::Global();
  std::string key = HandlerKeyOf(check, path, *this, "check", "{\"pref\": \"Quest\", \"is\": 1}", "has one kind",
                                 [&](const std::string& k) { return registry.FindCheck(k) || ScenarioRegistry::IsKnownCheck(k); });
  const CheckCompiler* compiler = registry.FindCheck(key);
  if (!compiler) Fail(path, Unavailable(key));
  return (*compiler)(check, path, *this);
}

// ---- Run ----

ScenarioRun::ScenarioRun(float frameTime) : frameTime_(frameTime) {
  // The sink captures `this`, so the run must stay at one address (it cannot be copied) and must
  // remove the sink before it dies. It collects from construction on, so lines logged while the
  // world is being built are in log_ too, ahead of the first mark.
  logSink_ = platform::Log::AddSink([this](const platform::LogLine& line) {
    std::lock_guard lock(logMutex_);
    log_.push_back(line);
  });
}

ScenarioRun::~ScenarioRun() {
  // The world goes first: its teardown may still log.
  world_.reset();
  // Removed only after the world is gone and while log_ and its mutex still exist, since the sink
  // writes to both.
  platform::Log::RemoveSink(logSink_);
}

void ScenarioRun::Step() {
  world_->Step(frameTime_);
  PublishGameTime(world_->time().unscaledTime);
}

void ScenarioRun::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Step();
}

// Whole frames only, so the wait can run past the target: 0.05 s at a frame time of 0.02 takes
// three frames. Zero seconds runs none.
void ScenarioRun::RunSeconds(double seconds) {
  double start = world_->time().unscaledTime;
  // Frame times do not add up exactly; a hair of slack keeps 2.5 s at 60 Hz at 150 frames.
  while (world_->time().unscaledTime - start < seconds - 1e-6) Step();
}

std::string ScenarioRun::Screenshot(const std::string& path) {
  if (!screenshots_) return "this build draws no pictures (it has no window host)";
  return screenshots_(*world_, path);
}

// Callers have to test for null, as the cast fails for any other kind of clock.
platform::FakeClock* ScenarioRun::clock() { return dynamic_cast<platform::FakeClock*>(&world_->clock()); }

void ScenarioRun::Mark(std::string name) {
  markName_ = std::move(name);
  {
    // The lock covers only the line count. Listeners run after it is released because one that
    // calls LogSinceMark would lock the same non-recursive mutex again.
    std::lock_guard lock(logMutex_);
    markLine_ = log_.size();
  }
  for (auto& l : markListeners_) l();
}

void ScenarioRun::OnMark(std::function<void()> listener) { markListeners_.push_back(std::move(listener)); }

std::vector<platform::LogLine> ScenarioRun::LogSinceMark() const {
  // Returns a copy, so the caller can read the lines without the lock while more are being logged.
  std::lock_guard lock(logMutex_);
  return std::vector<platform::LogLine>(log_.begin() + static_cast<std::ptrdiff_t>(std::min(markLine_, log_.size())),
                                        log_.end());
}

namespace {

// Lookup by type as the format says: live components on active objects first, then on inactive ones.
platform::Component* FirstLive(platform::World& world, const platform::TypeInfo& type) {
  platform::Component* found = nullptr;
  // The first pass accepts only objects active in the hierarchy; the second drops that test and
  // runs only if the first found nothing. An inactive object that comes earlier in the walk
  // therefore never wins over an active one.
  for (bool inactive : {false, true}) {
    world.ForEachObject([&](platform::GameObject& o) {
      // The callback does not end the walk, so once something is found the remaining objects are
      // skipped here. Without this test a later match would replace the first.
      if (found || o.IsDestroyPending() || (!inactive && !o.activeInHierarchy())) return;
      for (auto& c : o.components())
        if (!c->IsDestroyPending() && c->typeInfo().IsA(type)) {
          found = c.get();
          return;
        }
    }, true);
    if (found) break;
  }
  return found;
}

}  // namespace

// Pointers in the result are not owning and describe the world at this moment, so resolve again
// after running frames. Callers must test `found` first: a field lookup that fails part way clears
// `value` but can leave `owner` set to the last component reached.
Resolved ScenarioRun::Resolve(const Target& t) const {
  Resolved r;
  if (t.kind == Target::Kind::Path) {
    r.object = world_->FindByPath(t.path);
    r.found = r.object != nullptr;
    if (!r.found) r.why = "no object at " + t.path;
    return r;
  }
  platform::Component* c = FirstLive(*world_, *t.type);
  if (!c) {
    r.why = "no live " + t.type->name;
    return r;
  }
  if (t.kind == Target::Kind::Type) {
    r.found = true;
    r.component = c;
    r.object = &c->gameObject();
    return r;
  }
  // Grows with each hop so that a failure names how far the lookup got, such as "Type.first holds
  // no live component".
  std::string reached = t.type->name;
  for (size_t i = 0; i < t.hops.size(); ++i) {
    const Target::Hop& hop = t.hops[i];
    // From the second hop on, the component to read is the one the previous hop's value refers to.
    // In "Type.first.second[2]", `first` is read from the component found by type, and `second`
    // from the component `first` holds.
    if (i > 0) {
      c = r.value.kind() == platform::Value::Kind::Component ? r.value.AsComponent().get() : nullptr;
      if (!c) {
        r.why = reached + " holds no live component";
        r.value = {};
        return r;
      }
    }
    r.owner = c;
    r.value = hop.field->get(*c);
    reached += "." + hop.field->name;
    if (hop.index >= 0) {
      // ParseTarget made sure the field is a list, but its length is known only now, and it can
      // differ between two calls.
      if (r.value.kind() != platform::Value::Kind::List || static_cast<size_t>(hop.index) >= r.value.AsList().size()) {
        r.why = reached + " has no element " + std::to_string(hop.index);
        r.value = {};
        return r;
      }
      // The element is made into its own Value first, because the assignment replaces the list it
      // is read from.
      r.value = platform::Value(r.value.AsList()[hop.index]);
      reached += "[" + std::to_string(hop.index) + "]";
    }
  }
  // Found means that the field could be read. A field with an empty object or component reference
  // is still found, with `object` or `component` null.
  r.found = true;
  if (r.value.kind() == platform::Value::Kind::Object) {
    r.object = r.value.AsObject().get();
  } else if (r.value.kind() == platform::Value::Kind::Component) {
    r.component = r.value.AsComponent().get();
    r.object = r.component ? &r.component->gameObject() : nullptr;
  }
  return r;
}

// ---- The runner ----

namespace {

// Deeper files are refused before anything walks them: the compilers recurse into nested checks.
constexpr size_t kMaxNesting = 64;

// The JSON path of the first value nested deeper than kMaxNesting, walked without recursion.
std::optional<std::string> TooDeep(const json& doc) {
  // `value` points into the document, which must stay unchanged during the walk. The explicit
  // stack takes the place of recursion, so a very deep file cannot exhaust the call stack here.
  struct At {
    const json* value;
    size_t depth;
    std::string path;
  };
  std::vector<At> stack{{&doc, 0, ""}};
  while (!stack.empty()) {
    At at = std::move(stack.back());
    stack.pop_back();
    // The document itself is at depth 0, "steps" at 1 and steps[0] at 2. Depth 64 is still
    // accepted, and a value at 65 is reported.
    if (at.depth > kMaxNesting) return at.path;
    if (at.value->is_object())
      for (auto& [k, v] : at.value->items()) stack.push_back({&v, at.depth + 1, JsonKey(at.path, k)});
    else if (at.value->is_array())
      for (size_t i = 0; i < at.value->size(); ++i) stack.push_back({&(*at.value)[i], at.depth + 1, JsonIndex(at.path, i)});
  }
  return std::nullopt;
}

// Set-up keys the runner reads itself.
constexpr std::string_view kCoreSetup[] = {"name", "seed", "frameTime", "scene", "prefs", "prefsFile", "device", "clock", "steps", "description"};

// The key returned may be known yet have no handler, so the caller still has to deal with a null
// FindStep.
std::string StepKeyOf(const json& step, const std::string& path, ScenarioParser& p) {
  const auto& registry = ScenarioRegistry::Global();
  return HandlerKeyOf(step, path, p, "step", "{\"wait\": 1}", "does one thing",
                      [&](const std::string& k) { return registry.FindStep(k) || ScenarioRegistry::IsKnownStep(k); });
}

// Runs a parsed scenario; `fileName` names it in messages.
int RunScenarioDocument(const json& doc, const std::string& fileName, const ScenarioOptions& options, std::ostream& out) {
  // Made before anything is parsed because compilers register their mark listeners on it. It has
  // no world yet, and 60 Hz stands unless "frameTime" is given.
  ScenarioRun run(1.0f / 60.0f);
  ScenarioParser p(run);
  std::vector<SetupAction> setups;
  std::vector<Step> steps;
  std::string firstScene;
  uint64_t seed = options.seed;
  std::string prefsFile;
  try {
    if (!doc.is_object()) p.Fail("", "a scenario is an object with \"steps\"");
    if (auto deep = TooDeep(doc)) p.Fail(*deep, fmt::format("nested deeper than {} levels", kMaxNesting));
    const auto& registry = ScenarioRegistry::Global();
    for (auto& [key, value] : doc.items()) {
      // Built-in keys are passed over before the registry is asked, so a set-up handler registered
      // under one of these names is never called.
      if (In(kCoreSetup, key)) continue;
      if (const SetupCompiler* c = registry.FindSetup(key)) {
        setups.push_back((*c)(value, key, p));
        continue;
      }
      p.Fail(key, ScenarioRegistry::IsKnownSetup(key) ? p.Unavailable(key) : "unknown key '" + key + "'");
    }
    if (doc.contains("name")) p.Text(doc["name"], "name");
    if (doc.contains("seed")) {
      const json& s = doc["seed"];
      if (!s.is_number_integer() || s.get<long long>() < 0) p.Fail("seed", "expected a non-negative integer");
      seed = s.get<uint64_t>();
    }
    if (doc.contains("frameTime")) {
      double ft = p.Number(doc["frameTime"], "frameTime");
      if (!(ft >= kMinFrameTime && ft <= 1)) p.Fail("frameTime", fmt::format("expected seconds between {} and 1", kMinFrameTime));
      run.SetFrameTime(static_cast<float>(ft));
    }
    if (doc.contains("scene")) firstScene = p.Text(doc["scene"], "scene");
    if (doc.contains("prefsFile")) prefsFile = p.Text(doc["prefsFile"], "prefsFile");
    if (doc.contains("prefs")) CheckPrefsShape(doc["prefs"], "prefs", p);
    if (doc.contains("device")) CheckDeviceShape(doc["device"], "device", p);
    // Stays empty when the scenario has no "clock", which is what the test further down relies on.
    SetupAction clock;
    if (doc.contains("clock")) clock = CompileClockSetup(doc["clock"], "clock", p);
    if (!doc.contains("steps") || !doc["steps"].is_array()) p.Fail("steps", "a scenario needs an array of steps");
    const json& list = doc["steps"];
    // Every step is compiled before the first one runs, so a fault in the last step stops the
    // scenario before it has done anything.
    for (size_t i = 0; i < list.size(); ++i) {
      std::string at = JsonIndex("steps", i);
      std::string key = StepKeyOf(list[i], at, p);
      const StepCompiler* c = registry.FindStep(key);
      if (!c) p.Fail(at, p.Unavailable(key));
      steps.push_back((*c)(list[i], at, p));
    }
    // The built-in set-up runs first, in a fixed order; then the layers' set-up keys.
    std::vector<SetupAction> core;
    // The order is clock, prefs, device, then the registered set-up keys in sorted order, wherever
    // they stand in the file. A scenario with "ads", "prefs" and "clock" runs clock, prefs, ads.
    if (clock) core.push_back(clock);
    if (doc.contains("prefs")) core.push_back([prefs = doc["prefs"]](ScenarioRun& r) { ApplyPrefsSetup(r, prefs); });
    if (doc.contains("device")) core.push_back([device = doc["device"]](ScenarioRun& r) { ApplyDeviceSetup(r, device); });
    setups.insert(setups.begin(), core.begin(), core.end());
  } catch (const Malformed& m) {
    out << fileName << ": " << (m.path.empty() ? "" : m.path + ": ") << m.reason << "\n";
    return 2;
  }
  // Everything so far needed only the document. The scene name is looked up further down, because
  // that takes the build list of a built world.
  if (options.checkOnly) return 0;

  RunConfig config;
  config.assetsDir = options.assetsDir;
  config.seed = seed;
  // With baseDir "runs", "saves/p.json" becomes "runs/saves/p.json"; a path that starts with '/'
  // or an empty baseDir leaves it as written.
  if (!prefsFile.empty())
    config.prefsPath = (prefsFile.front() == '/' || options.baseDir.empty()) ? prefsFile : options.baseDir + "/" + prefsFile;
  auto world = BuildWorld(config);
  // The file was well formed, so this counts as a failed run (1) and not a malformed file (2). The
  // totals are printed here because finish() needs a world in the run.
  if (!world) {
    out << "cannot start the run: " << world.message() << "\n0 passed, 1 failed\n";
    return 1;
  }
  auto& scenes = platform::SceneManager::Of(*world.value());
  if (!firstScene.empty() && scenes.settings().BuildIndexOf(firstScene) < 0) {
    out << fileName << ": scene: no scene named '" << firstScene << "' in the build list (" << BuildListNames(scenes.settings())
        << ")\n";
    return 2;
  }
  // Only the owning pointer moves; the World keeps its address, so `scenes` can still be used
  // below.
  run.SetWorld(std::move(world.value()));
  if (doc.contains("name")) out << "scenario: " << doc["name"].get<std::string>() << "\n";

  run.SetScreenshots(options.screenshots);
  int passed = 0, failed = 0;
  // Each return below goes through this once. A missing final screenshot adds a failure of its
  // own, so a run whose checks all held still returns 1 if the picture could not be taken.
  auto finish = [&]() {
    if (!options.finalScreenshot.empty()) {
      std::string problem = run.Screenshot(options.finalScreenshot);
      if (!problem.empty()) {
        out << "the screenshot " << options.finalScreenshot << " was not taken: " << problem << "\n";
        ++failed;
      }
    }
    out << passed << " passed, " << failed << " failed\n";
    return failed ? 1 : 0;
  };
  // Resets the published time, which may still hold the end of an earlier run in the same process.
  PublishGameTime(0);
  try {
    // Set-up runs before the first scene loads, so the scene starts with the prefs, device and
    // clock in place. The mark comes between the two: lines logged by set-up fall outside the
    // window, those from loading the scene fall inside it.
    for (auto& s : setups) s(run);
    run.Mark("");
    // Without a "scene" key, build index 0 is loaded.
    auto loaded = firstScene.empty() ? scenes.LoadSceneNow(0) : scenes.LoadSceneNow(firstScene);
    if (!loaded) {
      out << "the first scene did not load: " << loaded.message() << "\n";
      ++failed;
      return finish();
    }
  } catch (const std::exception& e) {
    out << "set-up failed: " << e.what() << "\n";
    ++failed;
    return finish();
  }
  // Holds one entry for each compiled step in the same order, so list[i] is the JSON that steps[i]
  // came from.
  const json& list = doc["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    StepResult r;
    try {
      // Exceptions derived from std::exception become a failed step. Malformed is not derived from
      // it, so handlers may call ScenarioParser::Fail only while compiling.
      r = steps[i](run);
    } catch (const std::exception& e) {
      r = StepResult{false, std::string("threw: ") + e.what(), false};
    }
    if (r.ok) {
      // Passes count checks alone, while a failure of any step counts. A wait, a check that holds
      // and then an action that fails give "1 passed, 1 failed".
      passed += r.isCheck ? 1 : 0;
      continue;
    }
    ++failed;
    out << "step " << (i + 1) << " (steps[" << i << "]) failed: " << list[i].dump() << "\n  " << r.message << "\n";
    return finish();
  }
  return finish();
}

}  // namespace

// options.baseDir is used as given, since text has no folder of its own; `fileName` only labels
// messages.
int RunScenarioText(std::string_view text, const std::string& fileName, const ScenarioOptions& options, std::ostream& out) {
  auto parsed = platform::ParseJson(text, fileName);
  if (!parsed) {
    out << parsed.message() << "\n";
    return 2;
  }
  return RunScenarioDocument(*parsed, fileName, options, out);
}

int RunScenarioFile(const std::string& path, ScenarioOptions options, std::ostream& out) {
  auto parsed = platform::ReadJsonFile(path);
  if (!parsed) {
    out << parsed.message() << "\n";
    return 2;
  }
  // A baseDir set by the caller is kept. Otherwise "runs/a.json" gives "runs" and "a.json" gives
  // "."; `options` is taken by value, so the caller's copy does not change.
  if (options.baseDir.empty()) {
    size_t slash = path.find_last_of('/');
    options.baseDir = slash == std::string::npos ? "." : path.substr(0, slash);
  }
  return RunScenarioDocument(*parsed, path, options, out);
}

}  // namespace host
