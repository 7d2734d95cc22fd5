#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "services/Event.h"

namespace services {

// The AppLovin MAX network as the game calls it. Every event is raised on the main thread.

enum class MaxErrorCode {
  Unspecified,
  NoFill,
  LoadFailed,
  DisplayFailed,
  NetworkError,
  Timeout,
  NoNetwork,
  AlreadyShowing,
  NotReady,
};
// The code's name, as the game logs it ("NoFill").
std::string_view MaxErrorCodeName(MaxErrorCode code);
// false for an unknown name.
bool MaxErrorCodeFromName(std::string_view name, MaxErrorCode& code);
std::vector<std::string> MaxErrorCodeNames();

// One impression or loaded ad.
struct MaxAdInfo {
  std::string unitId;
  std::string format;   // "Interstitial", "Rewarded", "AppOpen", "Banner", "MRec"
  std::string network;  // the network that served it
  std::string placement;
  double revenue = 0;  // US dollars
};

struct MaxErrorInfo {
  MaxErrorCode code = MaxErrorCode::Unspecified;
  std::string message;
};

struct MaxReward {
  std::string label;
  int amount = 0;
};

struct MaxInitialization {
  bool succeeded = true;
};

// The nine places of a view ad.
enum class MaxAdViewPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};
std::string_view MaxAdViewPositionName(MaxAdViewPosition position);

enum class MaxFullScreenFormat { Interstitial, Rewarded, AppOpen };
enum class MaxViewFormat { Banner, MRec };

// The events of one full-screen format; each names its ad unit first.
struct MaxFullScreenEvents {
  Event<std::string, MaxAdInfo> Loaded;
  Event<std::string, MaxErrorInfo> LoadFailed;
  Event<std::string, MaxAdInfo> Displayed;
  Event<std::string, MaxErrorInfo, MaxAdInfo> DisplayFailed;
  Event<std::string, MaxAdInfo> Clicked;
  Event<std::string, MaxAdInfo> Hidden;
  Event<std::string, MaxAdInfo> RevenuePaid;
  Event<std::string, MaxReward, MaxAdInfo> ReceivedReward;  // rewarded ads only
};

// One stream for all banner units (each event names its unit), one for the medium rectangle.
struct MaxViewEvents {
  Event<std::string, MaxAdInfo> Loaded;
  Event<std::string, MaxErrorInfo> LoadFailed;
  Event<std::string, MaxAdInfo> Clicked;
  Event<std::string, MaxAdInfo> RevenuePaid;
};

class Max {
 public:
  virtual ~Max() = default;

  virtual void SetUserConsent(bool consent) = 0;
  // The key comes from configuration; it is never logged.
  virtual void SetSdkKey(std::string_view key) = 0;
  // Initialises with no unit list; SdkInitialized follows.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  Event<MaxInitialization> SdkInitialized;

  // ---- Full-screen ads ----
  virtual void Load(MaxFullScreenFormat format, const std::string& unit) = 0;
  virtual bool IsReady(MaxFullScreenFormat format, const std::string& unit) const = 0;
  virtual void Show(MaxFullScreenFormat format, const std::string& unit, const std::string& placement = {},
                    const std::string& customData = {}) = 0;
  MaxFullScreenEvents& Events(MaxFullScreenFormat format) {
    return format == MaxFullScreenFormat::Rewarded  ? Rewarded
           : format == MaxFullScreenFormat::AppOpen ? AppOpen
                                                    : Interstitial;
  }

  void LoadInterstitial(const std::string& unit) { Load(MaxFullScreenFormat::Interstitial, unit); }
  bool IsInterstitialReady(const std::string& unit) const { return IsReady(MaxFullScreenFormat::Interstitial, unit); }
  void ShowInterstitial(const std::string& unit) { Show(MaxFullScreenFormat::Interstitial, unit); }
  void LoadRewardedAd(const std::string& unit) { Load(MaxFullScreenFormat::Rewarded, unit); }
  bool IsRewardedAdReady(const std::string& unit) const { return IsReady(MaxFullScreenFormat::Rewarded, unit); }
  void ShowRewardedAd(const std::string& unit) { Show(MaxFullScreenFormat::Rewarded, unit); }
  void LoadAppOpenAd(const std::string& unit) { Load(MaxFullScreenFormat::AppOpen, unit); }
  bool IsAppOpenAdReady(const std::string& unit) const { return IsReady(MaxFullScreenFormat::AppOpen, unit); }
  void ShowAppOpenAd(const std::string& unit) { Show(MaxFullScreenFormat::AppOpen, unit); }

  MaxFullScreenEvents Interstitial;
  MaxFullScreenEvents Rewarded;
  MaxFullScreenEvents AppOpen;

  // ---- View ads ----
  // Creating a view makes the network load it; it stays hidden until shown.
  virtual void CreateView(MaxViewFormat format, const std::string& unit, MaxAdViewPosition position) = 0;
  virtual void ShowView(MaxViewFormat format, const std::string& unit) = 0;
  virtual void HideView(MaxViewFormat format, const std::string& unit) = 0;
  virtual void UpdateViewPosition(MaxViewFormat format, const std::string& unit, MaxAdViewPosition position) = 0;
  virtual void DestroyView(MaxViewFormat format, const std::string& unit) = 0;
  virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) = 0;
  virtual void SetBannerWidth(const std::string& unit, float width) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, platform::Color color) = 0;

  void CreateBanner(const std::string& unit, MaxAdViewPosition position) {
    CreateView(MaxViewFormat::Banner, unit, position);
  }
  void ShowBanner(const std::string& unit) { ShowView(MaxViewFormat::Banner, unit); }
  void HideBanner(const std::string& unit) { HideView(MaxViewFormat::Banner, unit); }
  void UpdateBannerPosition(const std::string& unit, MaxAdViewPosition position) {
    UpdateViewPosition(MaxViewFormat::Banner, unit, position);
  }
  void DestroyBanner(const std::string& unit) { DestroyView(MaxViewFormat::Banner, unit); }
  void CreateMRec(const std::string& unit, MaxAdViewPosition position) {
    CreateView(MaxViewFormat::MRec, unit, position);
  }
  void ShowMRec(const std::string& unit) { ShowView(MaxViewFormat::MRec, unit); }
  void HideMRec(const std::string& unit) { HideView(MaxViewFormat::MRec, unit); }
  void UpdateMRecPosition(const std::string& unit, MaxAdViewPosition position) {
    UpdateViewPosition(MaxViewFormat::MRec, unit, position);
  }
  void DestroyMRec(const std::string& unit) { DestroyView(MaxViewFormat::MRec, unit); }

  MaxViewEvents Banner;
  MaxViewEvents MRec;
};

}  // namespace services
