#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/adnetworks/AdNetworks.h"
#include "services/adnetworks/Timeline.h"
#include "services/max/Max.h"

namespace services {

// A view ad as the host draws it and tests read it.
struct MaxViewState {
  MaxViewFormat format = MaxViewFormat::Banner;
  std::string unit;
  MaxAdViewPosition position = MaxAdViewPosition::TopCenter;
  std::vector<std::pair<std::string, std::string>> extraParameters;
  float width = 0;  // 0: the network's own width
  platform::Color background = platform::Color::Clear();
  bool visible = false;
  bool loaded = false;
};

// MAX answering from the shared simulation settings. Main thread only, as the real one.
class SimulatedMax final : public Max {
 public:
  explicit SimulatedMax(AdNetworks& networks);

  void SetUserConsent(bool consent) override { consent_ = consent; }
  void SetSdkKey(std::string_view key) override;
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }

  void Load(MaxFullScreenFormat format, const std::string& unit) override;
  bool IsReady(MaxFullScreenFormat format, const std::string& unit) const override;
  void Show(MaxFullScreenFormat format, const std::string& unit, const std::string& placement,
            const std::string& customData) override;

  void CreateView(MaxViewFormat format, const std::string& unit, MaxAdViewPosition position) override;
  void ShowView(MaxViewFormat format, const std::string& unit) override;
  void HideView(MaxViewFormat format, const std::string& unit) override;
  void UpdateViewPosition(MaxViewFormat format, const std::string& unit, MaxAdViewPosition position) override;
  void DestroyView(MaxViewFormat format, const std::string& unit) override;
  void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
  void SetBannerWidth(const std::string& unit, float width) override;
  void SetBannerBackgroundColor(const std::string& unit, platform::Color color) override;

  // ---- Simulation ----
  // Which settings format a unit id answers with ("banner2" for the second banner unit...). Units
  // not named here answer with the settings of the format they are used as.
  void SetUnitFormat(const std::string& unit, std::string format) { unitFormats_[unit] = std::move(format); }
  void Tick();

  // ---- Inspection ----
  bool consent() const { return consent_; }
  bool HasSdkKey() const { return !sdkKey_.empty(); }
  // Loads the game asked for, by unit (views count their creation).
  int LoadRequests(const std::string& unit) const;
  std::vector<MaxViewState> Views() const;
  const MaxViewState* View(MaxViewFormat format, const std::string& unit) const;

 private:
  struct FullScreenUnit {
    bool loading = false;
    bool ready = false;
    bool canShow = true;
    double expiresAt = 0;  // 0: never
  };
  struct ViewUnit {
    MaxViewState state;
    bool impressed = false;  // the current load has paid its impression
    uint64_t generation = 0;
  };

  std::string SettingsFormat(const std::string& unit, std::string_view usedAs) const;
  const UnitSettings& Settings(const std::string& unit, std::string_view usedAs) const;
  MaxAdInfo Info(const std::string& unit, std::string_view usedAs, std::string_view format) const;
  MaxErrorInfo Error(const SimulatedError& e, MaxErrorCode fallback) const;
  void LoadView(MaxViewFormat format, const std::string& unit);
  void MaybeImpress(MaxViewFormat format, const std::string& unit);
  ViewUnit* FindView(MaxViewFormat format, const std::string& unit);
  void ShowNow(MaxFullScreenFormat format, const std::string& unit, std::string placement);

  AdNetworks& networks_;
  Timeline timeline_;
  std::string sdkKey_;
  bool consent_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  std::map<std::pair<int, std::string>, FullScreenUnit> fullScreen_;
  std::map<std::pair<int, std::string>, ViewUnit> views_;
  std::map<std::string, std::string> unitFormats_;
  std::map<std::string, int> loadRequests_;
  uint64_t viewGenerations_ = 0;  // never reused, so a late load of a destroyed view is dropped
};

}  // namespace services
