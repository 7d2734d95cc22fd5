/*
 * Checks when particle systems play, which points hit a 2D box collider, and that components can
 * be created and set through the type registry. Time moves only when a test calls Step on its
 * World, so the durations are exact step counts. The collider and registration tests run tables of
 * cases and use SCOPED_TRACE to name the failing row.
 */
#include "UiTestScene.h"

#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ParticleSystem.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

TEST(ParticleSystem, PlaysOnActivationAndPlayReachesChildren) {
  World world;
  GameObject* fire = world.CreateObject("FireEffect");
  // Switched off before the component is added, so nothing plays until the explicit activation
  // below and the play count starts at 0.
  fire->SetActive(false);
  auto* burst = fire->AddComponent<ParticleSystem>();
  auto* sparks = world.CreateObject("Sparks", fire)->AddComponent<ParticleSystem>();
  sparks->playOnAwake = false;
  burst->duration = 0.5f;
  EXPECT_EQ(burst->playCount(), 0);

  fire->SetActive(true);
  EXPECT_EQ(burst->playCount(), 1);
  EXPECT_EQ(sparks->playCount(), 0);
  // Four steps reach 0.4 s, short of the 0.5 s duration; the fifth step reaches it and ends the
  // play.
  for (int i = 0; i < 4; ++i) world.Step(0.1f);
  EXPECT_TRUE(burst->isPlaying());
  world.Step(0.1f);
  EXPECT_FALSE(burst->isPlaying());

  // An explicit Play also starts the child, although its playOnAwake is false. The recorded time
  // is the 0.5 s of world time stepped so far.
  burst->Play();
  EXPECT_EQ(burst->playCount(), 2);
  EXPECT_EQ(sparks->playCount(), 1);
  EXPECT_NEAR(burst->lastPlayTime(), 0.5, 1e-5);

  fire->SetActive(false);  // re-activation restarts it
  EXPECT_FALSE(burst->isPlaying());
  fire->SetActive(true);
  // The third play: two activations and one explicit call.
  EXPECT_EQ(burst->playCount(), 3);
}

TEST(BoxCollider2D, PointTestsOnUiAndWorldObjects) {
  UiScene ui;
  GameObject* segment = ui.Place("Segment", {100, 100}, {200, 100});
  auto* onUi = segment->AddComponent<BoxCollider2D>();
  onUi->size = {100, 50};  // the middle half of the rect: 150..250 x 125..175
  GameObject* sprite = ui.world.CreateObject("Sprite");
  sprite->transform().SetPosition({10, 20, 5});
  sprite->transform().SetLocalScale({2, 2, 1});
  auto* inWorld = sprite->AddComponent<BoxCollider2D>();
  inWorld->offset = {1, 0};  // centre at 12, 20; 2 x 2

  struct Case {
    Vec2 point;
    BoxCollider2D* hit;
  };
  // Points exactly on a corner count, as 150, 125 and 13, 21 show. 200, 180 is inside the
  // segment's rect but above the collider's top edge at 175. The world box is centred at 10 + 1 *
  // 2 = 12, as the scale also applies to the offset, so it starts at x = 11 and 10.5 misses.
  const Case cases[] = {
      {{200, 150}, onUi}, {{150, 125}, onUi}, {{149, 150}, nullptr}, {{200, 180}, nullptr},
      {{12, 20}, inWorld}, {{13, 21}, inWorld}, {{10.5f, 20}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
    EXPECT_EQ(OverlapPoint2D(ui.world, c.point), c.hit);
  }
  // Disabling the component is enough to hide it from the query; its object stays active.
  onUi->SetEnabled(false);
  EXPECT_EQ(OverlapPoint2D(ui.world, {200, 150}), nullptr);
}

TEST(Registration, EveryComponentIsAddedAndSetByName) {
  struct Case {
    const char* type;
    const char* field;
    Value value;
  };
  const Case cases[] = {
      {"Canvas", "size", Value(Vec2(800, 600))},       {"RectTransform", "pivot", Value(Vec2(0, 1))},
      {"Image", "color", Value(Vec4(1, 0, 0, 0.5f))},  {"Text", "text", Value("00:00")},
      {"Button", "interactable", Value(false)},        {"MeshRenderer", "shape", Value("sphere")},
      {"Outline", "width", Value(4.0)},                {"ParticleSystem", "loop", Value(true)},
      {"BoxCollider2D", "size", Value(Vec2(3, 3))},    {"Joystick", "deadZone", Value(0.1)},
      {"LookPad", "sensitivity", Value(0.5)},          {"JumpButton", "onJump", Value(Value::List{})},
  };
  World world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeInfo* type = TypeRegistry::Global().Find(std::string_view(c.type));
    // ASSERT leaves the test here, since the next lines dereference the pointer.
    ASSERT_NE(type, nullptr);
    Component* component = world.CreateObject(c.type)->AddComponent(*type);
    ASSERT_NE(component, nullptr);
    const FieldInfo* field = type->FindField(c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->set(*component, c.value), "");
    EXPECT_TRUE(field->get(*component).Equals(c.value));
  }
}

}  // namespace
}  // namespace platform::testing
