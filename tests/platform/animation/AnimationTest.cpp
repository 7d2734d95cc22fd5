/*
 * Steps a World 0.1 s at a time and checks what an Animation component has posed, fired and
 * reported after a counted number of frames. DoorClip builds the clip that House hangs on a small
 * object tree, and Hooks on the same root receives the clip's events by operation name. The path,
 * swing and event tests build smaller worlds of their own. Where a clip should start by itself,
 * the objects are made inside a World::Construction scope; the other cases call Play by hand.
 */
#include "platform/animation/Animation.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// An event reaches this component by the string given to Op in Register, so the names there must
// match those passed to AddEvent. The counters add up over the whole test and are not reset by
// Play.
class Hooks : public Component {
 public:
  int ends = 0;
  int lastArgument = 0;
  void CutSceneEnd() { ++ends; }
  void Take(int n) { lastArgument = n; }
  // Destroys the object in the middle of the player's own event dispatch, taking this component
  // and the Animation with it.
  void Vanish() { world().DestroyImmediate(&gameObject()); }
  static void Register(TypeBuilder<Hooks>& t) {
    t.Op<&Hooks::CutSceneEnd>("CutSceneEnd").Op<&Hooks::Take>("Take").Op<&Hooks::Vanish>("Vanish");
  }
};
PLATFORM_REGISTER_COMPONENT_AS(Hooks, "AnimationTestHooks");

// A key is time and value, optionally followed by two slopes. The door's slopes of 2 equal its
// rise of 2 over 1 s, which keeps the curve straight: 0.8 at 0.4 s.
std::shared_ptr<AnimationClip> DoorClip() {
  auto clip = std::make_shared<AnimationClip>("DoorsOpen");
  clip->length = 1;
  // Linear rise of the door to y = 2, and the light switched on from 0.5 s.
  clip->AddCurve("Frame/Door", AnimatedProperty::PositionY, {{0, 0, 2, 2}, {1, 2, 2, 2}});
  // Two keys 0.001 s apart make the switch a step: the frame at 0.4 s still reads 0 and the one at
  // 0.5 s reads 1.
  clip->AddCurve("Light", AnimatedProperty::Active, {{0, 0}, {0.499f, 0}, {0.5f, 1}});
  // Slope 90 over 1 s keeps the turn linear as well, so 0.4 s gives 36 degrees.
  clip->AddCurve("", AnimatedProperty::RotationY, {{0, 0, 90, 90}, {1, 90, 90, 90}});
  // Added before the earlier event on purpose of neither: firing goes by time, so Take comes at
  // 0.5 s and this one at 1 s.
  clip->AddEvent(1.0f, "CutSceneEnd");
  clip->AddEvent(0.5f, "Take", 7);
  return clip;
}

// The tree is House/Frame/Door and House/Light. The pointers refer to objects living in `world`,
// so they are good only as long as the House is.
struct House {
  World world;
  GameObject* root = nullptr;
  GameObject* door = nullptr;
  GameObject* light = nullptr;
  Animation* animation = nullptr;
  Hooks* hooks = nullptr;

  // The Construction scope holds back activation until the constructor ends. Without it the
  // Animation would be enabled before its clip and playAutomatically are set.
  explicit House(bool playAutomatically) {
    World::Construction c(world);
    root = world.CreateObject("House");
    door = world.CreateObject("Door", world.CreateObject("Frame", root));
    light = world.CreateObject("Light", root);
    // Starts off, so finding it on later proves that the clip switched it, and that a path also
    // finds an inactive child.
    light->SetActive(false);
    hooks = root->AddComponent<Hooks>();
    animation = root->AddComponent<Animation>();
    animation->clip = DoorClip();
    animation->playAutomatically = playAutomatically;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(0.1f);
  }
};

TEST(Animation, DefaultClipPlaysOnActivationAndAnimatesChildrenByPath) {
  House house(true);
  // The first step already advances the clip, so four frames stand at 0.4 s: door 0.4 * 2 = 0.8,
  // turn 0.4 * 90 = 36.
  house.Frames(4);
  EXPECT_NEAR(house.door->transform().localPosition().y, 0.8f, 1e-3f);
  EXPECT_FALSE(house.light->activeSelf());
  EXPECT_NEAR(house.root->transform().localEulerAngles().y, 36.0f, 0.05f);
  house.Frames(1);
  EXPECT_TRUE(house.light->activeSelf());
  EXPECT_EQ(house.hooks->lastArgument, 7);
  EXPECT_TRUE(house.animation->isPlaying());

  // Frame ten reaches the clip's length of 1 s, where the end event fires and playing stops.
  house.Frames(5);
  EXPECT_EQ(house.hooks->ends, 1);
  EXPECT_FALSE(house.animation->isPlaying());
  house.Frames(3);  // holds its last pose
  EXPECT_NEAR(house.door->transform().localPosition().y, 2.0f, 1e-4f);
  EXPECT_EQ(house.hooks->ends, 1);
}

// A player keeps what the paths found between frames: a child renamed, replaced or destroyed is
// found again; the axes of one rotation land together, and a pose already there is not written.
TEST(Animation, PathsAreFoundAgainWhenTheHierarchyChangesAndStillPosesWriteNothing) {
  World world;
  GameObject* root;
  GameObject* arm;
  Animation* animation;
  {
    World::Construction c(world);
    root = world.CreateObject("Figure");
    arm = world.CreateObject("Arm", root);
    auto clip = std::make_shared<AnimationClip>("Swing");
    clip->length = 1;
    clip->loop = true;
    clip->AddCurve("Arm", AnimatedProperty::RotationX, {{0, 30}, {1, 30}});
    // Sits between the two rotation curves, so x and z must be brought together across another
    // property. The -20 on z reads back as 340 below.
    clip->AddCurve("Arm", AnimatedProperty::PositionY, {{0, 1}, {1, 1}});
    clip->AddCurve("Arm", AnimatedProperty::RotationZ, {{0, -20}, {1, -20}});
    animation = root->AddComponent<Animation>();
    animation->clip = clip;
  }
  world.Step(0.1f);
  EXPECT_NEAR(arm->transform().localEulerAngles().x, 30, 1e-3f);
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 340, 1e-3f);
  EXPECT_EQ(arm->transform().localPosition().y, 1);
  // The version changes when the transform is written, so an equal number after the next frame
  // shows that no write took place.
  const uint64_t posed = arm->transform().version();
  world.Step(0.1f);
  EXPECT_EQ(arm->transform().version(), posed) << "the same pose again moves nothing";

  arm->SetName("OldArm");
  // A value the clip never gives: if the player still held the renamed object, this 5 would go
  // back to 1.
  arm->transform().SetLocalPosition({0, 5, 0});
  world.Step(0.1f);
  EXPECT_EQ(arm->transform().localPosition().y, 5) << "a renamed child is no longer the clip's";

  GameObject* second = world.CreateObject("Arm", root);
  world.Step(0.1f);
  EXPECT_EQ(second->transform().localPosition().y, 1);
  // Destroy leaves the object in place for now, so for the next lookup two children are called Arm
  // and the first of them is on its way out.
  world.Destroy(second);
  GameObject* third = world.CreateObject("Arm", root);
  world.Step(0.1f);
  EXPECT_EQ(third->transform().localPosition().y, 1) << "a child waiting to go is passed over";
  world.Step(0.1f);
  EXPECT_EQ(third->transform().localPosition().y, 1);
  // The clip's value is still 1, so the player has to compare with the transform itself and not
  // with what it last wrote.
  third->transform().SetLocalPosition({0, 4, 0});
  world.Step(0.1f);
  EXPECT_EQ(third->transform().localPosition().y, 1) << "a still pose is written again once something moved it";

  // Another clip with as many writes finds its own paths.
  auto other = std::make_shared<AnimationClip>("Raise");
  other->length = 1;
  // Swing's three curves come to two writes, since its rotation axes land as one, and this clip
  // also makes two. Targets kept by count alone would still be those of the old clip.
  other->AddCurve("Hand", AnimatedProperty::PositionY, {{0, 2}, {1, 2}});
  other->AddCurve("Hand", AnimatedProperty::RotationX, {{0, 0}, {1, 0}});
  GameObject* hand = world.CreateObject("Hand", root);
  animation->clip = other;
  animation->Play();
  world.Step(0.1f);
  EXPECT_EQ(hand->transform().localPosition().y, 2);
}

// An arm swung past the vertical by one axis keeps the other two where the clip left them: read
// back from the rotation, 100 degrees about x is 80 with y and z turned half round.
TEST(Animation, ASwingPastNinetyDegreesOnOneAxisStaysOnThatAxis) {
  World world;
  GameObject* arm;
  {
    World::Construction c(world);
    GameObject* root = world.CreateObject("Figure");
    arm = world.CreateObject("Arm", root);
    auto clip = std::make_shared<AnimationClip>("WindUp");
    clip->length = 1;
    clip->AddCurve("Arm", AnimatedProperty::RotationX, {{0, 100, 40, 40}, {1, 140, 40, 40}});
    root->AddComponent<Animation>()->clip = clip;
  }
  for (int i = 1; i <= 5; ++i) {
    world.Step(0.1f);
    const Quat want = FromEuler({100 + 40 * 0.1f * i, 0, 0});
    // Compared as quaternions because Euler angles read back past 90 degrees come out differently:
    // 104 about x would read as 76. The absolute value is needed as q and -q are the same
    // rotation; 0.99999 allows about half a degree.
    EXPECT_GT(std::abs(glm::dot(arm->transform().localRotation(), want)), 0.99999f) << "frame " << i;
  }
}

TEST(Animation, WaitsForPlayWithoutPlayAutomaticallyAndPlayRestarts) {
  House house(false);
  house.Frames(3);
  EXPECT_FALSE(house.animation->isPlaying());
  EXPECT_EQ(house.door->transform().localPosition().y, 0.0f);

  house.animation->Play();
  house.Frames(10);
  EXPECT_EQ(house.hooks->ends, 1);
  // Play after the end starts again from 0: two frames give 0.2 * 2 = 0.4, and eight more reach
  // the end event a second time.
  house.animation->Play();
  house.Frames(2);
  EXPECT_NEAR(house.door->transform().localPosition().y, 0.4f, 1e-3f);
  house.Frames(8);
  EXPECT_EQ(house.hooks->ends, 2);
}

TEST(Animation, EventWithoutReceiverIsLogged) {
  World world;
  auto clip = std::make_shared<AnimationClip>("Wave");
  // An event at the very start of the clip must still fire by the end of the first step and not
  // count as already past.
  clip->AddEvent(0.0f, "Wave");
  GameObject* o = world.CreateObject("Granny");
  auto* anim = o->AddComponent<Animation>();
  anim->clip = clip;
  LogCapture log;
  anim->Play();
  world.Step(0.1f);
  EXPECT_TRUE(log.Contains("Animation event Wave of clip Wave on Granny: no component has that operation"));
}

TEST(Animation, EventThatDestroysTheObjectEndsTheFrameSafely) {
  World world;
  auto clip = std::make_shared<AnimationClip>("Poof");
  clip->AddEvent(0.1f, "Vanish");
  // Due at the same moment as Vanish and added after it, so it comes up when its receiver is
  // already destroyed.
  clip->AddEvent(0.1f, "CutSceneEnd");
  GameObject* o = world.CreateObject("Ghost");
  o->AddComponent<Hooks>();
  auto* animation = o->AddComponent<Animation>();
  animation->clip = clip;
  animation->Play();
  // Turns false once the object is gone; the raw pointer `o` could not be asked after the step.
  Ref<GameObject> ghost(o);
  world.Step(0.1f);
  EXPECT_FALSE(ghost);
  // Another frame shows that the world no longer runs anything of the destroyed object.
  world.Step(0.1f);
}

}  // namespace
}  // namespace platform
