#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// How the simulated ad networks answer. The JSON shape is the one of assets/config/ad-networks.json
// and of a scenario's "ads" section: by network ("max", "admob"), then by format ("interstitial",
// "rewarded", "appOpen", "appOpen2", "banner", "banner2", "mrec"). All times are unscaled seconds.

enum class AdNetworkId { Max, AdMob };
std::string_view AdNetworkName(AdNetworkId network);  // "max", "admob"

enum class ShowOutcome {
  Complete,    // watched to the end (rewarded: the reward, then hidden)
  CloseEarly,  // hidden before any reward
  Click,       // clicked, then as Complete
  FailDisplay  // never takes the screen
};
std::string_view ShowOutcomeName(ShowOutcome outcome);  // the JSON spelling

struct FillRule {
  enum class Kind { Always, Never, Sequence, Probability };
  Kind kind = Kind::Always;
  std::vector<bool> sequence;  // load by load; the last repeats
  double probability = 1;      // drawn from the run's seed
};

// An error a network reports. MAX reads the code name, AdMob the code and the message.
struct SimulatedError {
  int code = 3;
  std::string name = "NoFill";
  std::string message = "No fill.";
};

struct UnitSettings {
  FillRule fill;
  double loadSeconds = 0.2;
  SimulatedError loadError;
  // AdMob: a load without fill answers with neither an ad nor an error.
  bool emptyAnswer = false;
  ShowOutcome outcome = ShowOutcome::Complete;
  double showSeconds = 5;
  SimulatedError displayError{0, "DisplayFailed", "The ad failed to display."};
  double revenue = 0.01;             // US dollars per impression
  std::string network = "NetworkA";  // the network an impression names
  std::string currency = "USD";
  // Whether a loaded ad reports that it can be shown (app-open availability and the like).
  bool canShow = true;
  double expireSeconds = 0;   // 0: a loaded ad never expires
  double refreshSeconds = 0;  // view ads: reload after this long (0: never)
};

struct NetworkSettings {
  double initSeconds = 0.5;
  bool initCompletes = true;  // false: initialisation never calls back
  // AdMob: the adapter status map, in order. A name containing "MobileAds" is the network's own.
  std::vector<std::pair<std::string, bool>> adapters{{"MobileAdsAdapter", true}};
  std::map<std::string, UnitSettings, std::less<>> formats;

  // The settings of a format; the defaults when none were given.
  const UnitSettings& Format(std::string_view format) const;
};

struct AdNetworkSettings {
  NetworkSettings max;
  NetworkSettings admob;

  NetworkSettings& Of(AdNetworkId network) { return network == AdNetworkId::Max ? max : admob; }
  const NetworkSettings& Of(AdNetworkId network) const { return network == AdNetworkId::Max ? max : admob; }
};

// The format keys the settings know.
const std::vector<std::string>& AdFormatKeys();

// Applies a JSON section onto `settings`: only what it names changes (a scenario's "ads" step).
// On an error (naming `source` and the JSON path) `settings` is left exactly as it was.
bool ApplyAdNetworkJson(const nlohmann::json& section, std::string_view source, AdNetworkSettings& settings,
                        std::string& error);
// Reads a settings file (comments allowed) onto the defaults.
bool LoadAdNetworkSettings(const std::string& path, AdNetworkSettings& settings, std::string& error);

}  // namespace services
