/*
 * Turns JSON into animation clips and animator controllers, refusing bad input with an error that
 * names the place in the data. Each parser fills a new asset through a Reader, which writes into
 * the caller's error string, and hands the asset out only after its Validate accepts the whole.
 * Curves and clips referred to by name are looked up among the assets already loaded, so those
 * must be loaded first: curves before the clips that name them, clips before the controllers that
 * do. When asset kinds are compiled in, both parsers are also registered under their kind names.
 */
#include "platform/animation/AnimationData.h"

#include <initializer_list>
#include <string_view>

#ifdef CATGAME_HAS_ASSET_KINDS
#include "platform/scene/AssetKinds.h"
#endif

namespace platform {
namespace {

using nlohmann::json;

// The words carry their article because they finish messages such as "expected a number, got a
// text".
std::string KindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::string: return "a text";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "a value";
  }
}

// Reading helpers: each returns false with `error` set to "<path>: <reason>".
struct Reader {
  // The caller's string, shared by all helpers. The parsers also read it to tell a failed Array
  // from an absent one.
  std::string& error;

  // Returns false so that a helper can report and leave in one statement. At the top level the
  // path is empty and the reason stands alone.
  bool Fail(const std::string& path, const std::string& reason) {
    error = path.empty() ? reason : path + ": " + reason;
    return false;
  }
  // Key("events[2]", "time") gives "events[2].time"; with an empty path it gives just "time".
  static std::string Key(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
  }
  static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

  // Refuses unknown keys, so a misspelled "lenght" is an error and not a silently kept default. It
  // does not demand that any key be present. Call it before the other helpers: on a value that is
  // not an object, find reports every key as absent.
  bool Object(const json& v, const std::string& path, std::initializer_list<std::string_view> keys) {
    if (!v.is_object()) return Fail(path, "expected an object, got " + KindOf(v));
    for (auto& [key, value] : v.items()) {
      bool known = false;
      for (auto k : keys) known = known || key == k;
      if (!known) return Fail(path, "unknown key '" + key + "'");
    }
    return true;
  }
  // An absent key is a success that leaves `out` alone, so whatever the caller put there is the
  // default. Bool does the same.
  bool Float(const json& v, const std::string& path, std::string_view key, float& out) {
    auto it = v.find(key);
    if (it == v.end()) return true;
    if (!it->is_number()) return Fail(Key(path, key), "expected a number, got " + KindOf(*it));
    out = it->get<float>();
    return true;
  }
  bool Bool(const json& v, const std::string& path, std::string_view key, bool& out) {
    auto it = v.find(key);
    if (it == v.end()) return true;
    if (!it->is_boolean()) return Fail(Key(path, key), "expected true or false, got " + KindOf(*it));
    out = it->get<bool>();
    return true;
  }
  // Only presence and kind are checked; an empty text passes even when required, and a caller that
  // minds must test for it.
  bool Text(const json& v, const std::string& path, std::string_view key, std::string& out, bool required) {
    auto it = v.find(key);
    if (it == v.end()) return required ? Fail(Key(path, key), "missing") : true;
    if (!it->is_string()) return Fail(Key(path, key), "expected a text, got " + KindOf(*it));
    out = it->get<std::string>();
    return true;
  }
  // Null has two meanings: the key is absent, which is allowed, or it is not an array, which sets
  // `error`. Callers must look at `error` to tell them apart.
  const json* Array(const json& v, const std::string& path, std::string_view key) {
    auto it = v.find(key);
    if (it == v.end()) return nullptr;
    if (!it->is_array()) {
      Fail(Key(path, key), "expected an array, got " + KindOf(*it));
      return nullptr;
    }
    return &*it;
  }
};

// Accepts each key as a compact array or as an object, and the two forms may be mixed in one list.
// `out` must start empty, since the order check compares with its last entry.
bool ReadKeys(Reader& r, const json& keys, const std::string& path, std::vector<AnimationCurve::Key>& out) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const json& k = keys[i];
    std::string at = Reader::Index(path, i);
    AnimationCurve::Key key;
    if (k.is_array()) {
      // The size is settled before any indexing. Three numbers are refused, because tangents come
      // as a pair or not at all.
      bool numbers = k.size() == 2 || k.size() == 4;
      for (auto& n : k) numbers = numbers && n.is_number();
      if (!numbers) return r.Fail(at, "expected [time, value] or [time, value, inTangent, outTangent]");
      key.time = k[0].get<float>();
      key.value = k[1].get<float>();
      if (k.size() == 4) {
        key.inTangent = k[2].get<float>();
        key.outTangent = k[3].get<float>();
      }
    } else if (!r.Object(k, at, {"time", "value", "inTangent", "outTangent"}) || !r.Float(k, at, "time", key.time) ||
               !r.Float(k, at, "value", key.value) || !r.Float(k, at, "inTangent", key.inTangent) ||
               !r.Float(k, at, "outTangent", key.outTangent)) {
      return false;
    }
    // Equal times are allowed, so two keys at 0.5 can make a jump; 0.5 followed by 0.4 is refused.
    if (!out.empty() && key.time < out.back().time) return r.Fail(at, "keys must be in time order");
    out.push_back(key);
  }
  return true;
}

// The JSON kind picks the stored type: 3 becomes a long long and 3.0 a double. A null gives the
// same empty Value as leaving the argument out.
bool ReadArgument(Reader& r, const json& v, const std::string& path, Value& out) {
  switch (v.type()) {
    case json::value_t::null: out = Value(); return true;
    case json::value_t::boolean: out = Value(v.get<bool>()); return true;
    case json::value_t::string: out = Value(v.get<std::string>()); return true;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: out = Value(v.get<long long>()); return true;
    case json::value_t::number_float: out = Value(v.get<double>()); return true;
    default: return r.Fail(path, "an event argument is a number, a bool or a text, got " + KindOf(v));
  }
}

// Maps a required text to an enum value. The accepted names are gathered while searching, so a
// failure can list them all; `out` is written only on a match.
template <class E>
bool ReadEnum(Reader& r, const json& v, const std::string& path, std::string_view key,
              std::initializer_list<std::pair<std::string_view, E>> names, E& out) {
  std::string text;
  if (!r.Text(v, path, key, text, true)) return false;
  std::string known;
  for (auto& [n, e] : names) {
    if (n == text) {
      out = e;
      return true;
    }
    known += (known.empty() ? "" : ", ") + std::string(n);
  }
  return r.Fail(Reader::Key(path, key), "unknown value '" + text + "' (one of " + known + ")");
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(const std::string& name, const json& data, const AssetStore& loaded,
                                                  std::string& error) {
  // Clearing is needed for correctness, not tidiness: text left by an earlier call would make an
  // absent "events" or "curves" look like a failed read.
  error.clear();
  Reader r{error};
  auto clip = std::make_shared<AnimationClip>(name);
  // The length is read ahead of the events, whose times are checked against it. Keys left out keep
  // the clip's own defaults.
  if (!r.Object(data, "", {"length", "loop", "events", "curves"}) || !r.Float(data, "", "length", clip->length) ||
      !r.Bool(data, "", "loop", clip->loop))
    return nullptr;
  // The comma expression records the error, discards Fail's false and returns null; the same form
  // is used throughout both parsers.
  if (clip->length < 0) return r.Fail("length", "must be >= 0"), nullptr;

  if (const json* events = r.Array(data, "", "events")) {
    for (size_t i = 0; i < events->size(); ++i) {
      const json& e = (*events)[i];
      std::string at = Reader::Index("events", i);
      float time = 0;
      std::string operation;
      Value argument;
      if (!r.Object(e, at, {"time", "operation", "argument"}) || !r.Float(e, at, "time", time) ||
          !r.Text(e, at, "operation", operation, true))
        return nullptr;
      if (e.contains("argument") && !ReadArgument(r, e["argument"], Reader::Key(at, "argument"), argument))
        return nullptr;
      if (operation.empty()) return r.Fail(Reader::Key(at, "operation"), "empty"), nullptr;
      // Uses the same margin as AnimationClip::Validate, but reports the event's place in the
      // file. AddEvent sorts by time, so an index taken afterwards could point to a different
      // entry.
      if (time < 0 || time > clip->length + 1e-4f)
        return r.Fail(Reader::Key(at, "time"), "outside the clip (0.." + std::to_string(clip->length) + ")"), nullptr;
      clip->AddEvent(time, std::move(operation), std::move(argument));
    }
  } else if (!error.empty()) {
    return nullptr;
  }

  if (const json* curves = r.Array(data, "", "curves")) {
    for (size_t i = 0; i < curves->size(); ++i) {
      const json& c = (*curves)[i];
      std::string at = Reader::Index("curves", i);
      AnimationCurveBinding binding;
      std::string property, curveName;
      // "path" is optional; left out, it stays empty and the curve drives the animated object
      // itself.
      if (!r.Object(c, at, {"path", "property", "curve", "keys"}) || !r.Text(c, at, "path", binding.path, false) ||
          !r.Text(c, at, "property", property, true) || !r.Text(c, at, "curve", curveName, false))
        return nullptr;
      auto parsed = ParseAnimatedProperty(property);
      if (!parsed)
        return r.Fail(Reader::Key(at, "property"),
                      "unknown property '" + property +
                          "' (localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z or active)"),
               nullptr;
      binding.property = *parsed;
      bool hasKeys = c.contains("keys");
      // True when both or neither are given: keys with a name compares true with true, and nothing
      // at all compares false with false. An empty "curve" text counts as not given.
      if (hasKeys == !curveName.empty())
        return r.Fail(at, "give either a curve name or keys"), nullptr;
      if (hasKeys) {
        const json* keys = r.Array(c, at, "keys");
        // The key is known to exist here, so null can only mean that it is not an array.
        if (!keys) return nullptr;
        auto curve = std::make_shared<AnimationCurve>(name + ":" + binding.path + ":" + property);
        if (!ReadKeys(r, *keys, Reader::Key(at, "keys"), curve->keys)) return nullptr;
        if (curve->keys.empty()) return r.Fail(Reader::Key(at, "keys"), "a curve needs at least one key"), nullptr;
        binding.curve = std::move(curve);
      } else {
        // The binding shares the loaded curve and does not copy it, so a change to that curve
        // shows in every clip that uses it.
        binding.curve = loaded.Find<AnimationCurve>(curveName);
        if (!binding.curve)
          return r.Fail(Reader::Key(at, "curve"), "no AnimationCurve named '" + curveName + "' is loaded"), nullptr;
      }
      clip->curves.push_back(std::move(binding));
    }
  } else if (!error.empty()) {
    return nullptr;
  }
  // Looks at the clip as a whole; a named curve that was loaded without keys, for example, is
  // caught here, as only inline keys were counted above.
  std::string invalid = clip->Validate();
  if (!invalid.empty()) return r.Fail("", invalid), nullptr;
  return clip;
}

// Reads parameters, states and transitions in turn. State and parameter names used by transitions
// are stored as plain text and not looked up while reading, so a transition may be parsed whatever
// names it holds; controller->Validate() sees the finished set.
std::shared_ptr<AnimatorController> ParseAnimatorController(const std::string& name, const json& data,
                                                            const AssetStore& loaded, std::string& error) {
  error.clear();
  Reader r{error};
  auto controller = std::make_shared<AnimatorController>(name);
  if (!r.Object(data, "", {"parameters", "states", "defaultState", "transitions"}) ||
      !r.Text(data, "", "defaultState", controller->defaultState, false))
    return nullptr;

  if (const json* parameters = r.Array(data, "", "parameters")) {
    for (size_t i = 0; i < parameters->size(); ++i) {
      const json& p = (*parameters)[i];
      std::string at = Reader::Index("parameters", i);
      AnimatorParameter param;
      // "type" has to be read before "default", because it decides which kind of default is
      // accepted and which field receives it.
      if (!r.Object(p, at, {"name", "type", "default"}) || !r.Text(p, at, "name", param.name, true) ||
          !ReadEnum<AnimatorParameterType>(r, p, at, "type",
                                           {{"float", AnimatorParameterType::Float},
                                            {"int", AnimatorParameterType::Int},
                                            {"bool", AnimatorParameterType::Bool},
                                            {"trigger", AnimatorParameterType::Trigger}},
                                           param.type))
        return nullptr;
      if (auto d = p.find("default"); d != p.end()) {
        std::string dat = Reader::Key(at, "default");
        switch (param.type) {
          case AnimatorParameterType::Float:
            if (!d->is_number()) return r.Fail(dat, "expected a number, got " + KindOf(*d)), nullptr;
            param.defaultFloat = d->get<float>();
            break;
          case AnimatorParameterType::Int:
            // Stricter than the float case: 3 is accepted for either type, while 3.0 is a
            // floating-point number in JSON and is refused for an int.
            if (!d->is_number_integer()) return r.Fail(dat, "expected an integer, got " + KindOf(*d)), nullptr;
            param.defaultInt = d->get<int>();
            break;
          case AnimatorParameterType::Bool:
            if (!d->is_boolean()) return r.Fail(dat, "expected true or false, got " + KindOf(*d)), nullptr;
            param.defaultBool = d->get<bool>();
            break;
          case AnimatorParameterType::Trigger:
            // Any default is refused for a trigger, even false or null.
            return r.Fail(dat, "a trigger has no default"), nullptr;
        }
      }
      controller->parameters.push_back(std::move(param));
    }
  } else if (!error.empty()) {
    return nullptr;
  }

  if (const json* states = r.Array(data, "", "states")) {
    for (size_t i = 0; i < states->size(); ++i) {
      const json& s = (*states)[i];
      std::string at = Reader::Index("states", i);
      AnimatorState state;
      std::string clipName;
      if (!r.Object(s, at, {"name", "clip", "speed"}) || !r.Text(s, at, "name", state.name, true) ||
          !r.Text(s, at, "clip", clipName, false) || !r.Float(s, at, "speed", state.speed))
        return nullptr;
      // A state may have no clip: when the name is absent or empty, state.clip is left as it was
      // constructed. A name that is given must be found.
      if (!clipName.empty()) {
        state.clip = loaded.Find<AnimationClip>(clipName);
        if (!state.clip)
          return r.Fail(Reader::Key(at, "clip"), "no AnimationClip named '" + clipName + "' is loaded"), nullptr;
      }
      controller->states.push_back(std::move(state));
    }
  } else if (!error.empty()) {
    return nullptr;
  }

  if (const json* transitions = r.Array(data, "", "transitions")) {
    for (size_t i = 0; i < transitions->size(); ++i) {
      const json& t = (*transitions)[i];
      std::string at = Reader::Index("transitions", i);
      AnimatorTransition transition;
      if (!r.Object(t, at, {"from", "anyState", "to", "conditions", "exitTime", "canTransitionToSelf"}) ||
          !r.Bool(t, at, "anyState", transition.fromAnyState) || !r.Text(t, at, "to", transition.to, true) ||
          !r.Bool(t, at, "canTransitionToSelf", transition.canTransitionToSelf))
        return nullptr;
      bool hasFrom = t.contains("from");
      // Exactly one source is required. "from" with "anyState": true compares equal and fails, as
      // does giving neither; "from" with "anyState": false passes.
      if (hasFrom == transition.fromAnyState)
        return r.Fail(at, "give either \"from\": a state or \"anyState\": true"), nullptr;
      if (hasFrom && !r.Text(t, at, "from", transition.from, true)) return nullptr;
      // exitTime is assigned only when the key is present; otherwise the transition keeps its
      // default.
      if (t.contains("exitTime")) {
        float exit = 0;
        if (!r.Float(t, at, "exitTime", exit)) return nullptr;
        transition.exitTime = exit;
      }
      if (const json* conditions = r.Array(t, at, "conditions")) {
        for (size_t j = 0; j < conditions->size(); ++j) {
          const json& c = (*conditions)[j];
          // Builds nested paths such as "transitions[1].conditions[0]", which the helpers extend
          // with the key at fault.
          std::string cat = Reader::Index(Reader::Key(at, "conditions"), j);
          AnimatorCondition condition;
          // "threshold" is optional in every mode, so a comparison written without one uses the
          // condition's default.
          if (!r.Object(c, cat, {"parameter", "mode", "threshold"}) ||
              !r.Text(c, cat, "parameter", condition.parameter, true) ||
              !ReadEnum<ConditionMode>(r, c, cat, "mode",
                                       {{"greater", ConditionMode::Greater},
                                        {"less", ConditionMode::Less},
                                        {"equals", ConditionMode::Equals},
                                        {"notEqual", ConditionMode::NotEqual},
                                        {"if", ConditionMode::If},
                                        {"ifNot", ConditionMode::IfNot}},
                                       condition.mode) ||
              !r.Float(c, cat, "threshold", condition.threshold))
            return nullptr;
          transition.conditions.push_back(std::move(condition));
        }
      } else if (!error.empty()) {
        return nullptr;
      }
      controller->transitions.push_back(std::move(transition));
    }
  } else if (!error.empty()) {
    return nullptr;
  }

  // Covers a missing "states" as well as an empty list, since both leave the controller without
  // any.
  if (controller->states.empty()) return r.Fail("states", "a controller needs at least one state"), nullptr;
  std::string invalid = controller->Validate();
  if (!invalid.empty()) return r.Fail("", invalid), nullptr;
  return controller;
}

#ifdef CATGAME_HAS_ASSET_KINDS
namespace {
// Runs during static initialization. The lambdas widen each typed result to shared_ptr<Asset>; a
// null from a failed parse stays null, with the reason in `error`.
[[maybe_unused]] const bool kAnimationKindsRegistered = [] {
  RegisterAssetKind(std::string(AnimationClip::kKind),
                    [](const std::string& name, const json& data, const AssetStore& loaded, std::string& error) {
                      return std::shared_ptr<Asset>(ParseAnimationClip(name, data, loaded, error));
                    });
  RegisterAssetKind(std::string(AnimatorController::kKind),
                    [](const std::string& name, const json& data, const AssetStore& loaded, std::string& error) {
                      return std::shared_ptr<Asset>(ParseAnimatorController(name, data, loaded, error));
                    });
  return true;
}();
}  // namespace
#endif

}  // namespace platform
