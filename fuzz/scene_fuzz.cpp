// Scene documents from the fuzzer: the loader must return an error or a scene, never crash, and
// leave nothing behind when it fails.
#include "platform/scene/Json.h"
#include "platform/scene/SceneLoader.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using namespace platform;

// Offers the loader a wide spread of field types to convert: plain values, vectors, references to
// objects and components, shared assets, lists and a callback list. Poke and Take give those
// callbacks one target without an argument and one with.
class FuzzThing : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string text;
  Vec2 v2{0};
  Vec3 v3{0};
  Color tint;
  Ref<GameObject> object;
  Ref<FuzzThing> other;
  std::shared_ptr<Material> material;
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<AnimationCurve> curve;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> objects;
  CallbackList calls;
  void Poke() {}
  void Take(int n) { count = n; }
  static void Register(TypeBuilder<FuzzThing>& t) {
    t.Field("count", &FuzzThing::count)
        .Field("speed", &FuzzThing::speed)
        .Field("flag", &FuzzThing::flag)
        .Field("text", &FuzzThing::text)
        .Field("v2", &FuzzThing::v2)
        .Field("v3", &FuzzThing::v3)
        .Field("tint", &FuzzThing::tint)
        .Field("object", &FuzzThing::object)
        .Field("other", &FuzzThing::other)
        .Field("material", &FuzzThing::material)
        .Field("sprite", &FuzzThing::sprite)
        .Field("curve", &FuzzThing::curve)
        .Field("numbers", &FuzzThing::numbers)
        .Field("objects", &FuzzThing::objects)
        .Field("calls", &FuzzThing::calls)
        .Op<&FuzzThing::Poke>("Poke")
        .Op<&FuzzThing::Take>("Take");
  }
};
// Has no registered fields, so a document that sets one on it names something that is not there.
class FuzzTag : public Component {};
PLATFORM_REGISTER_COMPONENT(FuzzThing);
PLATFORM_REGISTER_COMPONENT(FuzzTag);

// A few templates, one of them in a cycle, so placements and overrides get exercised.
const std::map<std::string, std::shared_ptr<const nlohmann::json>>& Templates() {
  // Parsed on the first call and kept for later inputs. The documents are shared as const, so one
  // input cannot alter what the next one sees.
  static const auto templates = [] {
    std::map<std::string, std::shared_ptr<const nlohmann::json>> t;
    auto add = [&](const char* path, const char* text) {
      t[path] = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    };
    // A has ids on its root, component and child, which a document can aim at. B places A inside
    // itself under another id, and Loop contains itself, so expanding it would not end unless the
    // loader stops it.
    add("A", R"({"root": {"id": "r", "name": "A", "components": [{"type": "FuzzThing", "id": "t"}],
                          "children": [{"id": "c", "name": "C", "components": [{"type": "FuzzTag"}]}]}})");
    add("B", R"({"root": {"name": "B", "children": [{"template": "A", "id": "inner"}]}})");
    add("Loop", R"({"root": {"children": [{"template": "Loop"}]}})");
    return t;
  }();
  return templates;
}

}  // namespace

// The input has no terminating zero, so it is passed with its length. Text that does not parse is
// an ordinary outcome and not a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!doc) return 0;
  // A new world for each input, so the checks for leftovers below start from nothing and a finding
  // can be repeated from its input alone.
  World world;
  world.layers().SetName(6, "GroundedItem");
  LoadOptions options;
  // Stands in for template files: path "A" yields its document under the name resources/A.json,
  // and an unknown path yields an error the loader has to pass on or handle.
  options.templates = [](std::string_view path) -> LoadResult<TemplateDocument> {
    auto it = Templates().find(std::string(path));
    if (it == Templates().end()) return LoadError{"", "", "no template", ""};
    return TemplateDocument{it->second, "resources/" + it->first + ".json"};
  };
  auto built = LoadSceneDocument(world, doc.value(), "fuzz.json", options);
  if (!built) {
    // A failed load must leave no scene roots and no assets, and must say why. Aborting turns a
    // breach into a crash that the fuzzer records.
    if (!world.SceneRoots().empty() || world.assets().Count() != 0) std::abort();  // half-built
    if (built.message().empty()) std::abort();
    return 0;
  }
  // A scene that loads must also run. The first step comes before the callbacks are fired with 3
  // as argument, and the second runs whatever they left for a later frame.
  world.Step(1 / 60.0f);
  for (auto* root : built->roots)
    if (auto* t = root->GetComponent<FuzzThing>()) t->calls.Fire(3);
  world.Step(1 / 60.0f);
  return 0;
}
