// Ad settings documents from the fuzzer, read as ad-networks.json and as ads.json: each reader
// takes the document or refuses it with a message, and a refused document changes nothing.
#include "services/Json.h"
#include "services/adnetworks/AdNetworkSettings.h"
#include "services/adnetworks/AdUnits.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace services;

// Enough of the settings to see that a refused document left them alone.
std::string Summary(const AdNetworkSettings& s) {
  std::string out;
  for (const NetworkSettings* n : {&s.max, &s.admob}) {
    out += std::to_string(n->initSeconds) + ";";
    for (const auto& [format, unit] : n->formats)
      out += format + ":" + std::to_string(unit.loadSeconds) + "," + std::to_string(unit.showSeconds) + "," +
             std::to_string(static_cast<int>(unit.fill.kind)) + "," + unit.loadError.name + ";";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json doc;
  std::string error;
  if (!ParseJson(text, "ad-networks.json", doc, error)) {
    if (error.rfind("ad-networks.json:", 0) != 0) std::abort();
    return 0;
  }

  AdNetworkSettings settings;
  settings.max.formats["rewarded"].loadSeconds = 2;
  const std::string before = Summary(settings);
  error.clear();
  if (ApplyAdNetworkJson(doc, "ad-networks.json", settings, error)) {
    // Whatever was taken can be asked for by every format.
    for (const auto& format : AdFormatKeys()) {
      settings.max.Format(format);
      settings.admob.Format(format);
    }
  } else if (error.empty() || Summary(settings) != before) {
    std::abort();
  }

  AdUnits units;
  units.max.banner = "kept";
  error.clear();
  if (!ParseAdUnits(doc, "ads.json", units, error) && (error.empty() || units.max.banner != "kept")) std::abort();
  return 0;
}
