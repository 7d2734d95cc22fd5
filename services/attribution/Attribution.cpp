/*
 * Turns ad-revenue data into reports that are written out as JSON and kept in memory. LogAdRevenue
 * sends each report through ToJson to the writer before adding it to the list. The list is guarded
 * by a mutex, and readers get copies, so a result stays valid after later logging or Clear.
 */
#include "services/attribution/Attribution.h"

namespace services {

std::string_view MediationNetworkName(MediationNetwork network) {
  switch (network) {
    case MediationNetwork::AdMob:
      return "AdMob";
    case MediationNetwork::AppLovinMax:
      return "AppLovin MAX";
    case MediationNetwork::Other:
      return "Other";
  }
  return "Other";
}

void AttributionRecorder::LogAdRevenue(const AdRevenueData& data,
                                       std::vector<std::pair<std::string, std::string>> extras) {
  AdRevenueReport report{data, std::move(extras)};
  // The write has to come before the push_back below, which moves the report's contents away.
  writer_.Write(ToJson(report));
  std::lock_guard lock(mutex_);
  reports_.push_back(std::move(report));
}

nlohmann::json AttributionRecorder::ToJson(const AdRevenueReport& report) {
  nlohmann::json params = nlohmann::json::array();
  // Pairs in an array keep the order of the extras and any repeated key, which a JSON object would
  // not.
  for (auto& [k, v] : report.extras) params.push_back(nlohmann::json::array({k, v}));
  return {{"network", report.data.monetisationNetwork},
          {"mediation", MediationNetworkName(report.data.mediationNetwork)},
          {"revenue", report.data.revenue},
          {"currency", report.data.currency},
          {"params", params}};
}

std::vector<AdRevenueReport> AttributionRecorder::Reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

std::vector<AdRevenueReport> AttributionRecorder::ReportsSince(size_t first) const {
  std::lock_guard lock(mutex_);
  // This check keeps the start iterator within the list. With 5 reports, first = 3 gives the last
  // two and first = 5 gives none.
  if (first >= reports_.size()) return {};
  return {reports_.begin() + static_cast<std::ptrdiff_t>(first), reports_.end()};
}

size_t AttributionRecorder::Size() const {
  std::lock_guard lock(mutex_);
  return reports_.size();
}

void AttributionRecorder::Clear() {
  std::lock_guard lock(mutex_);
  reports_.clear();
}

}  // namespace services
