// Remote configuration documents from the fuzzer, once as the served answer and once as the cache:
// every fetch answers exactly once (from the source, the cache or the defaults), a document that
// is refused never replaces the cache, and one that is taken is cached as it was read.
#include "services/Json.h"
#include "services/remoteconfig/RemoteConfig.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace services;
namespace fs = std::filesystem;

const fs::path& Dir() {
  static const fs::path dir = [] {
    // In memory where the machine has it: every input writes and reads a few files.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("catgame-remoteconfig-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d / "cache");
    return d;
  }();
  return dir;
}

void Write(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

const char* const kKeys[] = {"InGameAd", "Firstad", "InGameAdInterval", "moreGames", "privacyPolicy", "someKey",
                             "AdmobBanner", "AdInter", "FailAd"};

// One fetch; the origin it answered with.
ConfigOrigin Fetch(SimulatedRemoteConfig& config) {
  int answers = 0;
  ConfigOrigin origin = ConfigOrigin::Default;
  config.FetchCompleted += [&](const ConfigResponse& r) {
    ++answers;
    origin = r.requestOrigin;
  };
  config.FetchConfigs(Attributes{}, Attributes{});
  config.Tick();
  if (answers != 1) std::abort();
  // Every getter of every kind, on what was fetched and on the usual keys.
  for (auto& [key, value] : config.values().items()) {
    config.GetBool(key);
    config.GetFloat(key, 60);
    config.GetString(key, "defaultValue");
    if (!config.HasKey(key)) std::abort();
  }
  for (const char* key : kKeys) {
    config.GetBool(key);
    config.GetFloat(key);
    config.GetString(key);
  }
  return origin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path answer = Dir() / "answer.json";
  const fs::path cache = Dir() / "cache" / "remote-config-cache.json";
  const std::string good = R"({"InGameAd": true, "Firstad": 30})";
  RemoteConfigOptions options;
  options.source = answer.string();
  options.cacheDir = (Dir() / "cache").string();

  // As the answer, over a good cache.
  Write(answer, text);
  Write(cache, good);
  {
    SimulatedRemoteConfig config(options);
    ConfigOrigin origin = Fetch(config);
    std::string cached, error;
    if (!ReadTextFile(cache.string(), cached)) std::abort();
    if (origin == ConfigOrigin::Remote) {
      nlohmann::json reread;
      if (!ParseJson(cached, "cache", reread, error) || reread != config.values()) std::abort();
    } else if (origin != ConfigOrigin::Cached || cached != good || !config.GetBool("InGameAd")) {
      std::abort();
    }
  }

  // As the cache, with no answer.
  fs::remove(answer);
  Write(cache, text);
  {
    SimulatedRemoteConfig config(options);
    if (Fetch(config) == ConfigOrigin::Remote) std::abort();
  }
  return 0;
}
