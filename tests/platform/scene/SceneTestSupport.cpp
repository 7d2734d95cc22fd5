/*
 * Gives the scene tests a shared callback log, a component whose fields and operations can be
 * reached by name, and a temporary folder for the files they load. Probe callbacks go through Note
 * into the one list that Trace returns, so their order can be compared across objects. That list
 * lasts as long as the process and nothing here empties it, so a test that compares it whole must
 * clear it first.
 */
#include "SceneTestSupport.h"

#include <fstream>
#include <random>

namespace scenetest {

std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

void Probe::Awake() {
  Note("Awake");
  // Copied at this moment, so a test can tell where the object stood even if it moves later.
  awakePosition = transform().position();
  if (keep) world().KeepAcrossLoads(&gameObject());
}

void Probe::Note(const char* callback) { Trace().push_back(gameObject().name() + "." + callback); }

void Probe::Register(TypeBuilder<Probe>& t) {
  t.Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("flag", &Probe::flag)
      .Field("label", &Probe::label)
      .Field("offset", &Probe::offset)
      .Field("tint", &Probe::tint)
      .Field("target", &Probe::target)
      .Field("marker", &Probe::marker)
      .Field("partner", &Probe::partner)
      .Field("material", &Probe::material)
      .Field("curve", &Probe::curve)
      .Field("numbers", &Probe::numbers)
      .Field("objects", &Probe::objects)
      .Field("onPress", &Probe::onPress)
      .Field("keep", &Probe::keep)
      .Op<&Probe::Ping>("Ping")
      .Op<&Probe::Add>("Add");
}

PLATFORM_REGISTER_COMPONENT(Marker);
PLATFORM_REGISTER_COMPONENT(Probe);

TempAssets::TempAssets() {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("scene-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
}

TempAssets::~TempAssets() {
  std::error_code ec;
  // The error_code overload reports a failure without throwing; an exception leaving a destructor
  // would end the program.
  std::filesystem::remove_all(dir_, ec);
}

void TempAssets::Write(const std::string& relative, const std::string& text) const {
  auto path = dir_ / relative;
  // ofstream does not create folders, so a path like scenes/A.json needs its parent made first.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string ProjectWith(const std::vector<std::string>& scenes) {
  std::string list;
  // For A and B the first pass adds "A" and the second adds , "B". Names go in unescaped, so they
  // must not contain quotes.
  for (auto& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
  return R"({"buildList": [)" + list + R"(], "tags": ["Untagged", "Player", "Item"],
            "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "GroundedItem", "Item"]})";
}

}  // namespace scenetest
