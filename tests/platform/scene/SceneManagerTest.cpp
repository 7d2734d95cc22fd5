/*
 * Tests scene changes, kept objects, shared assets and templates against a temporary project
 * written to disk. Start writes the scene files and project.json, then SetUpScenes gives back the
 * manager that the tests drive. LoadSceneNow builds within the call and returns a result, while
 * LoadScene and ReloadActive only queue a change that the next world.Step carries out at the end
 * of its frame. Most tests therefore queue, step once and then compare the world, the Trace list
 * and the captured log.
 */
#include "SceneTestSupport.h"

#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

constexpr float kFrame = 1 / 60.0f;

// The name and the fields are pasted in as they are; fields must already be a JSON object, and a
// name with a quote in it would break the text.
std::string ProbeObject(const std::string& name, const std::string& fields = "{}") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Probe", "fields": )" + fields + "}]}";
}

// A comma goes before each entry but the first, so an empty list gives the valid scene {"objects":
// []}.
std::string SceneOf(const std::vector<std::string>& objects) {
  std::string list;
  for (auto& o : objects) list += (list.empty() ? "" : ", ") + o;
  return R"({"objects": [)" + list + "]}";
}

// Kept from its Awake; a later copy (scene 0 loaded again) takes its own object away.
class Keeper : public Component {
 public:
  // Static, so it outlives any single world; the test that uses it has to reset it at the end.
  static inline Ref<Keeper> instance;
  Ref<GameObject> watched;
  void Awake() override {
    // A later copy only asks for its own removal, which happens at the end of a frame, and returns
    // before it can replace the instance or be kept across loads.
    if (instance && instance.get() != this) {
      world().Destroy(&gameObject());
      return;
    }
    instance = this;
    world().KeepAcrossLoads(&gameObject());
  }
  // Start leaves a mark so the test can prove that copies are gone before they would have started.
  void Start() override { Trace().push_back(gameObject().name() + ".KeeperStart"); }
  // Registering the field under its name is what lets a scene document fill it through "fields".
  static void Register(TypeBuilder<Keeper>& t) { t.Field("watched", &Keeper::watched); }
};
PLATFORM_REGISTER_COMPONENT(Keeper);

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Trace().clear(); }
  // Writes the project and the scenes, then sets the world up from them.
  SceneManager& Start(const std::vector<std::pair<std::string, std::string>>& scenes) {
    std::vector<std::string> names;
    for (auto& [name, text] : scenes) {
      names.push_back(name);
      assets.Write("scenes/" + name + ".json", text);
    }
    // The build list follows the order of the argument, so a scene's position there is its build
    // index.
    assets.Write("project.json", ProjectWith(names));
    auto manager = SetUpScenes(world, assets.dir());
    EXPECT_TRUE(manager.ok()) << manager.message();
    return *manager.value();
  }
  TempAssets assets;
  World world;
  LogCapture log;
};

TEST_F(SceneManagerTest, LoadTearsTheOldSceneDownThenBuildsTheNewOneAtTheEndOfTheFrame) {
  auto& scenes = Start({{"First", SceneOf({ProbeObject("Keeper", R"({"keep": true})"), ProbeObject("Old")})},
                        {"Second", SceneOf({ProbeObject("New"), ProbeObject("Newer")})}});
  ASSERT_TRUE(scenes.LoadSceneNow(0).ok());
  world.Step(kFrame);
  auto* keeper = world.FindByPath("Keeper")->GetComponent<Probe>();
  keeper->count = 42;
  auto* old = world.FindByPath("Old")->GetComponent<Probe>();
  // Half a second is about 30 frames and the test runs only two more, so the call is still waiting
  // when its object is destroyed.
  old->Invoke("Ping", 0.5f);
  Trace().clear();

  EXPECT_TRUE(scenes.LoadScene("Second"));
  EXPECT_TRUE(Trace().empty());  // nothing before the end of the frame
  EXPECT_EQ(scenes.activeSceneName(), "First");
  world.Step(kFrame);
  // The old scene is taken down completely before the first new object wakes. Keeper has no entry
  // at all, being neither disabled nor woken again. No Start appears either, because the scene is
  // built at the end of this frame and starts in the next.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Old.OnDisable", "Old.OnDestroy", "New.Awake", "New.OnEnable",
                                               "Newer.Awake", "Newer.OnEnable"}));
  EXPECT_EQ(scenes.activeSceneName(), "Second");
  EXPECT_EQ(scenes.activeSceneIndex(), 1);
  Trace().clear();
  world.Step(kFrame);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"New.Start", "Newer.Start"}));

  // The kept object stays with its state; the old scene's delayed call died with it.
  ASSERT_NE(world.FindByPath("Keeper"), nullptr);
  EXPECT_EQ(world.FindByPath("Keeper")->GetComponent<Probe>(), keeper);
  EXPECT_EQ(keeper->count, 42);
  EXPECT_EQ(world.FindByPath("Old"), nullptr);
  EXPECT_FALSE(world.scheduler().IsPending(old, "Ping"));
  // The count covers what this scene built, New and Newer, and leaves out the kept object.
  EXPECT_TRUE(log.Contains("Loaded scene Second (build index 1, 2 objects)"));
}

TEST_F(SceneManagerTest, AKeptSingletonOutlivesItsLaterCopiesAndLetsGoOfTheOldScene) {
  auto& scenes = Start({{"Zero", SceneOf({R"({"id": "post", "name": "Post"})",
                                          R"({"name": "Manager", "components": [{"type": "Keeper", "fields": {"watched": {"ref": "post"}}}]})"})}});
  ASSERT_TRUE(scenes.LoadSceneNow(0).ok());
  world.Step(kFrame);
  Keeper* first = Keeper::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->watched);
  // Each reload builds another Manager and another Post. The kept Keeper's reference goes empty
  // with the old Post and is not tied to the new one, although it has the same id. Two rounds show
  // that the result holds after the first copy has come and gone.
  for (int reload = 0; reload < 2; ++reload) {
    ASSERT_TRUE(scenes.ReloadActive());
    world.Step(kFrame);  // the load, at the end of this frame
    EXPECT_FALSE(first->watched) << "the old scene's Post is gone";
    world.Step(kFrame);  // the copy's own destroy, at the end of this one
  }
  EXPECT_EQ(Keeper::instance.get(), first);
  EXPECT_EQ(world.FindObjectsOfType<Keeper>(true), std::vector<Keeper*>{first});
  // The trace has not been cleared since SetUp, so its one entry is the original's Start.
  EXPECT_EQ(Trace(), std::vector<std::string>{"Manager.KeeperStart"}) << "copies never start";
  // Without this the static reference would carry over to later tests in the same process.
  Keeper::instance.Reset();
}

TEST_F(SceneManagerTest, ReloadActiveBuildsTheSceneAgainByItsIndex) {
  // Level sits at index 1, so a reload that fell back to the first scene would be noticed. The
  // count goes from 3 in the file to 99 by hand and must be 3 again after the reload.
  auto& scenes = Start({{"Menu", SceneOf({})}, {"Level", SceneOf({ProbeObject("Cat", R"({"count": 3})")})}});
  ASSERT_TRUE(scenes.LoadSceneNow("Level").ok());
  auto* first = world.FindByPath("Cat")->GetComponent<Probe>();
  first->count = 99;
  EXPECT_TRUE(scenes.ReloadActive());
  world.Step(kFrame);
  ASSERT_NE(world.FindByPath("Cat"), nullptr);
  auto* again = world.FindByPath("Cat")->GetComponent<Probe>();
  EXPECT_NE(again, first);
  EXPECT_EQ(again->count, 3);
  EXPECT_EQ(scenes.activeSceneIndex(), 1);
  EXPECT_EQ(world.SceneRoots().size(), 1u);

  EXPECT_TRUE(scenes.LoadScene(0));
  world.Step(kFrame);
  EXPECT_EQ(scenes.activeSceneName(), "Menu");
  // Menu has no objects, so an empty root list proves that Level was removed.
  EXPECT_TRUE(world.SceneRoots().empty());
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedAtOnce) {
  auto& scenes = Start({{"Only", SceneOf({ProbeObject("A")})}});
  ASSERT_TRUE(scenes.LoadSceneNow(0).ok());
  EXPECT_FALSE(scenes.LoadScene("Elsewhere"));
  // Only index 0 exists here, so 3 and -1 fail above and below the range. The step afterwards
  // shows that a refused request leaves nothing queued.
  EXPECT_FALSE(scenes.LoadScene(3));
  EXPECT_FALSE(scenes.LoadScene(-1));
  EXPECT_TRUE(log.Contains("LoadScene: no scene named 'Elsewhere' in the build list"));
  EXPECT_TRUE(log.Contains("LoadScene: no scene at build index 3"));
  world.Step(kFrame);
  EXPECT_NE(world.FindByPath("A"), nullptr);
}

TEST_F(SceneManagerTest, ABrokenSceneLeavesTheCurrentOneAsItWas) {
  auto& scenes = Start({{"Good", SceneOf({ProbeObject("Cat")})},
                        {"Broken", SceneOf({ProbeObject("Fine"), R"({"components": [{"type": "Nope"}]})"})}});
  ASSERT_TRUE(scenes.LoadSceneNow(0).ok());
  world.Step(kFrame);
  Trace().clear();
  // The request is accepted because the name is in the build list; the fault in the file comes to
  // light only when the load runs at the end of the frame, and is then found in lastError and in
  // the log.
  EXPECT_TRUE(scenes.LoadScene("Broken"));
  world.Step(kFrame);
  // An empty trace means two things: Cat was never disabled, and Fine, which comes before the
  // faulty object, never woke.
  EXPECT_TRUE(Trace().empty());
  EXPECT_NE(world.FindByPath("Cat"), nullptr);
  EXPECT_EQ(world.FindByPath("Fine"), nullptr);
  EXPECT_EQ(scenes.activeSceneName(), "Good");
  ASSERT_TRUE(scenes.lastError().has_value());
  EXPECT_TRUE(log.ContainsPrefix(
      "Scene load failed: scenes/Broken.json: objects[1].components[0].type: unknown component type 'Nope'"));
}

TEST_F(SceneManagerTest, ResourcesInstantiateTemplatesByPathWhereTheyPlaceThemselvesOrUnderAParent) {
  auto& scenes = Start({{"Level", SceneOf({R"({"name": "GenerateLevels", "transform": {"position": [10, 0, 0]}})"})}});
  assets.Write("resources/LevelsHome/LevelGem.json", R"({"root": {"name": "LevelGem", "transform": {"position": [1, 2, 3]},
      "components": [{"type": "Probe"}], "children": [{"name": "Gem", "components": [{"type": "Probe"}]}]}})");
  ASSERT_TRUE(scenes.LoadSceneNow(0).ok());
  Trace().clear();

  GameObject* gem = Resources::Instantiate(world, "LevelsHome/LevelGem");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->parent(), nullptr);
  EXPECT_EQ(gem->transform().position(), Vec3(1, 2, 3));
  // Awake and OnEnable have run by the time Instantiate returns; no step is needed.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"LevelGem.Awake", "LevelGem.OnEnable", "Gem.Awake", "Gem.OnEnable"}));

  GameObject* holder = world.FindByPath("GenerateLevels");
  // The parsed template is kept for the run: a changed file is not read again.
  assets.Write("resources/LevelsHome/LevelGem.json", R"({"root": {"name": "Changed"}})");
  GameObject* under = Resources::Instantiate(world, "LevelsHome/LevelGem", holder);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->name(), "LevelGem");
  EXPECT_EQ(under->parent(), holder);
  // The template's position is taken as local to the parent: 1 plus the holder's 10 gives 11.
  EXPECT_EQ(under->transform().position(), Vec3(11, 2, 3));

  GameObject* placed = Resources::Instantiate(world, "LevelsHome/LevelGem", Vec3(4, 0, 4), Identity());
  ASSERT_NE(placed, nullptr);
  // The position is compared as Probe saw it in Awake, so the placement has to be set before the
  // callbacks run and not after them.
  EXPECT_EQ(placed->GetComponent<Probe>()->awakePosition, Vec3(4, 0, 4));

  EXPECT_EQ(Resources::Instantiate(world, "LevelsHome/Nope"), nullptr);
  EXPECT_TRUE(log.ContainsPrefix("Resources: cannot instantiate 'LevelsHome/Nope': resources/LevelsHome/Nope.json: "));
  // A path that climbs out of the resources folder gives null too, although project.json does
  // exist there.
  EXPECT_EQ(Resources::Instantiate(world, "../project"), nullptr);
  // The three roots are GenerateLevels, gem and placed; the second copy hangs under the holder,
  // and the failed calls added none.
  EXPECT_EQ(world.SceneRoots().size(), 3u);
}

TEST_F(SceneManagerTest, NestedTemplatesTakeOverridesFromTheOutsideInward) {
  // Builds three layers: Wheel sets values on its hub, Cart places Wheel twice and overrides one
  // of them, and the scene places Cart and overrides again. An object inside a placed template is
  // addressed by the placement's id and its own, as in "front/hub".
  assets.Write("resources/Parts/Wheel.json", R"({"root": {"name": "Wheel", "components": [{"type": "Probe", "fields": {"count": 1}}],
      "children": [{"id": "hub", "name": "Hub", "components": [{"type": "Probe", "fields": {"label": "hub", "count": 1}}]}]}})");
  assets.Write("resources/Parts/Cart.json", R"({"root": {"name": "Cart",
      "components": [{"type": "Probe", "fields": {"partner": {"ref": "front/hub"}}}],
      "children": [
        {"template": "Parts/Wheel", "id": "front", "transform": {"position": [1, 0, 0]},
         "overrides": {"hub": {"fields": {"Probe": {"label": "front hub", "count": 2}}}}},
        {"template": "Parts/Wheel", "id": "back", "name": "Back"}]}})");
  auto& scenes = Start({{"Level", SceneOf({R"({"id": "post", "name": "Post"})",
                                          R"({"template": "Parts/Cart", "id": "cart", "name": "MyCart",
                                              "fields": {"Probe": {"target": {"ref": "post"}}},
                                              "overrides": {"front/hub": {"active": false, "fields": {"Probe": {"count": 9}}}}})"})}});
  auto loaded = scenes.LoadSceneNow(0);
  ASSERT_TRUE(loaded.ok()) << loaded.message();

  GameObject* cart = world.FindByPath("MyCart");
  // The front wheel has an id but no name of its own, so it keeps the template's name Wheel. The
  // back one is renamed, and its path changes with it.
  GameObject* frontHub = world.FindByPath("MyCart/Wheel/Hub");
  GameObject* backHub = world.FindByPath("MyCart/Back/Hub");
  ASSERT_TRUE(cart && frontHub && backHub);
  EXPECT_EQ(world.FindByPath("MyCart/Wheel")->transform().localPosition(), Vec3(1, 0, 0));
  auto* front = frontHub->GetComponent<Probe>();
  EXPECT_EQ(front->label, "front hub");  // the cart's override
  // The count goes from 1 in Wheel to 2 in Cart to 9 in the scene. The label stays "front hub"
  // because the scene's override does not mention it: overrides replace single fields, not the
  // whole component.
  EXPECT_EQ(front->count, 9);            // the scene's override wins over the cart's
  EXPECT_FALSE(frontHub->activeSelf());
  // The back wheel comes from the same template, so overrides of one placement must not reach the
  // other.
  EXPECT_EQ(backHub->GetComponent<Probe>()->label, "hub");
  EXPECT_EQ(backHub->GetComponent<Probe>()->count, 1);
  EXPECT_EQ(cart->GetComponent<Probe>()->partner.get(), front);
  // Fields given at the placement apply to the template's root and may point at objects of the
  // scene, while partner was resolved among the ids inside Cart.
  EXPECT_EQ(cart->GetComponent<Probe>()->target.get(), world.FindByPath("Post"));
}

TEST_F(SceneManagerTest, TemplateErrorsNameTheTemplateAndWhereItWasPlaced) {
  // A places B and B places A again. The cycle is reported in B, where the repeated template is
  // asked for.
  assets.Write("resources/Loop/A.json", R"({"root": {"children": [{"template": "Loop/B"}]}})");
  assets.Write("resources/Loop/B.json", R"({"root": {"children": [{"template": "Loop/A"}]}})");
  assets.Write("resources/Bad/Field.json", R"({"root": {"components": [{"type": "Probe", "fields": {"count": true}}]}})");
  auto& scenes = Start({{"Cycle", SceneOf({ProbeObject("Fine"), R"({"template": "Loop/A"})"})},
                        {"Field", SceneOf({R"({"template": "Bad/Field"})"})},
                        {"Override", SceneOf({R"({"template": "Bad/Field", "overrides": {"nobody": {}}})"})},
                        {"Missing", SceneOf({R"({"template": "Bad/Nothing"})"})}});
  struct Case {
    int scene;
    std::vector<std::string> pieces;
  };
  // The scene numbers follow the order given to Start. Case 2 places the template with the faulty
  // field as well, yet the message has to name the unknown override id.
  for (const Case& c : std::vector<Case>{
           {0, {"resources/Loop/B.json: root.children[0].template", "cycle in templates: Loop/A -> Loop/B -> Loop/A"}},
           {1, {"resources/Bad/Field.json: root.components[0].fields.count", "wrong type", "placed by scenes/Field.json: objects[0]"}},
           {2, {"scenes/Override.json: objects[0].overrides.nobody", "dangling reference"}},
           {3, {"resources/Bad/Nothing.json", "no template at this path", "placed by scenes/Missing.json: objects[0]"}}}) {
    auto loaded = scenes.LoadSceneNow(c.scene);
    ASSERT_FALSE(loaded.ok());
    for (auto& piece : c.pieces) EXPECT_NE(loaded.message().find(piece), std::string::npos) << loaded.message();
    EXPECT_TRUE(world.SceneRoots().empty()) << loaded.message();
  }
  world.Step(kFrame);
  EXPECT_TRUE(Trace().empty());
}

TEST_F(SceneManagerTest, SharedAssetsLiveAcrossLoads) {
  // Both scenes declare the same red material. Turning it green between the loads shows which one
  // the second scene gets: the existing object, with its change, and not a fresh one from the
  // file.
  const std::string material = R"("assets": [{"kind": "Material", "name": "CatFur", "color": [1, 0, 0, 1]}])";
  auto& scenes = Start(
      {{"One", "{" + material + R"(, "objects": [)" + ProbeObject("A", R"({"material": {"asset": "CatFur"}})") + "]}"},
       {"Two", "{" + material + R"(, "objects": [)" + ProbeObject("B", R"({"material": {"asset": "CatFur"}})") + "]}"}});
  ASSERT_TRUE(scenes.LoadSceneNow("One").ok());
  auto fur = world.FindByPath("A")->GetComponent<Probe>()->material;
  ASSERT_TRUE(fur);
  fur->color = Color::Green();
  ASSERT_TRUE(scenes.LoadSceneNow("Two").ok());
  auto seen = world.FindByPath("B")->GetComponent<Probe>()->material;
  EXPECT_EQ(seen, fur);
  EXPECT_EQ(seen->color, Color::Green());
}

TEST_F(SceneManagerTest, TheProjectsFixedStepDrivesTheWorld) {
  // The files are written by hand because Start passes only scene names to ProjectWith and leaves
  // no room for physics settings.
  assets.Write("scenes/Level.json", SceneOf({}));
  assets.Write("project.json", R"({"buildList": ["Level"], "physics": {"fixedTimestep": 0.05}})");
  ASSERT_TRUE(SetUpScenes(world, assets.dir()).ok());
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.05f);
}

TEST_F(SceneManagerTest, SceneBuiltHooksRunAfterTheCreationCallbacks) {
  auto& scenes = Start({{"Level", SceneOf({ProbeObject("Cat")})}});
  int calls = 0;
  scenes.OnSceneBuilt.push_back([&](World& w) {
    ++calls;
    Trace().push_back("hook");
    EXPECT_NE(w.FindByPath("Cat"), nullptr);
  });
  ASSERT_TRUE(scenes.LoadSceneNow(0).ok());
  // The hook comes last, so it sees objects that are already awake and enabled.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Cat.Awake", "Cat.OnEnable", "hook"}));
  scenes.ReloadActive();
  world.Step(kFrame);
  // The hook stays registered, so it runs for the immediate load and again for the queued reload.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace scenetest
