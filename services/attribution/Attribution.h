#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/JsonLinesWriter.h"

namespace services {

enum class MediationNetwork { AdMob, AppLovinMax, Other };
std::string_view MediationNetworkName(MediationNetwork network);  // "AdMob", "AppLovin MAX", "Other"

struct AdRevenueData {
  std::string monetisationNetwork;
  MediationNetwork mediationNetwork = MediationNetwork::AppLovinMax;
  std::string currency = "USD";
  double revenue = 0;
};

struct AdRevenueReport {
  AdRevenueData data;
  std::vector<std::pair<std::string, std::string>> extras;  // in the order added
};

// The attribution service's ad-revenue reporter as the game calls it.
class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void LogAdRevenue(const AdRevenueData& data,
                            std::vector<std::pair<std::string, std::string>> extras = {}) = 0;
};

// Keeps every report for tests and the scenario checks; the hosts also write them as JSON lines:
// {"network": "NetworkA", "mediation": "AppLovin MAX", "revenue": 0.012, "currency": "USD",
//  "params": [["ad_unit", "..."], ["ad_type", "Rewarded"]]}
class AttributionRecorder final : public Attribution {
 public:
  explicit AttributionRecorder(std::string jsonLinesPath = {}) : writer_(std::move(jsonLinesPath)) {}

  void LogAdRevenue(const AdRevenueData& data, std::vector<std::pair<std::string, std::string>> extras = {}) override;

  void SetOutputFile(std::string path) { writer_.Open(std::move(path)); }
  std::vector<AdRevenueReport> Reports() const;
  std::vector<AdRevenueReport> ReportsSince(size_t first) const;
  size_t Size() const;
  void Clear();

  static nlohmann::json ToJson(const AdRevenueReport& report);

 private:
  mutable std::mutex mutex_;
  std::vector<AdRevenueReport> reports_;
  JsonLinesWriter writer_;
};

}  // namespace services
