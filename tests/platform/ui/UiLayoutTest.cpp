#include "UiTestScene.h"

#include "platform/ui/UiHitTest.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// Kept in a source file: in the shared header the macro would expand again in each test file that
// includes it.
PLATFORM_REGISTER_COMPONENT_AS(UiProbe, "UiTestProbe");

TEST(RectTransform, AnchorsPivotPositionAndSizeMakeTheScreenRect) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    UiRect rect;
  };
  // Size is added to the span between the anchors, so a negative one shrinks it. In the last row
  // the anchors span x 960..1920, which is 960 wide; -20 makes it 940, and the left pivot plus 10
  // puts it at 970..1910.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{910, 490}, {1010, 590}}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {{10, 10}, {1910, 1070}}},
      {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {200, 100}, {{30, 40}, {230, 140}}},
      {"top right, pivot in its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {{1710, 970}, {1910, 1070}}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 80}, {{0, 20}, {1920, 100}}},
      {"right half, offset", {0.5f, 0}, {1, 1}, {0, 0}, {10, 0}, {-20, 0}, {{970, 0}, {1910, 1080}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each row, so no element is left over from the row before.
    UiScene ui;
    GameObject* o = ui.world.CreateObject("E", ui.canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    UiRect r = rt->ScreenRect();
    EXPECT_NEAR(r.min.x, c.rect.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.rect.min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, c.rect.max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, c.rect.max.y, 1e-3f);
  }
}

TEST(RectTransform, ChildrenLayOutInTheirParentAndFollowItsScale) {
  UiScene ui;
  GameObject* panel = ui.Place("Panel", {100, 100}, {400, 200});
  GameObject* plain = ui.world.CreateObject("Group", panel);  // no rect of its own: passes the panel's on
  GameObject* badge = ui.world.CreateObject("Badge", plain);
  auto* rt = badge->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = Vec2(1, 1);  // the panel's top right corner
  rt->sizeDelta = {40, 20};
  // The panel covers 100..500 x 100..300, so its top right corner is 500, 300, and the 40 x 20
  // badge is centred on it.
  EXPECT_EQ(rt->ScreenRect(), (UiRect{{480, 290}, {520, 310}}));

  // Doubling the panel about its pivot (its bottom left corner) doubles the badge's offset from it.
  panel->transform().SetLocalScale({2, 2, 1});
  // The corner lay 400, 200 from the pivot and now lies 800, 400 from it, at 900, 500. The badge
  // itself doubles to 80 x 40, giving 860..940 x 480..520.
  EXPECT_EQ(rt->ScreenRect(), (UiRect{{860, 480}, {940, 520}}));
  EXPECT_EQ(panel->GetComponent<RectTransform>()->ScreenRect(), (UiRect{{100, 100}, {900, 500}}));
}

TEST(UiHitTest, SeesActiveRaycastTargetsOnly) {
  UiScene ui;
  // Covers the whole canvas, so if it took raycasts, the points meant to miss would hit it
  // instead.
  ui.PlaceImage("Backdrop", {0, 0}, {1920, 1080})->raycastTarget = false;
  ui.PlaceImage("Crosshair", {900, 500}, {100, 100});
  ui.Place("Fire", {1600, 100}, {200, 200})->AddComponent<Button>();  // a button without graphic
  ui.Place("Score", {50, 950}, {300, 80})->AddComponent<Text>();
  ui.Place("Hint", {50, 800}, {300, 80})->AddComponent<Text>()->raycastTarget = false;
  ui.PlaceImage("Hidden", {500, 500}, {100, 100})->gameObject().SetActive(false);
  ui.PlaceImage("Off", {700, 500}, {100, 100})->SetEnabled(false);
  GameObject* closedPanel = ui.Place("ClosedPanel", {1200, 500}, {300, 300});
  // This image stays active and enabled itself; only its parent is switched off, which must be
  // enough to hide it.
  ui.PlaceImage("InClosed", {0, 0}, {300, 300}, closedPanel);
  closedPanel->SetActive(false);

  struct Case {
    Vec2 point;
    const char* hit;  // the element found, or nullptr
  };
  // The misses each test one reason: 60, 810 is the hint that takes no raycasts, 550, 550 the
  // inactive image, 750, 550 the disabled one, 1300, 600 the closed panel and 5, 5 the backdrop.
  const Case cases[] = {
      {{950, 550}, "Crosshair"},  {{900, 500}, "Crosshair"}, {{1000, 600}, "Crosshair"},  // edges count
      {{1001, 550}, nullptr},     {{1700, 200}, "Fire"},     {{60, 960}, "Score"},
      {{60, 810}, nullptr},       {{550, 550}, nullptr},     {{750, 550}, nullptr},
      {{1300, 600}, nullptr},     {{5, 5}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
    GameObject* hit = UiHitTest::Raycast(ui.world, c.point);
    // A miss is written as "none" on both sides, so no null reaches the string comparison and a
    // failure prints readable names.
    EXPECT_EQ(hit ? hit->name() : "none", c.hit ? c.hit : "none");
    EXPECT_EQ(UiHitTest::IsPointerOverUi(ui.world, c.point), c.hit != nullptr);
  }
}

TEST(UiHitTest, TurnedElementsAreHitAndDrawnWhereTheirTurnPutsThem) {
  UiScene ui;
  // A wheel of 400 x 400 about its centre (1000, 600), with a spoke from the centre to the right.
  Image* wheel = ui.PlaceImage("Wheel", {1000, 600}, {400, 400});
  wheel->gameObject().GetComponent<RectTransform>()->pivot = Vec2(0.5f);
  GameObject* spoke = ui.Place("Spoke", {0, 0}, {180, 20}, &wheel->gameObject());
  auto* rt = spoke->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = Vec2(0.5f);
  rt->pivot = {0, 0.5f};
  spoke->AddComponent<Image>();
  auto hitAt = [&](Vec2 p) {
    GameObject* hit = UiHitTest::Raycast(ui.world, p);
    return hit ? hit->name() : std::string("none");
  };
  auto spokeItem = [&] {
    for (auto& item : BuildUiDrawList(ui.world))
      if (item.object == spoke) return item;
    return UiDrawItem{};
  };
  EXPECT_EQ(hitAt({1150, 600}), "Spoke");
  EXPECT_EQ(hitAt({1000, 750}), "Wheel");

  struct Case {
    float wheelAngle, spokeAngle;
    Vec2 onSpoke, offSpoke;
    Vec2 tip;  // where the spoke's far end lands on screen
  };
  const Case cases[] = {
      {90, 0, {1000, 750}, {1150, 600}, {1000, 780}},
      {-90, 0, {1000, 450}, {1150, 600}, {1000, 420}},
      {45, 0, {1070.7f, 670.7f}, {1150, 600}, {1127.3f, 727.3f}},
      {90, -90, {1150, 600}, {1000, 750}, {1180, 600}},  // the spoke turns back inside the turned wheel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wheelAngle) + " / " + std::to_string(c.spokeAngle));
    wheel->transform().SetLocalEulerAngles({0, 0, c.wheelAngle});
    spoke->transform().SetLocalEulerAngles({0, 0, c.spokeAngle});
    EXPECT_EQ(hitAt(c.onSpoke), "Spoke");
    EXPECT_NE(hitAt(c.offSpoke), "Spoke");
    UiDrawItem item = spokeItem();
    ASSERT_EQ(item.object, spoke);
    Vec2 tip = item.turn.Apply({item.rect.max.x, item.rect.center().y});
    EXPECT_NEAR(tip.x, c.tip.x, 0.05f);
    EXPECT_NEAR(tip.y, c.tip.y, 0.05f);
  }
  // An upright element has no turn.
  wheel->transform().SetLocalEulerAngles({0, 0, 0});
  spoke->transform().SetLocalEulerAngles({0, 0, 0});
  EXPECT_TRUE(spokeItem().turn.IsNone());
}

TEST(UiHitTest, ElementsNeedACanvas) {
  World world;
  GameObject* loose = world.CreateObject("Loose");
  auto* rt = loose->AddComponent<RectTransform>();
  rt->sizeDelta = {100, 100};
  // The object has a rect and an image, so the canvas is the only thing it lacks.
  loose->AddComponent<Image>();
  EXPECT_FALSE(UiHitTest::IsPointerOverUi(world, {0, 0}));
}

TEST(UiDrawList, FollowsCanvasOrderThenHierarchy) {
  UiScene ui;
  GameObject* panel = &ui.PlaceImage("Panel", {0, 0}, {100, 100})->gameObject();
  auto* label = ui.Place("Label", {0, 0}, {100, 20}, panel);
  label->AddComponent<Text>();
  // Added after the text on purpose: the draw order must not depend on the order in which
  // components were added.
  label->AddComponent<Image>();  // an object's image goes under its own text
  ui.PlaceImage("After", {0, 0}, {10, 10});
  GameObject* overlay = ui.world.CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 5;
  ui.PlaceImage("Popup", {0, 0}, {10, 10}, overlay);
  GameObject* under = ui.world.CreateObject("Under");
  // Created last but sorted at -1, so its image must come first in the list.
  under->AddComponent<Canvas>()->sortingOrder = -1;
  ui.PlaceImage("Sky", {0, 0}, {10, 10}, under);

  std::vector<std::string> order;
  for (auto& item : BuildUiDrawList(ui.world)) order.push_back(item.object->name() + (item.text ? ":text" : ""));
  // The canvases sort first, -1 before the scene's own and 5 at the end. Within a canvas a parent
  // precedes its children, and the panel's label precedes the panel's next sibling.
  EXPECT_EQ(order, (std::vector<std::string>{"Sky", "Panel", "Label", "Label:text", "After", "Popup"}));
  // The topmost of overlapping elements is hit.
  EXPECT_EQ(UiHitTest::Raycast(ui.world, {5, 5})->name(), "Popup");
}

// A kept portrait canvas over the landscape play canvas, as the ad manager's stays over every
// scene: each meets the pointer by its own size, so the whole landscape screen stays reachable.
TEST(UiHitTest, EachCanvasMeetsThePointerByItsOwnSize) {
  UiScene ui;  // the landscape canvas, 1920 x 1080
  ui.world.input().screenSize = {1280, 720};
  ui.PlaceImage("FarRight", {1700, 900}, {200, 150});
  ui.PlaceImage("UnderNotice", {800, 400}, {300, 300});
  GameObject* portrait = ui.world.CreateObject("AdsCanvas");
  auto* tall = portrait->AddComponent<Canvas>();
  tall->size = {1080, 1920};
  tall->sortingOrder = 100;
  ui.PlaceImage("Notice", {440, 860}, {200, 200}, portrait);  // the middle of the screen

  struct Case {
    Vec2 screen;
    const char* hit;
  };
  const Case cases[] = {
      {{1200, 680}, "FarRight"},  // canvas (1800, 1020), beyond the portrait canvas's 1080 width
      {{640, 360}, "Notice"},     // both canvases have something there: the topmost wins
      {{560, 300}, "UnderNotice"},  // landscape (840, 450); portrait (472.5, 800), under the notice
      {{1279, 5}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y));
    GameObject* hit = UiHitTest::Raycast(ui.world, c.screen);
    EXPECT_EQ(hit ? hit->name() : "none", c.hit ? c.hit : "none");
  }
}

// A canvas of a camera is that camera's screen: switched off with it, drawn and hit again with it.
TEST(UiHitTest, ACanvasOfACameraShowsOnlyWhileTheCameraIsOn) {
  UiScene ui;
  GameObject* eye = ui.world.CreateObject("Eye");
  ui.canvas->GetComponent<Canvas>()->worldCamera = eye->AddComponent<UiProbe>();
  ui.PlaceImage("Pause", {0, 0}, {100, 100});
  auto drawn = [&] { return BuildUiDrawList(ui.world).size(); };
  EXPECT_EQ(drawn(), 1u);
  eye->SetActive(false);
  EXPECT_EQ(drawn(), 0u);
  EXPECT_EQ(UiHitTest::Raycast(ui.world, {50, 50}), nullptr);
  eye->SetActive(true);
  eye->GetComponent<UiProbe>()->SetEnabled(false);
  EXPECT_EQ(drawn(), 0u);
  eye->GetComponent<UiProbe>()->SetEnabled(true);
  EXPECT_EQ(UiHitTest::Raycast(ui.world, {50, 50})->name(), "Pause");
  ui.world.DestroyImmediate(eye);
  EXPECT_EQ(drawn(), 1u) << "with its camera gone it is a plain overlay";
}

TEST(Image, FillAmountStaysWithinZeroAndOneAndTweens) {
  UiScene ui;
  Image* bar = ui.PlaceImage("Bar", {0, 0}, {100, 10});
  bar->SetFillAmount(1.5f);
  EXPECT_EQ(bar->fillAmount(), 1.0f);
  bar->SetFillAmount(-0.25f);
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  // Data may write anything; it reads back clamped.
  ASSERT_EQ(bar->typeInfo().FindField("fillAmount")->set(*bar, Value(3.0)), "");
  EXPECT_EQ(bar->fillAmount(), 1.0f);

  TweenOptions linear;
  // Linear easing makes the halfway value predictable: 0.5 s into a 1 s tween from 1 to 0 is 0.5.
  linear.ease = Ease::Linear;
  TweenFloat(ui.world, *bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, 0.0f,
             1.0f, linear);
  for (int i = 0; i < 5; ++i) ui.world.Step(0.1f);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-4f);
  // Six more steps make 1.1 s, one step beyond the end, so rounding in the summed time cannot
  // leave the tween unfinished.
  for (int i = 0; i < 6; ++i) ui.world.Step(0.1f);
  EXPECT_EQ(bar->fillAmount(), 0.0f);

  // A tween past the end of the range stops at it.
  TweenFloat(ui.world, *bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, 2.0f,
             0.2f, linear);
  // The tween aims at 2.0 over 0.2 s, but its setter is SetFillAmount, which clamps what it is
  // given, so the bar ends at 1.
  for (int i = 0; i < 3; ++i) ui.world.Step(0.1f);
  EXPECT_EQ(bar->fillAmount(), 1.0f);
}

}  // namespace
}  // namespace platform::testing
