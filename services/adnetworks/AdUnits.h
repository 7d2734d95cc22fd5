#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace services {

class SimulatedMax;
class SimulatedAdMob;

// A configured secret. It converts to nothing on its own; code that must hand it over asks for it
// by name, and everything that shows it shows the mask.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}
  std::string_view Reveal() const { return value_; }
  bool empty() const { return value_.empty(); }
  std::string Masked() const { return value_.empty() ? "(none)" : "(hidden)"; }

 private:
  std::string value_;
};

struct MaxUnitIds {
  Secret sdkKey;
  std::string banner, banner2, mrec, interstitial, rewarded, appOpen;
};

struct AdMobUnitIds {
  std::string appId, banner, banner2, mrec, interstitial, rewarded, appOpen, appOpen2;
};

// assets/config/ads.json:
// {"max": {"sdkKey": ..., "banner": ..., "banner2": ..., "mrec": ..., "interstitial": ...,
//          "rewarded": ..., "appOpen": ...},
//  "admob": {"appId": ..., "banner": ..., "banner2": ..., "mrec": ..., "interstitial": ...,
//            "rewarded": ..., "appOpen": ..., "appOpen2": ...}}
struct AdUnits {
  MaxUnitIds max;
  AdMobUnitIds admob;
};

// On an error (naming the source and the JSON path, never a value) `out` is left as it was.
bool ParseAdUnits(const nlohmann::json& doc, std::string_view source, AdUnits& out, std::string& error);
bool LoadAdUnits(const std::string& path, AdUnits& out, std::string& error);

// Tells each simulated network which settings format each configured unit answers with, so that
// "banner2" and "appOpen2" settings reach the second units.
void ApplyUnitFormats(const AdUnits& units, SimulatedMax& max, SimulatedAdMob& admob);

}  // namespace services
