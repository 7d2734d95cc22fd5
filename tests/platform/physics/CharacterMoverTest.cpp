/*
 * Checks how a CharacterMover walks, slides, climbs, jumps and reports contacts, by giving it
 * moves and stepping a small world. The first tests put a plain mover on a wide ground and mostly
 * read its object's position afterwards; two of them drive it through a PlayerMover fed with
 * scripted input instead of direct moves. The later tests swap in the shipping cat's body and read
 * the ContactLogs on both sides of a touch. A move takes effect over the world step that follows
 * it, and both fixtures let the mover settle before the test body runs.
 */
#include "PhysicsTestKit.h"
#include "ShippingCat.h"

#include "platform/physics/CharacterMover.h"
#include "platform/physics/PlayerMover.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::MakeBox;
using testing::StepFrames;

// Ground top at y = 0; a mover whose object sits at its feet.
class MoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The box is 1 thick and centred at -0.5, which puts its top at 0. The cat starts 0.05 above
    // that and lands during the settling steps, so the tests can take y = 0 as standing.
    MakeBox(world_, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    cat_ = world_.CreateObject("Cat");
    cat_->transform().SetPosition({0, 0.05f, 0});
    mover_ = cat_->AddComponent<CharacterMover>();
    mover_->center = {0, 1, 0};
    StepFrames(world_, 5);  // settles on the ground
  }
  World world_;
  GameObject* cat_;
  CharacterMover* mover_;
};

TEST_F(MoverTest, FallsOntoTheGroundAndStaysThere) {
  EXPECT_TRUE(mover_->isGrounded());
  EXPECT_NEAR(cat_->transform().position().y, 0, 0.03f);
  StepFrames(world_, 50);
  EXPECT_NEAR(cat_->transform().position().y, 0, 0.03f);
}

// One way of pushing at the wall. Both cases ask for far more than the distance to it, 80 x 0.1 =
// 8 units or 20 at once, so the wall and not the end of the walk decides where the mover stops.
struct PushCase {
  const char* name;
  int moves;
  float perMove;
};

class MoverAgainstWall : public MoverTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(MoverAgainstWall, StopsAtItsFace) {
  MakeBox(world_, "Wall", {3, 1, 0}, {0.1f, 3, 6});
  // The wall is 0.1 thick around x = 3, so its near face is at 2.95 and the body's axis has to
  // halt one radius before that.
  const float limit = 3 - 0.05f - mover_->radius;
  for (int i = 0; i < GetParam().moves; ++i) {
    mover_->Move({GetParam().perMove, 0, 0});
    world_.Step(0.02f);
    // Checked after each move, since a mover that sank into the wall and was pushed out later
    // would still pass the check at the end. The single leap of 20 would end far behind the wall
    // if only its end point were tested.
    ASSERT_LE(cat_->transform().position().x, limit + 1e-3f) << "move " << i;
  }
  EXPECT_NEAR(cat_->transform().position().x, limit, 0.05f);
  EXPECT_NEAR(cat_->transform().position().y, 0, 0.03f) << "never climbs the wall";
}

INSTANTIATE_TEST_SUITE_P(Pushes, MoverAgainstWall,
                         ::testing::Values(PushCase{"Walking", 80, 0.1f}, PushCase{"OneLeap", 1, 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, SlidesAlongAWallItMeetsAtAnAngle) {
  MakeBox(world_, "Wall", {3, 1, 0}, {0.1f, 3, 20});
  for (int i = 0; i < 60; ++i) {
    // Each move is about 0.07 along x and 0.07 along z, so 60 of them add up to 4.24 on each axis.
    // The wall takes the x part; z passes 4 only if almost none of the sideways part is lost.
    mover_->Move(Normalized(Vec3(1, 0, 1)) * 0.1f);
    world_.Step(0.02f);
  }
  EXPECT_LT(cat_->transform().position().x, 2.46f);
  EXPECT_GT(cat_->transform().position().z, 4) << "kept going along the wall";
}

struct StepCase {
  const char* name;
  float stepHeight;
  bool climbs;
};

class MoverOnSteps : public MoverTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MoverOnSteps, ClimbsOnlyWhatStepOffsetAllows) {
  const float h = GetParam().stepHeight;
  // Half the height as centre puts the box's foot on the ground and its top at h. It spans x from
  // 2 to 4 and the walk is 3 units long, so a mover that climbs ends on top and not beyond the far
  // edge.
  MakeBox(world_, "Step", {3, h / 2, 0}, {2, h, 4});
  for (int i = 0; i < 60; ++i) {
    mover_->Move({0.05f, 0, 0});
    world_.Step(0.02f);
  }
  const Vec3 p = cat_->transform().position();
  if (GetParam().climbs) {
    EXPECT_GT(p.x, 2.5f);
    EXPECT_NEAR(p.y, h, 0.04f);
    EXPECT_TRUE(mover_->isGrounded());
  } else {
    EXPECT_NEAR(p.x, 2 - mover_->radius, 0.05f);
    EXPECT_NEAR(p.y, 0, 0.03f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, MoverOnSteps,
                         ::testing::Values(StepCase{"Small", 0.2f, true}, StepCase{"Tall", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, IsAColliderThatTriggersMeet) {
  // The gem spans x from 1.75 to 2.25 and the mover walks 3 units, right through it. The mover has
  // no separate collider added here, so the event shows that it counts as one itself.
  GameObject* gem = MakeBox(world_, "Gem", {2, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  gem->GetComponent<BoxCollider>()->isTrigger = true;
  auto* log = gem->AddComponent<testing::ContactLog>();
  for (int i = 0; i < 30; ++i) {
    mover_->Move({0.1f, 0, 0});
    world_.Step(0.02f);
  }
  EXPECT_TRUE(log->Has("TriggerEnter Cat"));
}

// Input the way the touch controls leave it: written in the input step of each frame.
class ScriptedInput : public WorldSystem {
 public:
  explicit ScriptedInput(World& world) : world_(world) {}
  void OnInput(float) override {
    InputState& in = world_.input();
    in.move = move;
    in.look = look;
    in.jumpPressed = jump;
    // A press lasts one frame, while move and look are written again on each frame until the test
    // changes them.
    jump = false;
  }
  Vec2 move{0}, look{0};
  bool jump = false;

 private:
  World& world_;
};

TEST_F(MoverTest, PlayerWalksTurnsAndLooksFromTheInput) {
  auto& input = world_.AddSystem<ScriptedInput>(world_);
  GameObject* camera = world_.CreateObject("Camera", cat_);
  auto* player = cat_->AddComponent<PlayerMover>();
  player->camera = Ref<GameObject>(camera);
  player->speed = 2;
  player->lookSensitivity = 0.5f;

  input.move = {0, 1};
  StepFrames(world_, 50);
  EXPECT_NEAR(cat_->transform().position().z, 2, 0.05f) << "a second forward at speed 2";
  EXPECT_NEAR(cat_->transform().position().x, 0, 1e-3f);

  input.move = {0, 0};
  // 180 units of look at a sensitivity of 0.5 make the 90 degrees.
  input.look = {180, 0};  // 90 degrees right
  world_.Step(0.02f);
  // Look has to be cleared after a single step, or the script would turn the cat another 90
  // degrees on each frame of the walk.
  input.look = {0, 0};
  input.move = {0, 1};
  StepFrames(world_, 25);
  EXPECT_NEAR(cat_->transform().position().x, 1, 0.05f) << "forward is now +x";

  input.move = {0, 0};
  input.look = {0, 400};  // far up: held at the limit
  world_.Step(0.02f);
  // Looking up lowers the pitch, so the limit met is the minimum. The input asks for 400 x 0.5 =
  // 200 degrees and the camera stops at 80 above the horizon.
  EXPECT_FLOAT_EQ(player->pitch(), player->minPitch);
  EXPECT_NEAR(camera->transform().forward().y, std::sin(glm::radians(80.0f)), 1e-3f);
}

TEST_F(MoverTest, JumpRisesAndLands) {
  auto& input = world_.AddSystem<ScriptedInput>(world_);
  cat_->AddComponent<PlayerMover>()->jumpSpeed = 5;
  world_.Step(0.02f);
  input.jump = true;
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    world_.Step(0.02f);
    highest = std::max(highest, cat_->transform().position().y);
  }
  // A launch at speed v peaks at v * v / (2g). The height is sampled once a step and the motion
  // advances in steps, hence the wide tolerance.
  EXPECT_NEAR(highest, 5.0f * 5 / (2 * mover_->gravity), 0.1f);
  EXPECT_NEAR(cat_->transform().position().y, 0, 0.03f);
  EXPECT_TRUE(mover_->isGrounded());
}

// The shipping cat's body on a floor: the cat walks by moves, once a frame, as the player mover
// drives it; the window's frame rate unless a test says otherwise.
class ShippingCatContacts : public ::testing::Test {
 protected:
  static constexpr float kSpeed = 4;  // the shipping player mover's

  void SetUp() override {
    MakeBox(world_, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    cat_ = testing::BuildShippingCat(world_, {0, 0.32f, 0});
    ASSERT_NE(cat_, nullptr);
    mover_ = cat_->GetComponent<CharacterMover>();
    ASSERT_NE(mover_, nullptr);
    // Attached before the settling frames so that it also records the enter from the floor, which
    // the wall test asks for.
    catLog_ = cat_->AddComponent<testing::ContactLog>();
    Frames(10);  // settles on the floor
  }
  void Frames(int n) { StepFrames(world_, n, frame_); }
  void Walk(Vec3 direction, float seconds) {
    // The small margin keeps rounding in the summed time from adding a frame. Each move is speed
    // times frame length, so half a second covers 2 units at any frame rate.
    for (float t = 0; t < seconds - 1e-4f; t += frame_) {
      mover_->Move(Normalized(direction) * (kSpeed * frame_));
      world_.Step(frame_);
    }
  }
  float frame_ = 1.0f / 60;
  World world_;
  GameObject* cat_ = nullptr;
  CharacterMover* mover_ = nullptr;
  testing::ContactLog* catLog_ = nullptr;
};

// A toy block with the shipping items' body, pushed at slow, usual and fast frame rates: the touch
// lasts while the cat walks on, whatever the frames do against the fixed steps.
class ShippingCatPush : public ShippingCatContacts, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, whose settling frames already use the frame length.
    frame_ = GetParam();
    ShippingCatContacts::SetUp();
  }
};

TEST_P(ShippingCatPush, WalkingIntoAnItemShovesItAndBothSidesHearEnterStayAndExit) {
  GameObject* item = testing::BuildFromShippingScene(world_, "Items/ToyBlock", {"Rigidbody", "BoxCollider"});
  ASSERT_NE(item, nullptr);
  item->transform().SetPosition({1.5f, 0.15f, 0});
  auto* itemLog = item->AddComponent<testing::ContactLog>();
  Frames(2);
  ASSERT_TRUE(mover_->isGrounded());

  Walk({1, 0, 0}, 0.5f);  // about a unit past the touch
  EXPECT_TRUE(itemLog->Has("CollisionEnter Cat"));
  EXPECT_TRUE(catLog_->Has("CollisionEnter ToyBlock"));
  const Contact* touch = itemLog->First("CollisionEnter Cat");
  ASSERT_NE(touch, nullptr);
  EXPECT_TRUE(touch->gameObject->CompareTag("Player")) << "the item knows the cat by its tag";
  EXPECT_GT(touch->normal.x, 0.9f) << "from the cat toward the item, as between bodies";
  EXPECT_GT(item->transform().position().x, 2.0f) << "shoved ahead of the cat";
  EXPECT_GT(item->GetComponent<Rigidbody>()->velocity().x, 2.0f);
  EXPECT_LE(item->GetComponent<Rigidbody>()->velocity().x, kSpeed + 1e-3f) << "at the cat's pace, not thrown";
  EXPECT_LT(cat_->transform().position().x, item->transform().position().x - 0.3f) << "never inside it";
  // Roughly a quarter of a second of pushing remains after the touch, about 12 fixed steps of 0.02
  // s, so more than 5 leaves room for the different frame rates.
  EXPECT_GT(itemLog->Count("CollisionStay Cat"), 5) << "a stay each step while the cat pushes";
  EXPECT_EQ(itemLog->Count("CollisionExit"), 0);

  Walk({-1, 0, 0}, 0.5f);
  Frames(5);
  // Changes leaves the stays out. A touch that flickered while the cat pushed would show here as
  // extra enter and exit pairs.
  EXPECT_EQ(itemLog->Changes("Collision", "Cat"), (std::vector<std::string>{"CollisionEnter Cat", "CollisionExit Cat"}));
  EXPECT_EQ(catLog_->Changes("Collision", "ToyBlock"),
            (std::vector<std::string>{"CollisionEnter ToyBlock", "CollisionExit ToyBlock"}));
}

// At 144 frames a second some frames hold no fixed step, and at 30 a frame holds one or two. The
// rate is rounded for the name because 1 / (1 / 30) in floats need not be exactly 30.
INSTANTIATE_TEST_SUITE_P(FrameRates, ShippingCatPush, ::testing::Values(1.0f / 30, 1.0f / 60, 1.0f / 144),
                         [](const auto& info) { return std::to_string(static_cast<int>(std::lround(1 / info.param))) + "fps"; });

TEST_F(ShippingCatContacts, AWallGivesContactsWhileTheCatLeansOnItAndIsNotMoved) {
  GameObject* wall = MakeBox(world_, "Wall", {1, 1.5f, 0}, {0.1f, 3, 6});
  auto* wallLog = wall->AddComponent<testing::ContactLog>();
  Walk({1, 0, 0}, 0.5f);
  EXPECT_TRUE(wallLog->Has("CollisionEnter Cat"));
  EXPECT_TRUE(catLog_->Has("CollisionEnter Wall"));
  ASSERT_NE(catLog_->First("CollisionEnter Wall"), nullptr);
  EXPECT_NEAR(catLog_->First("CollisionEnter Wall")->relativeVelocity.x, kSpeed, 1e-3f) << "its walk, as a body's";
  EXPECT_EQ(wall->transform().position(), Vec3(1, 1.5f, 0));
  EXPECT_NEAR(cat_->transform().position().x, 1 - 0.05f - mover_->radius, 0.03f);
  // Standing still against it: a stay every fixed step, no exit.
  const int stays = wallLog->Count("CollisionStay Cat");
  Frames(30);
  // 30 frames of 1/60 s are half a second, or 25 fixed steps; one is allowed to fall outside the
  // count.
  EXPECT_GE(wallLog->Count("CollisionStay Cat"), stays + 24);
  EXPECT_EQ(wallLog->Count("CollisionExit"), 0);
  // The floor under it is touched the same way.
  EXPECT_TRUE(catLog_->Has("CollisionEnter Floor"));
  EXPECT_EQ(catLog_->Count("CollisionExit Floor"), 0);
}

TEST_F(ShippingCatContacts, ATriggerGivesTriggerEventsOnly) {
  GameObject* zone = MakeBox(world_, "Gem", {1.5f, 0.25f, 0}, {0.4f, 0.4f, 0.4f});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<testing::ContactLog>();
  // Four units of walking take the cat well past the zone, which ends at x = 1.7, so the exit has
  // to arrive too.
  Walk({1, 0, 0}, 1);
  EXPECT_GT(cat_->transform().position().x, 3) << "walked through it";
  EXPECT_TRUE(zoneLog->Has("TriggerEnter Cat"));
  EXPECT_TRUE(zoneLog->Has("TriggerExit Cat"));
  EXPECT_EQ(zoneLog->Count("CollisionEnter") + zoneLog->Count("CollisionStay"), 0);
  // Narrowed to the gem because this log also holds the cat's collisions with the floor.
  EXPECT_EQ(catLog_->Count("CollisionEnter Gem"), 0);
}

}  // namespace
}  // namespace platform
