// The binary on a copy of the assets with one file spoiled: its own scene data stops the start
// with a message naming the file, the place and the reason (exit 1); a service's config is
// reported and the game goes on with the built-in defaults.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string output;
};

Outcome RunGame(const fs::path& assets) {
  // From a folder of its own, so nothing is found by a path relative to the source tree.
  std::string command = "cd '" + assets.parent_path().string() + "' && " + std::string(CATGAME_BINARY) + " --headless --fresh --seconds 0.2 --log-level error --assets '" +
                        assets.string() + "' 2>&1";
  Outcome o;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return o;
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) o.output.append(buffer.data(), got);
  int status = pclose(pipe);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

// Replaces the first match of `from` in the file.
void Spoil(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << file << ": " << from;
  s.replace(at, from.size(), to);
  std::ofstream(file, std::ios::trunc) << s;
}

TEST(BadData, OwnDataStopsTheStartAndAServiceConfigFallsBack) {
  const fs::path shipped = CATGAME_ASSETS_DIR;
  const fs::path assets = fs::temp_directory_path() / ("catgame-baddata-" + std::to_string(::getpid()));
  struct Case {
    const char* file;
    std::string from, to;
    int code;
    std::string said;
  };
  const Case cases[] = {
      {"scenes/Consent.json", "\"objects\": [", "\"objects\": [1e400, ", 1,
       "scenes/Consent.json: objects[0]: number out of range at line"},
      {"project.json", "{", "{\"far\": -1e999, ", 1, "project.json: far: number out of range"},
      {"config/ads.json", "{", "{\"max\": {\"banner\": 1e400}, ", 0,
       ":20: /max/banner: number out of range: 1e400 (running with the built-in defaults)"},
      {"config/ad-networks.json", "{", "{\"admob\": {\"banner\": {\"showSeconds\": 2e308}}, ", 0,
       "/admob/banner/showSeconds: number out of range: 2e308 (running with the built-in defaults)"},
  };
  for (const Case& c : cases) {
    fs::remove_all(assets);
    fs::copy(shipped, assets, fs::copy_options::recursive);
    Spoil(assets / c.file, c.from, c.to);
    Outcome o = RunGame(assets);
    EXPECT_EQ(o.code, c.code) << c.file << "\n" << o.output;
    EXPECT_NE(o.output.find(c.said), std::string::npos) << c.file << "\n" << o.output;
    // The folder's other files still serve: the remote configuration comes from this run's assets.
    if (c.code == 0)
      EXPECT_EQ(o.output.find("Remote configuration fetch failed"), std::string::npos) << c.file << "\n" << o.output;
  }
  // A folder where the first scene's file belongs says so.
  fs::remove_all(assets);
  fs::copy(shipped, assets, fs::copy_options::recursive);
  fs::remove(assets / "scenes/Consent.json");
  fs::create_directories(assets / "scenes/Consent.json");
  Outcome o = RunGame(assets);
  EXPECT_EQ(o.code, 1) << o.output;
  EXPECT_NE(o.output.find("scenes/Consent.json: is a folder, not a file"), std::string::npos) << o.output;
  fs::remove_all(assets);
}

}  // namespace
