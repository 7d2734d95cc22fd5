// The road a player takes, in a 1280 x 720 window, pictured on the way: a fresh installation's
// consent, the start screen, Play, the intro, play once the tutorial's first steps are done, and
// Mom chasing the cat after the first throw. Each picture is checked for being drawn by what holds
// whatever the models and the light look like: more than a colour or two, a 3D view with something
// in it, the buttons in their colours where the scene places them, and Mom close and in view
// (hiding her changes much of the middle of the frame, in her colours). The pictures stay in the
// build tree. The second case walks the same road through scripts/screenshot-road.json, the
// scenario scripts/make-screenshots draws the README's pictures from, and checks them alike.
#include "game/gameplay/characters/Granny.h"
#include "host/Run.h"
#include "host/desktop/AdOverlay.h"
#include "host/desktop/Desktop.h"
#include "host/desktop/Png.h"
#include "host/desktop/VirtualDisplay.h"
#include "host/scenario/Scenario.h"
#include "host/scenario/Screenshot.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "services/Services.h"
#include "WindowPictures.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace host::testing {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::World;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Where the road puts the cat and Mom for the throw, in the living room's long, open middle; the
// chase picture is taken once she has come this close to the cat.
const Vec3 kCatForTheThrow{1.0f, 0.32f, -3.0f};
const Vec3 kMomForTheThrow{-4.5f, 0.0f, -3.0f};
constexpr float kChaseCloseness = 2.8f;

// The UI elements the checks look for, under the canvases of the three scenes.
constexpr const char* kPlayButton = "MenuCanvas/HomeScreen/PlayButton";
constexpr const char* kSkipButton = "StartCutScene/IntroCanvas/SkipBtn";
constexpr const char* kPauseButton = "GamePlayCanvas/PauseBtn";
constexpr const char* kJumpButton = "GamePlayCanvas/PlayerControlls/OtherButtons/JumpBtn";
// And the buttons the road clicks on its way.
constexpr const char* kConsentOk = "FirstRunCanvas/ConsentPanel/OkButton";
constexpr const char* kWelcomeOk = "GamePlayCanvas/Tutorial/StartPanel/OkBtn";
constexpr const char* kInstructionsOk = "GamePlayCanvas/Tutorial/InstructionPanel/OkBtn";
constexpr const char* kPickButton = "GamePlayCanvas/PlayerControlls/OtherButtons/PickBtn";
constexpr const char* kThrowButton = "GamePlayCanvas/PlayerControlls/OtherButtons/ThrowBtn";

// A rectangle of picture pixels: columns [x0, x1), rows [y0, y1) counted from the top.
struct Placed {
  PixelRect rect;
  Color colour;
};

// A picture and what the world showed when it was taken.
struct Picture {
  RgbaImage image;
  std::map<std::string, Placed> elements;  // the drawn ones of the list above, by path
  std::vector<Color> momColours;           // her drawn parts' strong colours
  float momDistance = -1;                  // from the camera; -1 when she is not out
  float momDegreesOffAim = 180;            // between the camera's view and the line to her
  bool momChasing = false;
};

// Where an element is drawn: its canvas stretched over the window.
PixelRect PlacedRect(const GameObject& object) {
  const platform::Canvas* canvas = platform::RootCanvasOf(object);
  platform::UiRect r = object.GetComponent<platform::RectTransform>()->ScreenRect();
  Vec2 scale = Vec2(kWidth, kHeight) / canvas->size;
  auto px = [](float v) { return static_cast<int>(std::lround(v)); };
  return {px(r.min.x * scale.x), kHeight - px(r.max.y * scale.y), px(r.max.x * scale.x), kHeight - px(r.min.y * scale.y)};
}

GameObject* MainCamera(World& world) {
  if (GameObject* tagged = world.FindWithTag("MainCamera")) return tagged;
  return world.Find("Main Camera");
}

void Hsv(float r, float g, float b, float& hue, float& saturation, float& value) {
  float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  value = hi;
  saturation = hi > 0 ? (hi - lo) / hi : 0;
  if (hi == lo) {
    hue = 0;
  } else if (hi == r) {
    hue = 60 * std::fmod((g - b) / (hi - lo) + 6, 6.0f);
  } else if (hi == g) {
    hue = 60 * ((b - r) / (hi - lo) + 2);
  } else {
    hue = 60 * ((r - g) / (hi - lo) + 4);
  }
}

// Reads what the checks need from the world at the moment of a picture.
Picture Describe(World& world) {
  Picture picture;
  // Only what the host draws: an element on a canvas that is not showing is not there.
  std::vector<platform::UiDrawItem> drawn = platform::BuildUiDrawList(world);
  for (const char* path : {kPlayButton, kSkipButton, kPauseButton, kJumpButton}) {
    GameObject* o = world.FindByPath(path);
    for (const platform::UiDrawItem& item : drawn)
      if (o && item.object == o && item.image) picture.elements[path] = {PlacedRect(*o), item.image->color};
  }
  GameObject* mom = world.FindByPath("Mom");
  GameObject* camera = MainCamera(world);
  if (mom && mom->activeInHierarchy() && camera) {
    GameObject* body = world.FindByPath("Mom/Model/Body");
    Vec3 to = (body ? body : mom)->transform().position() - camera->transform().position();
    picture.momDistance = glm::length(to);
    float cosine = glm::dot(glm::normalize(to), glm::normalize(camera->transform().forward()));
    picture.momDegreesOffAim = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    auto* granny = mom->GetComponent<Granny>();
    picture.momChasing = granny && granny->FollowPlayer;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      if (auto* r = o.GetComponent<platform::MeshRenderer>(); r && r->enabled()) {
        Color c = r->color;
        if (r->material) c = {c.r * r->material->color.r, c.g * r->material->color.g, c.b * r->material->color.b, 1};
        float h, s, v;
        Hsv(c.r, c.g, c.b, h, s, v);
        if (s >= 0.3f && v >= 0.2f) picture.momColours.push_back(c);
      }
      for (size_t i = 0; i < o.ChildCount(); ++i) visit(*o.GetChild(i));
    };
    visit(*mom);
  }
  return picture;
}

// ---- What a drawn picture shows ----

int ColourKey(const uint8_t* p) { return (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4); }

// Colours to 4 bits a channel inside a rect: how many, and the share of the commonest.
void Colours(const RgbaImage& image, const PixelRect& r, size_t& distinct, float& commonest) {
  std::map<int, int> counts;
  int all = 0, most = 0;
  for (int y = std::max(0, r.y0); y < std::min(image.height, r.y1); ++y)
    for (int x = std::max(0, r.x0); x < std::min(image.width, r.x1); ++x) {
      most = std::max(most, ++counts[ColourKey(image.At(x, y))]);
      ++all;
    }
  distinct = counts.size();
  commonest = all ? static_cast<float>(most) / static_cast<float>(all) : 1;
}

// The share of a rect, 3 pixels in from its edges, showing a colour. A translucent element lets up
// to (1 - alpha) of what is behind through; generated textures add a faint check.
float ShareShowing(const RgbaImage& image, const Placed& element) {
  int tolerance = static_cast<int>(std::ceil((1 - element.colour.a) * 255)) + 28;
  return ShareShowing(image, element.rect, element.colour, tolerance, 3);
}

// A flat screen of buttons may be mostly its background; a 3D view is not.
void ExpectDrawn(const Picture& picture, size_t fewestColours, float mostOfOneColour) {
  ASSERT_EQ(picture.image.width, kWidth);
  ASSERT_EQ(picture.image.height, kHeight);
  size_t distinct;
  float commonest;
  Colours(picture.image, {0, 0, kWidth, kHeight}, distinct, commonest);
  EXPECT_GE(distinct, fewestColours) << "a frame that failed to draw has a colour or two";
  EXPECT_LT(commonest, mostOfOneColour) << "one colour covers nearly all the frame";
}

// The middle of the frame, where the 3D view shows between the HUD's edges.
void ExpectAViewInTheMiddle(const Picture& picture) {
  size_t distinct;
  float commonest;
  Colours(picture.image, {kWidth / 4, kHeight / 4, kWidth * 3 / 4, kHeight * 3 / 4}, distinct, commonest);
  EXPECT_GE(distinct, 16u) << "the middle of the 3D view is empty or flat";
  EXPECT_LT(commonest, 0.6f) << "one colour covers most of the middle of the 3D view";
}

void ExpectShows(const Picture& picture, const char* path, float share) {
  auto it = picture.elements.find(path);
  ASSERT_NE(it, picture.elements.end()) << path << " was not up";
  EXPECT_GE(ShareShowing(picture.image, it->second), share) << path << " is not drawn in its colour where it is placed";
}

// Mom in the chase picture: hiding her changes a tall block of pixels about the middle, a good
// share of them in her own colours.
void ExpectMomCloseAndInView(const Picture& chase, const Picture& withoutMom) {
  EXPECT_GE(chase.momDistance, 0) << "Mom was not out";
  EXPECT_TRUE(chase.momChasing) << "Mom was not after the cat";
  EXPECT_LT(chase.momDistance, kChaseCloseness + 1.5f);
  EXPECT_LT(chase.momDegreesOffAim, 20);
  ASSERT_EQ(withoutMom.image.width, kWidth);
  ASSERT_EQ(withoutMom.image.height, kHeight);
  int changed = 0, inHerColours = 0;
  PixelRect box{kWidth, kHeight, 0, 0};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* a = chase.image.At(x, y);
      const uint8_t* b = withoutMom.image.At(x, y);
      if (std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) <= 24) continue;
      ++changed;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
      float h, s, v;
      Hsv(a[0] / 255.0f, a[1] / 255.0f, a[2] / 255.0f, h, s, v);
      for (const Color& c : chase.momColours) {
        float ch, cs, cv;
        Hsv(c.r, c.g, c.b, ch, cs, cv);
        float apart = std::abs(h - ch);
        if (s >= 0.2f && v >= 0.08f && std::min(apart, 360 - apart) <= 25) {
          ++inHerColours;
          break;
        }
      }
    }
  EXPECT_GE(changed, kWidth * kHeight / 50) << "Mom covers too little of the frame to be close";
  EXPECT_GE(box.y1 - box.y0, kHeight * 35 / 100) << "Mom stands too small in the frame";
  int middle = (box.x0 + box.x1) / 2;
  EXPECT_GT(middle, kWidth / 4);
  EXPECT_LT(middle, kWidth * 3 / 4) << "Mom is off to the side";
  if (!chase.momColours.empty()) {
    EXPECT_GE(inHerColours, changed / 7) << "what hiding Mom changes is hardly in her colours";
  }
}

// Every check of the road's pictures, by name.
void ExpectTheRoadDrawn(const std::map<std::string, Picture>& pictures) {
  for (const char* name : {"menu", "intro", "play", "chase", "chase-without-mom"})
    ASSERT_TRUE(pictures.count(name)) << "no picture of " << name;
  {
    SCOPED_TRACE("menu");
    const Picture& menu = pictures.at("menu");
    ExpectDrawn(menu, 12, 0.9f);
    ExpectShows(menu, kPlayButton, 0.5f);
  }
  {
    SCOPED_TRACE("intro");
    const Picture& intro = pictures.at("intro");
    ExpectDrawn(intro, 24, 0.5f);
    ExpectAViewInTheMiddle(intro);
    ExpectShows(intro, kSkipButton, 0.5f);
    EXPECT_FALSE(intro.elements.count(kPauseButton)) << "the HUD is up over the intro";
  }
  {
    SCOPED_TRACE("play");
    const Picture& play = pictures.at("play");
    ExpectDrawn(play, 24, 0.5f);
    ExpectAViewInTheMiddle(play);
    ExpectShows(play, kPauseButton, 0.5f);
    ExpectShows(play, kJumpButton, 0.5f);
  }
  {
    SCOPED_TRACE("chase");
    const Picture& chase = pictures.at("chase");
    ExpectDrawn(chase, 24, 0.5f);
    ExpectAViewInTheMiddle(chase);
    ExpectMomCloseAndInView(chase, pictures.at("chase-without-mom"));
  }
}

std::filesystem::path PicturesDir(const std::string& road) {
  std::filesystem::path dir = std::filesystem::path(CATGAME_ROAD_PICTURES_DIR) / road;
  std::filesystem::create_directories(dir);
  return dir;
}

// ---- The road clicked in the window ----

void Push(SDL_Event e) { SDL_PushEvent(&e); }

void RightButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

void MouseTo(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  Push(e);
}

void Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  Push(e);
}

GameObject* Shown(World& world, const char* path) {
  GameObject* o = world.FindByPath(path);
  return o && o->activeInHierarchy() ? o : nullptr;
}

bool ClickIfShown(World& world, const char* path) {
  GameObject* o = Shown(world, path);
  if (!o) return false;
  PixelRect r = PlacedRect(*o);
  Click({(r.x0 + r.x1) / 2.0f, (r.y0 + r.y1) / 2.0f});
  return true;
}

void Aim(World& world, const char* path) {
  GameObject* camera = MainCamera(world);
  GameObject* target = world.FindByPath(path);
  if (camera && target) camera->transform().LookAt(target->transform().position());
}

// Her body at the cat's eye height, so all of her is in the frame; her own place when her figure
// is built otherwise.
void AimAtMom(World& world) { Aim(world, world.FindByPath("Mom/Model/Body") ? "Mom/Model/Body" : "Mom"); }

void Place(World& world, const char* path, Vec3 position, std::optional<Vec3> euler = std::nullopt) {
  if (GameObject* o = world.FindByPath(path)) {
    o->transform().SetPosition(position);
    if (euler) o->transform().SetEulerAngles(*euler);
  }
}

bool InScene(World& world, const char* name) {
  return platform::SceneManager::Of(world).activeSceneName() == name;
}

std::string TextOf(World& world, const char* path) {
  GameObject* o = world.FindByPath(path);
  auto* text = o ? o->GetComponent<platform::Text>() : nullptr;
  return text ? text->text : "";
}

// The road as steps, one finishing per frame: a step answers true when it is done.
class Road {
 public:
  using Step = std::function<bool(World&)>;

  // Waits for what `what` says, and names it when the road stops there.
  Road& When(std::string what, std::function<bool(World&)> holds) { return Add(std::move(holds), std::move(what)); }
  Road& Do(std::function<void(World&)> act) {
    return Add([act = std::move(act)](World& w) {
      act(w);
      return true;
    });
  }
  Road& Wait(int frames) {
    return Add([left = frames](World&) mutable { return --left <= 0; });
  }
  // The next frame drawn is pictured under this name.
  Road& Picture(std::string name) {
    return Add([this, name = std::move(name)](World&) {
      next_ = name;
      return true;
    });
  }

  void AfterFrame(World& world) {
    if (!steps_.empty() && steps_.front().step(world)) {
      if (!steps_.front().what.empty()) passed_ = steps_.front().what;
      steps_.pop_front();
    }
    // Done once the last picture is taken, which is in the next frame.
    if (steps_.empty() && next_.empty() && !quitting_) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      Push(quit);
      quitting_ = true;
    }
  }
  std::string TakeNext() { return std::exchange(next_, ""); }
  // Where the road stopped: "" at its end.
  std::string StoppedAt() const {
    if (steps_.empty()) return "";
    return "stopped after \"" + passed_ + "\", " + std::to_string(steps_.size()) + " steps before its end";
  }

 private:
  struct Named {
    Step step;
    std::string what;
  };
  Road& Add(Step step, std::string what = "") {
    steps_.push_back({std::move(step), std::move(what)});
    return *this;
  }
  std::deque<Named> steps_;
  std::string passed_ = "the start";
  std::string next_;
  bool quitting_ = false;
};

constexpr double kFrameTime = 0.05;
constexpr int Frames(double seconds) { return static_cast<int>(seconds / kFrameTime + 0.5); }

class RoadPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    display_ = std::make_unique<VirtualDisplay>();
    std::string reason;
    if (!display_->Start(kWidth, kHeight, reason)) GTEST_SKIP() << "no virtual display: " << reason;
  }
  void TearDown() override { display_.reset(); }

  std::unique_ptr<VirtualDisplay> display_;
};

// No ad fills on this road: the pictures show the game, not the networks' boxes.
const char* kNoFill = R"({
  "max": {"interstitial": {"fill": "never"}, "rewarded": {"fill": "never"}, "appOpen": {"fill": "never"},
          "banner": {"fill": "never"}, "mrec": {"fill": "never"}},
  "admob": {"interstitial": {"fill": "never"}, "rewarded": {"fill": "never"}, "appOpen": {"fill": "never"},
            "appOpen2": {"fill": "never"}, "banner": {"fill": "never"}, "banner2": {"fill": "never"},
            "mrec": {"fill": "never"}}})";

TEST_F(RoadPictures, TheRoadClickedInTheWindowIsPicturedDrawn) {
  host::RunConfig config;
  config.assetsDir = CATGAME_ASSETS_DIR;
  config.prefsPath = "";  // a fresh installation
  config.seed = 1;
  config.memoryMB = 2048;
  config.reachability = platform::Reachability::LocalNetwork;
  auto built = host::BuildWorld(config);
  ASSERT_TRUE(built) << built.message();
  World& world = *built.value();
  auto* services = services::Services::Of(world);
  ASSERT_NE(services, nullptr);
  std::string error;
  ASSERT_TRUE(services->adNetworks().Apply(nlohmann::json::parse(kNoFill), "no fill", error)) << error;
  ASSERT_TRUE(platform::SceneManager::Of(world).LoadSceneNow(0));

  Road road;
  road.When("the consent's OK clicked", [](World& w) { return ClickIfShown(w, kConsentOk); })
      .When("the start screen", [](World& w) { return InScene(w, "MainMenu") && Shown(w, kPlayButton); })
      .Wait(Frames(1))
      .Picture("menu")
      .When("Play clicked", [](World& w) { return ClickIfShown(w, kPlayButton); })
      .When("the gameplay scene", [](World& w) { return InScene(w, "Cat Main GamePlay"); })
      // Mom has come in by the doors and stands over the cat.
      .Wait(Frames(8))
      .Picture("intro")
      .When("the tutorial's start panel OK clicked", [](World& w) { return ClickIfShown(w, kWelcomeOk); })
      .When("the instructions' OK clicked", [](World& w) { return ClickIfShown(w, kInstructionsOk); })
      .When("the look hint", [](World& w) { return Shown(w, "GamePlayCanvas/Tutorial/LookPanel") != nullptr; })
      // A right drag looks around, a held W walks.
      .Do([](World&) { RightButton(SDL_MOUSEBUTTONDOWN, 640, 400); })
      .Do([](World&) { MouseTo(700, 400); })
      .Do([](World&) { MouseTo(760, 400); })
      .Do([](World&) { RightButton(SDL_MOUSEBUTTONUP, 760, 400); })
      .When("the move hint", [](World& w) { return Shown(w, "GamePlayCanvas/Tutorial/MovePanel") != nullptr; })
      .Do([](World&) { Key(SDL_KEYDOWN, SDLK_w); })
      .Wait(Frames(0.2))
      .Do([](World&) { Key(SDL_KEYUP, SDLK_w); })
      .When("the first quest with the controls up", [](World& w) {
        return TextOf(w, "GamePlayCanvas/TargetsTxt") == "0 / 1" &&
               Shown(w, "GamePlayCanvas/PlayerControlls/OtherButtons");
      })
      .Wait(Frames(1))
      .Picture("play")
      // The first pick: the toy block ahead of the cat's start.
      .Do([](World& w) { Place(w, "Cat", {2.0f, 0.32f, -4.0f}, Vec3{0, -90, 0}); })
      .Do([](World&) { Key(SDL_KEYDOWN, SDLK_w); })
      .Wait(Frames(0.4))
      .Do([](World&) { Key(SDL_KEYUP, SDLK_w); })
      .Do([](World& w) { Aim(w, "Items/ToyBlock"); })
      .Wait(2)
      .When("the pick button clicked", [](World& w) { return ClickIfShown(w, kPickButton); })
      .Wait(Frames(0.5))
      // The throw at Mom down the living room, and her chase.
      .Do([](World& w) {
        Place(w, "Cat", kCatForTheThrow, Vec3{0, -90, 0});
        Place(w, "Mom", kMomForTheThrow);
      })
      .Wait(2)
      .Do(AimAtMom)
      .Wait(2)
      .When("the throw button clicked", [](World& w) { return ClickIfShown(w, kThrowButton); })
      .When("Mom close, chasing", [](World& w) {
        GameObject* mom = Shown(w, "Mom");
        Vec3 cat{kCatForTheThrow.x, 0, kCatForTheThrow.z};
        return mom && mom->GetComponent<Granny>() && mom->GetComponent<Granny>()->FollowPlayer &&
               platform::Distance(mom->transform().position(), cat) <= kChaseCloseness;
      })
      .Do(AimAtMom)
      .Picture("chase")
      // The same frame without her: what she covers.
      .Do([](World& w) {
        w.SetTimeScale(0);
        if (GameObject* mom = w.FindByPath("Mom")) mom->SetActive(false);
      })
      .Picture("chase-without-mom");

  std::map<std::string, Picture> pictures;
  std::filesystem::path dir = PicturesDir("window");
  DesktopOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.seconds = 120;  // the road takes about fifty
  options.frameTime = kFrameTime;
  options.vsync = false;
  options.sound = false;
  options.assetsDir = CATGAME_ASSETS_DIR;
  options.afterFrame = [&](World& w, int) {
    if (AdOverlay::Blocking(w)) {
      Click({1226, 54});  // the overlay's close button
      return;
    }
    road.AfterFrame(w);
  };
  options.pictureAfterFrame = [&](World& w, int) -> std::string {
    std::string name = road.TakeNext();
    if (name.empty()) return "";
    pictures[name] = Describe(w);
    return (dir / (name + ".png")).string();
  };
  ASSERT_EQ(RunDesktop(world, options), 0);
  ASSERT_EQ(road.StoppedAt(), "") << "the road did not come to its end";
  for (auto& [name, picture] : pictures)
    ASSERT_EQ(ReadPng((dir / (name + ".png")).string(), picture.image), "") << name;
  ExpectTheRoadDrawn(pictures);
}

// ---- The road of scripts/make-screenshots ----

TEST_F(RoadPictures, TheScriptsRoadIsPicturedDrawn) {
  std::map<std::string, Picture> pictures;
  std::filesystem::path dir = PicturesDir("script");
  ScreenshotTaker draw = WindowScreenshots(CATGAME_ASSETS_DIR, kWidth, kHeight);
  ScenarioOptions options;
  options.assetsDir = CATGAME_ASSETS_DIR;
  options.screenshots = [&](World& w, const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    pictures[name] = Describe(w);
    return draw(w, (dir / path).string());
  };
  std::ostringstream out;
  ASSERT_EQ(RunScenarioFile(CATGAME_ROAD_SCENARIO, options, out), 0) << out.str();
  for (auto& [name, picture] : pictures)
    ASSERT_EQ(ReadPng((dir / (name + ".png")).string(), picture.image), "") << name;
  ExpectTheRoadDrawn(pictures);
}

// Its steps name types, fields and targets that the game may rename: checked without a display too.
TEST(RoadPicturesScenario, TheScriptsRoadReadsAsAScenario) {
  ScenarioOptions options;
  options.assetsDir = CATGAME_ASSETS_DIR;
  options.checkOnly = true;
  std::ostringstream out;
  EXPECT_EQ(RunScenarioFile(CATGAME_ROAD_SCENARIO, options, out), 0) << out.str();
}

}  // namespace
}  // namespace host::testing
