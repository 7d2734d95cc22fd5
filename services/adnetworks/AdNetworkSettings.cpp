/*
 * Turns a JSON description of the simulated ad networks into settings structs and reports the
 * first problem with its source, JSON path and reason. ApplyAdNetworkJson is the entry: it copies
 * the caller's settings, lets a Reader descend from network to format to single values, then
 * checks the MAX error names and moves the copy back. The larger readers likewise edit a copy and
 * assign it on success, so a failure at any depth leaves the caller's settings alone. Keys that
 * are absent keep their current value, which lets one section be layered over another.
 */
#include "services/adnetworks/AdNetworkSettings.h"

#include "services/Json.h"
#include "services/max/Max.h"

namespace services {
namespace {

using nlohmann::json;

// Both members refer to the caller's data, so a Reader must not outlive the source text or the
// error string. Its readers share one contract: on success they write `out` and return true, on
// failure they set `error`, leave `out` untouched and return false.
struct Reader {
  std::string_view source;
  std::string& error;

  // Returns false in every case so that a reader can report and leave in one statement. The root
  // has an empty path, which is shown as "/".
  bool Fail(const std::string& path, const std::string& what) {
    error = std::string(source) + ": " + (path.empty() ? "/" : path) + ": " + what;
    return false;
  }

  // Both bounds are inclusive, and whole numbers are accepted as well as fractions.
  bool Number(const json& v, const std::string& path, double& out, double min, double max) {
    if (!v.is_number()) return Fail(path, "expected a number, found " + std::string(JsonKindName(v)));
    double d = v.get<double>();
    if (d < min || d > max) return Fail(path, "expected a number from " + Format(min) + " to " + Format(max));
    out = d;
    return true;
  }
  // Shortens the six decimals of std::to_string for messages: 86400 becomes "86400.000000", then
  // "86400.", then "86400". The point stops the loop, so zeros of the whole part survive.
  static std::string Format(double d) {
    std::string s = std::to_string(d);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  bool Bool(const json& v, const std::string& path, bool& out) {
    if (!v.is_boolean()) return Fail(path, "expected true or false, found " + std::string(JsonKindName(v)));
    out = v.get<bool>();
    return true;
  }
  bool Text(const json& v, const std::string& path, std::string& out) {
    if (!v.is_string()) return Fail(path, "expected a text, found " + std::string(JsonKindName(v)));
    out = v.get<std::string>();
    return true;
  }

  bool Fill(const json& v, const std::string& path, FillRule& out) {
    // Starts from a default rule and not from `out`, so the new rule replaces the old one whole
    // and no earlier sequence or probability lingers after a change of kind.
    FillRule rule;
    if (v.is_string() && v == "always") {
      rule.kind = FillRule::Kind::Always;
    } else if (v.is_string() && v == "never") {
      rule.kind = FillRule::Kind::Never;
    } else if (v.is_array() && !v.empty()) {
      // An empty list does not get here and ends in the error below. AdNetworks::DecideFill
      // depends on that, because it indexes with the sequence's size minus one.
      rule.kind = FillRule::Kind::Sequence;
      for (size_t i = 0; i < v.size(); ++i) {
        bool b = false;
        if (!Bool(v[i], JsonPath(path, i), b)) return false;
        rule.sequence.push_back(b);
      }
    } else if (v.is_number()) {
      rule.kind = FillRule::Kind::Probability;
      if (!Number(v, path, rule.probability, 0, 1)) return false;
    } else {
      return Fail(path, "expected \"always\", \"never\", a list of booleans or a probability from 0 to 1");
    }
    out = std::move(rule);
    return true;
  }

  // Accepts a bare name or an object. The bare form uses the text as both name and message and
  // keeps the code already in `out`; the object form changes only the keys it names.
  bool Error(const json& v, const std::string& path, SimulatedError& out) {
    SimulatedError e = out;
    if (v.is_string()) {
      e.name = v.get<std::string>();
      e.message = e.name;
    } else if (v.is_object()) {
      for (auto& [key, value] : v.items()) {
        std::string p = JsonPath(path, key);
        if (key == "code") {
          // A number written with a fraction, even 3.0, is parsed as floating point and is refused
          // here.
          if (!value.is_number_integer()) return Fail(p, "expected a whole number");
          e.code = value.get<int>();
        } else if (key == "name") {
          if (!Text(value, p, e.name)) return false;
        } else if (key == "message") {
          if (!Text(value, p, e.message)) return false;
        } else {
          return Fail(p, "unknown key (expected code, name or message)");
        }
      }
    } else {
      return Fail(path, "expected an error code name or {\"code\": ..., \"message\": ...}");
    }
    out = std::move(e);
    return true;
  }

  // Begins with the values already in `out`, so {"fill": "never"} changes the fill and keeps
  // loadSeconds, revenue and the rest as they were.
  bool Unit(const json& v, const std::string& path, UnitSettings& out) {
    if (!v.is_object()) return Fail(path, "expected an object, found " + std::string(JsonKindName(v)));
    UnitSettings u = out;
    for (auto& [key, value] : v.items()) {
      std::string p = JsonPath(path, key);
      bool ok = true;
      if (key == "fill")
        ok = Fill(value, p, u.fill);
      else if (key == "loadSeconds")
        ok = Number(value, p, u.loadSeconds, 0, 86400);
      else if (key == "loadError")
        ok = Error(value, p, u.loadError);
      else if (key == "emptyAnswer")
        ok = Bool(value, p, u.emptyAnswer);
      else if (key == "outcome") {
        // Matching against ShowOutcomeName keeps the accepted spellings and the printed ones in
        // one place. A value that is not a string matches nothing and ends in the error; a new
        // outcome must also be added to this list.
        ok = false;
        for (ShowOutcome o : {ShowOutcome::Complete, ShowOutcome::CloseEarly, ShowOutcome::Click,
                              ShowOutcome::FailDisplay})
          if (value.is_string() && value.get<std::string>() == ShowOutcomeName(o)) {
            u.outcome = o;
            ok = true;
          }
        if (!ok) return Fail(p, "expected \"complete\", \"closeEarly\", \"click\" or \"failDisplay\"");
      } else if (key == "showSeconds")
        ok = Number(value, p, u.showSeconds, 0, 86400);
      else if (key == "displayError")
        ok = Error(value, p, u.displayError);
      else if (key == "revenue")
        ok = Number(value, p, u.revenue, 0, 1e6);
      else if (key == "network")
        ok = Text(value, p, u.network);
      else if (key == "currency")
        ok = Text(value, p, u.currency);
      else if (key == "canShow")
        ok = Bool(value, p, u.canShow);
      else if (key == "expireSeconds")
        ok = Number(value, p, u.expireSeconds, 0, 1e9);
      else if (key == "refreshSeconds")
        ok = Number(value, p, u.refreshSeconds, 0, 1e9);
      else
        return Fail(p, "unknown key");
      // The reader that returned false has already written the error with the full path, so
      // nothing is added here.
      if (!ok) return false;
    }
    out = std::move(u);
    return true;
  }

  // Handles the network-wide keys by name and treats any other key as a format if AdFormatKeys
  // lists it.
  bool Network(const json& v, const std::string& path, NetworkSettings& out) {
    if (!v.is_object()) return Fail(path, "expected an object, found " + std::string(JsonKindName(v)));
    NetworkSettings n = out;
    const auto& formats = AdFormatKeys();
    for (auto& [key, value] : v.items()) {
      std::string p = JsonPath(path, key);
      if (key == "initSeconds") {
        if (!Number(value, p, n.initSeconds, 0, 86400)) return false;
      } else if (key == "initCompletes") {
        if (!Bool(value, p, n.initCompletes)) return false;
      } else if (key == "adapters") {
        if (!value.is_array()) return Fail(p, "expected a list of [name, ready] pairs");
        // The pairs are collected in a fresh list that replaces the old one, so adapters are never
        // merged with earlier ones, and their order in the JSON is kept.
        std::vector<std::pair<std::string, bool>> adapters;
        for (size_t i = 0; i < value.size(); ++i) {
          const json& pair = value[i];
          std::string pp = JsonPath(p, i);
          if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_boolean())
            return Fail(pp, "expected [name, ready]");
          adapters.emplace_back(pair[0].get<std::string>(), pair[1].get<bool>());
        }
        n.adapters = std::move(adapters);
      } else if (std::find(formats.begin(), formats.end(), key) != formats.end()) {
        // Format gives the unit set earlier or the defaults, and the copy is then edited. A second
        // section naming "rewarded" therefore builds on the first, while a format seen for the
        // first time builds on the defaults.
        UnitSettings unit = n.Format(key);
        if (!Unit(value, p, unit)) return false;
        n.formats[key] = std::move(unit);
      } else {
        return Fail(p, "unknown key (expected initSeconds, initCompletes, adapters or a format)");
      }
    }
    out = std::move(n);
    return true;
  }
};

}  // namespace

std::string_view AdNetworkName(AdNetworkId network) { return network == AdNetworkId::Max ? "max" : "admob"; }

// Unit parses outcomes by comparing with these texts, so changing a spelling here also changes
// what the settings accept.
std::string_view ShowOutcomeName(ShowOutcome outcome) {
  switch (outcome) {
    case ShowOutcome::Complete:
      return "complete";
    case ShowOutcome::CloseEarly:
      return "closeEarly";
    case ShowOutcome::Click:
      return "click";
    case ShowOutcome::FailDisplay:
      return "failDisplay";
  }
  // Reached only by a value outside the four enumerators.
  return "complete";
}

// The list decides which format keys Network accepts and for which formats AdNetworks restarts its
// load counts, so a new format has to be added here to take part in either.
const std::vector<std::string>& AdFormatKeys() {
  static const std::vector<std::string> keys{"interstitial", "rewarded", "appOpen", "appOpen2",
                                             "banner",       "banner2",  "mrec"};
  return keys;
}

// The map's transparent comparator lets find take the string_view without building a string. The
// reference points into the map or to one shared default object, so copy it before replacing or
// erasing the entry.
const UnitSettings& NetworkSettings::Format(std::string_view format) const {
  static const UnitSettings defaults;
  auto it = formats.find(format);
  return it == formats.end() ? defaults : it->second;
}

bool ApplyAdNetworkJson(const nlohmann::json& section, std::string_view source, AdNetworkSettings& settings,
                        std::string& error) {
  Reader reader{source, error};
  // The empty path makes the message point at the root.
  if (!section.is_object()) return reader.Fail("", "expected an object with \"max\" and/or \"admob\"");
  AdNetworkSettings next = settings;
  for (auto& [key, value] : section.items()) {
    std::string path = JsonPath("", key);
    if (key == "max") {
      if (!reader.Network(value, path, next.max)) return false;
    } else if (key == "admob") {
      if (!reader.Network(value, path, next.admob)) return false;
    } else {
      return reader.Fail(path, "unknown network (expected \"max\" or \"admob\")");
    }
  }
  // MAX reports errors by code name: a name it does not know is a typo in the settings.
  if (auto max = section.find("max"); max != section.end())
    for (auto& [format, unit] : max->items()) {
      // Network has already accepted each key here, and its own settings are numbers, booleans or
      // lists, so an object can only be a format.
      if (!unit.is_object()) continue;
      for (const char* key : {"loadError", "displayError"}) {
        // Only errors named in this section are checked; those already in the settings are not
        // looked at again.
        if (!unit.contains(key)) continue;
        // Reads the merged result and not the raw JSON. With {"loadError": {"code": 5}} the name
        // checked is the one inherited from before, "NoFill" by default.
        const SimulatedError& e = std::string_view(key) == "loadError" ? next.max.Format(format).loadError
                                                                       : next.max.Format(format).displayError;
        // Only receives the lookup's result; what matters here is whether the name is known.
        MaxErrorCode code;
        if (!MaxErrorCodeFromName(e.name, code)) {
          std::string names;
          for (auto& n : MaxErrorCodeNames()) names += (names.empty() ? "" : ", ") + n;
          return reader.Fail(JsonPath(JsonPath(JsonPath("", "max"), format), key),
                             "unknown MAX error code \"" + e.name + "\" (expected one of " + names + ")");
        }
      }
    }
  settings = std::move(next);
  return true;
}

// The path also serves as the source name in messages. The document is laid over whatever
// `settings` already holds, so pass a fresh struct to get the file over the defaults.
bool LoadAdNetworkSettings(const std::string& path, AdNetworkSettings& settings, std::string& error) {
  nlohmann::json doc;
  if (!ReadJsonFile(path, doc, error)) return false;
  return ApplyAdNetworkJson(doc, path, settings, error);
}

}  // namespace services
