/*
 * Reads the configured ad unit ids of both networks and passes them on to the simulated networks.
 * ParseAdUnits maps each JSON key to a pointer to the string it fills, writes through those
 * pointers into a copy, and hands the copy over once the whole document is accepted.
 * ApplyUnitFormats later pairs each configured id with the format name whose settings it answers
 * with.
 */
#include "services/adnetworks/AdUnits.h"

#include <utility>
#include <vector>

#include "services/Json.h"
#include "services/admob/SimulatedAdMob.h"
#include "services/max/SimulatedMax.h"

namespace services {

bool ParseAdUnits(const nlohmann::json& doc, std::string_view source, AdUnits& out, std::string& error) {
  auto fail = [&](const std::string& path, const std::string& what) {
    error = std::string(source) + ": " + path + ": " + what;
    return false;
  };
  if (!doc.is_object()) return fail("/", "expected an object with \"max\" and \"admob\"");
  AdUnits next = out;
  // Secret gives no way to change its text in place, so the key is edited as a plain string and
  // wrapped again at the end. Starting from the current key keeps it when the document names none.
  std::string sdkKey(next.max.sdkKey.Reveal());
  // The pointers lead into `next` and `sdkKey`, so neither may be moved from before the loops are
  // done. MAX has no second app-open unit here, so "appOpen2" under "max" is reported as an
  // unknown key.
  std::vector<std::pair<std::string, std::string*>> maxFields{{"sdkKey", &sdkKey},
                                                              {"banner", &next.max.banner},
                                                              {"banner2", &next.max.banner2},
                                                              {"mrec", &next.max.mrec},
                                                              {"interstitial", &next.max.interstitial},
                                                              {"rewarded", &next.max.rewarded},
                                                              {"appOpen", &next.max.appOpen}};
  std::vector<std::pair<std::string, std::string*>> admobFields{{"appId", &next.admob.appId},
                                                                {"banner", &next.admob.banner},
                                                                {"banner2", &next.admob.banner2},
                                                                {"mrec", &next.admob.mrec},
                                                                {"interstitial", &next.admob.interstitial},
                                                                {"rewarded", &next.admob.rewarded},
                                                                {"appOpen", &next.admob.appOpen},
                                                                {"appOpen2", &next.admob.appOpen2}};
  for (auto& [network, value] : doc.items()) {
    std::string path = JsonPath("", network);
    // The network's name selects its table, and a null table stands for a name that is neither.
    auto* fields = network == "max" ? &maxFields : network == "admob" ? &admobFields : nullptr;
    if (!fields) return fail(path, "unknown network (expected \"max\" or \"admob\")");
    if (!value.is_object()) return fail(path, "expected an object");
    for (auto& [key, id] : value.items()) {
      std::string p = JsonPath(path, key);
      std::string* target = nullptr;
      for (auto& [name, field] : *fields)
        if (name == key) target = field;
      // A misspelt key is an error rather than being ignored, since the unit it was meant for
      // would otherwise silently keep its old id.
      if (!target) return fail(p, "unknown key");
      // The message names only the kind of value found, so the content of a key or id does not
      // reach the error text.
      if (!id.is_string()) return fail(p, "expected a text, found " + std::string(JsonKindName(id)));
      *target = id.get<std::string>();
    }
  }
  // The key must be wrapped before `next` is moved out, or the caller would receive the old one.
  next.max.sdkKey = Secret(std::move(sdkKey));
  out = std::move(next);
  return true;
}

// Keys the file leaves out keep what `out` held before the call.
bool LoadAdUnits(const std::string& path, AdUnits& out, std::string& error) {
  nlohmann::json doc;
  if (!ReadJsonFile(path, doc, error)) return false;
  return ParseAdUnits(doc, path, out, error);
}

void ApplyUnitFormats(const AdUnits& units, SimulatedMax& max, SimulatedAdMob& admob) {
  // The table points at the ids inside `units` and copies nothing. The SDK key is left out because
  // it is not an ad unit, and so is AdMob's appId below.
  const std::pair<const std::string*, const char*> maxUnits[] = {
      {&units.max.banner, "banner"},     {&units.max.banner2, "banner2"},
      {&units.max.mrec, "mrec"},         {&units.max.interstitial, "interstitial"},
      {&units.max.rewarded, "rewarded"}, {&units.max.appOpen, "appOpen"}};
  // An empty id means the unit is not configured, so there is nothing to register for it.
  for (auto& [id, format] : maxUnits)
    if (!id->empty()) max.SetUnitFormat(*id, format);
  const std::pair<const std::string*, const char*> admobUnits[] = {
      {&units.admob.banner, "banner"},     {&units.admob.banner2, "banner2"},
      {&units.admob.mrec, "mrec"},         {&units.admob.interstitial, "interstitial"},
      {&units.admob.rewarded, "rewarded"}, {&units.admob.appOpen, "appOpen"},
      {&units.admob.appOpen2, "appOpen2"}};
  for (auto& [id, format] : admobUnits)
    if (!id->empty()) admob.SetUnitFormat(*id, format);
}

}  // namespace services
