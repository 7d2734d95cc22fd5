#include "services/Services.h"

#include <filesystem>

namespace services {

bool LoadServicesConfig(const std::string& configDir, ServicesOptions& options, std::string& error) {
  std::filesystem::path dir(configDir);
  ServicesOptions next = options;
  if (!LoadAdNetworkSettings((dir / "ad-networks.json").string(), next.ads, error)) return false;
  if (!LoadAdUnits((dir / "ads.json").string(), next.units, error)) return false;
  next.remoteConfig.source = (dir / "remote-config.json").string();
  options = std::move(next);
  return true;
}

Services::Services(platform::World& world, ServicesOptions options)
    : units_(std::move(options.units)),
      networks_(world, std::move(options.ads)),
      max_(networks_),
      admob_(world, networks_),
      analytics_(std::move(options.analyticsFile)),
      attribution_(std::move(options.attributionFile)),
      remoteConfig_(std::move(options.remoteConfig)),
      store_([&world] { return world.time().unscaledTime; }, std::move(options.store)) {
  networks_.SetEndAutomatically(options.endFullScreenAdsAutomatically);
  networks_.SetPauseBehindAds(options.pauseBehindFullScreenAds);
  networks_.SetOnlineTest(std::move(options.online));
  android_.SetDesktopHandoff(options.desktopHandoff);
  ApplyUnitFormats(units_, max_, admob_);
}

Services::~Services() = default;

Services& Services::Install(platform::World& world, ServicesOptions options) {
  return world.AddSystem<Services>(world, std::move(options));
}

// The AdMob callbacks that came due are handed over last, after the full-screen slot has given the
// focus back, as a phone returns to the game before the network's thread reports the close.
void Services::OnInput(float /*dt*/) {
  remoteConfig_.Tick();
  store_.Tick();
  max_.Tick();
  admob_.Tick();
  networks_.Tick();
  admob_.Flush();
}

}  // namespace services
