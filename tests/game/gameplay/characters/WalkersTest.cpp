// The level's walkers (the baby, the other characters, the ambient walkers): their legs, rests and
// re-enabling on a small floor with a navigation mesh, and the angry voice when a thrown item hits.
#include "game/gameplay/characters/Baby.h"
#include "game/gameplay/characters/CharacterMOve.h"
#include "game/gameplay/characters/Random_Runner_General.h"
#include "game/gameplay/core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/physics/Collider.h"
#include "tests/game/gameplay/player/CatTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::GameObject;
using platform::Vec3;

// The time checks below allow for this step: an event due at 6 s may be seen one frame later.
constexpr float kFrame = 0.1f;

// A 40 x 40 floor with its mesh, a game controller with its footsteps source, and one walker of
// kind W standing at the centre with its agent, collider and an animator with the walkers' names.
template <class W>
class WalkerWorld {
 public:
  // The walker's fields are set before the first step, so the first leg already uses the distance,
  // the speed and the animator. A distance of 0.5 gives legs that end at once; 8 gives real walks.
  explicit WalkerWorld(bool withAnimator = true, float distance = 8) {
    world.AddSystem<platform::Preferences>("");
    GameObject* level = world.CreateObject("Level");
    level->AddComponent<platform::NavMeshSource>();
    GameObject* floor = world.CreateObject("Floor", level);
    // The box is 1 high, so centring it at -0.5 puts its top, and with it the mesh, at y = 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<platform::BoxCollider>()->size = {40, 1, 40};
    // The floor must exist before the mesh is built, and the mesh before the agent needs it. A
    // fatal ASSERT can't be used in a constructor, hence EXPECT.
    EXPECT_TRUE(platform::NavMeshWorld::Of(world).Build());

    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->isgamePlay = false;
    auto* steps = world.CreateObject("Steps")->AddComponent<platform::AudioSource>();
    steps->clip = std::make_shared<platform::AudioClip>("Steps");
    steps->clip->length = 1;
    // Keeps the source from sounding by itself, so the count of "Steps" plays holds just those a
    // walker causes.
    steps->playOnAwake = false;
    gm->FootStepsAudioSource = steps;

    body = world.CreateObject("Walker");
    agent = body->AddComponent<platform::NavMeshAgent>();
    agent->speed = 1.5f;
    body->AddComponent<platform::CapsuleCollider>();
    if (withAnimator) {
      animator = body->AddComponent<platform::Animator>();
      animator->controller = Controller();
    }
    walker = body->AddComponent<W>();
    // Null when the world was made without an animator; the walker has to accept that.
    walker->animator = animator;
    walker->runawayDistance = distance;
    walker->lookingSpeed = 5;
    world.Step(kFrame);  // first frames: the first leg
  }

  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
  }
  int Footsteps() { return platform::Audio::Of(world).Played("Steps"); }
  // False as well when there is no animator, so a false result alone doesn't prove a rest in such
  // a world.
  bool Walking() { return animator && animator->GetBool("isWalk"); }

  platform::World world;
  GameManager* gm = nullptr;
  GameObject* body = nullptr;
  platform::NavMeshAgent* agent = nullptr;
  platform::Animator* animator = nullptr;
  W* walker = nullptr;

 private:
  // "Ready" can be reached only through the readyToRun trigger. The state the animator is in
  // therefore tells whether the walker fired it.
  static std::shared_ptr<platform::AnimatorController> Controller() {
    using platform::AnimatorParameterType;
    auto c = std::make_shared<platform::AnimatorController>("Walker");
    c->AddParameter("readyToRun", AnimatorParameterType::Trigger)
        .AddParameter("isWalk", AnimatorParameterType::Bool)
        .AddParameter("MoveSpeed", AnimatorParameterType::Float);
    c->AddState("Idle").AddState("Ready");
    c->AddAnyStateTransition("Ready").conditions = {{"readyToRun", platform::ConditionMode::If, 0}};
    return c;
  }
};

// ---- The resting walkers: the baby and the other characters ----

template <class W>
class RestingWalker : public ::testing::Test {};
using RestingKinds = ::testing::Types<Baby, CharacterMOve>;
// Each TYPED_TEST of this suite runs once for Baby and once for CharacterMOve, which keeps both to
// the same walking rules.
TYPED_TEST_SUITE(RestingWalker, RestingKinds);

TYPED_TEST(RestingWalker, TheFirstFrameStartsALegToAPointOfTheMeshWithFootsteps) {
  WalkerWorld<TypeParam> w;
  auto* b = w.walker;
  EXPECT_EQ(b->agent.get(), w.agent);
  EXPECT_EQ(b->gameManager.get(), w.gm);
  EXPECT_TRUE(b->StartMove);
  EXPECT_FALSE(w.agent->isStopped);
  EXPECT_EQ(w.agent->destination(), b->runawayDestination);
  EXPECT_NEAR(b->runawayDestination.y, 0, 0.2f) << "a point of the mesh";
  // At the default distance of 8 the point may lie up to 16 from the centre, where the walker
  // stands.
  EXPECT_LE(platform::Distance(b->runawayDestination, Vec3(0)), 2 * b->runawayDistance + 0.01f);
  EXPECT_TRUE(w.Walking());
  EXPECT_EQ(w.Footsteps(), 1);
}

TYPED_TEST(RestingWalker, ArrivalRestsSixSecondsThenTheNextLegStartsWithItsTimerAtZero) {
  WalkerWorld<TypeParam> w;
  auto* b = w.walker;
  // Walk until the leg ends: the agent reaches its point well before the 35 s.
  float walked = 0;
  // The 30 s cap lies below the 35 s leg limit, so a leg ended by its timer can't pass for an
  // arrival.
  while (b->StartMove && walked < 30) {
    w.Run(kFrame);
    walked += kFrame;
  }
  ASSERT_FALSE(b->StartMove) << "arrived";
  EXPECT_LT(platform::Distance(w.body->transform().position(), b->runawayDestination), 2.0f);
  EXPECT_TRUE(w.agent->isStopped);
  EXPECT_FALSE(w.Walking());
  const Vec3 rested = b->runawayDestination;
  // 5.8 s and then 0.4 s more bracket the 6 s rest: nothing may change before it, and the next leg
  // must be under way after it.
  w.Run(5.8f);
  EXPECT_FALSE(b->StartMove) << "still resting";
  EXPECT_EQ(b->runawayDestination, rested);
  w.Run(0.4f);
  EXPECT_TRUE(b->StartMove) << "6 s later the next leg";
  EXPECT_FALSE(w.agent->isStopped);
  EXPECT_NE(b->runawayDestination, rested);
  // The leg is about 0.2 s old at 6.2 s. A timer still holding the walk or the rest would read far
  // more.
  EXPECT_LT(b->time, 0.25f) << "the timer began again with the leg";
  EXPECT_EQ(w.Footsteps(), 2);
}

TYPED_TEST(RestingWalker, ALegThatNeverArrivesEndsAt35Seconds) {
  WalkerWorld<TypeParam> w;
  auto* b = w.walker;
  // The floor reaches 20 to each side of the centre, so this point lies well outside it.
  b->runawayDestination = {100, 0, 100};  // off the floor: never within 2
  // With the 0.1 s frame from the constructor the leg is 34.9 s old here, and 35.2 s old after the
  // next run.
  w.Run(34.8f);
  EXPECT_TRUE(b->StartMove);
  w.Run(0.3f);
  EXPECT_FALSE(b->StartMove);
  EXPECT_TRUE(w.agent->isStopped);
}

// With a distance of 0.5 a point lies at most 1 from the centre, inside the arrival radius of 2.
// Such a leg still costs a full rest, so the walker doesn't start a new one each frame.
TYPED_TEST(RestingWalker, APointCloserThan2EndsTheLegInTheNextFrameForAnotherSixSeconds) {
  WalkerWorld<TypeParam> w(true, 0.5f);
  auto* b = w.walker;
  EXPECT_FALSE(b->StartMove) << "its first leg ended in its first frame";
  for (int leg = 0; leg < 2; ++leg) {
    // Taken right after a leg ended, so it marks the start of the rest. The loop below gives up
    // after 7 s, and a rest that doesn't end fails the assertion instead of hanging the test.
    const double restFrom = w.world.time().time;
    while (!b->StartMove && w.world.time().time < restFrom + 7) w.world.Step(kFrame);
    ASSERT_TRUE(b->StartMove) << "the next leg begins";
    EXPECT_NEAR(w.world.time().time - restFrom, 6, kFrame + 1e-3) << "after 6 s";
    w.world.Step(kFrame);
    EXPECT_FALSE(b->StartMove) << "and ends in the next frame";
  }
}

TYPED_TEST(RestingWalker, SwitchedOffMidLegAndOnAgainItEndsThatLegInTheNextFrame) {
  WalkerWorld<TypeParam> w;
  auto* b = w.walker;
  w.Run(0.5f);
  ASSERT_TRUE(b->StartMove);
  w.body->SetActive(false);
  // Switching off sets the destination to the walker's own position. Its distance is then zero,
  // and the arrival check ends the old leg in the first frame after it returns.
  EXPECT_EQ(b->runawayDestination, w.body->transform().position());
  w.body->SetActive(true);
  w.Run(kFrame);
  EXPECT_FALSE(b->StartMove);
  EXPECT_TRUE(w.agent->isStopped);
}

TYPED_TEST(RestingWalker, WithoutAGameControllerOrAnimatorItWalksSilently) {
  WalkerWorld<TypeParam> w(false);
  // The footsteps source sits on its own object and outlives the controller, so the plays can
  // still be counted.
  w.world.DestroyImmediate(&w.gm->gameObject());
  auto* b = w.walker;
  // Called directly, so a leg starts at once without waiting for the current one to end; it must
  // do without controller and animator.
  b->MovingtheObjectRandomly();
  EXPECT_TRUE(b->StartMove);
  EXPECT_EQ(w.Footsteps(), 1) << "only the first leg's, while the controller lived";
  b->StayAndMove();
  EXPECT_TRUE(w.agent->isStopped);
}

// The instance is claimed when a Baby is added and the place is free. A second one leaves the
// first in place and doesn't inherit it when the first is destroyed; the next one added takes it.
TEST(Baby, TheFirstLiveOneIsTheInstanceAndItsAnimatorHearsReadyToRun) {
  WalkerWorld<Baby> w;
  EXPECT_EQ(Baby::instance.get(), w.walker);
  EXPECT_EQ(w.walker->player.get(), nullptr) << "no cat in this world";
  w.Run(kFrame);
  EXPECT_TRUE(w.animator->IsInState("Ready"));
  Baby* second = w.world.CreateObject("SecondBaby")->AddComponent<Baby>();
  EXPECT_EQ(Baby::instance.get(), w.walker);
  w.world.DestroyImmediate(w.body);
  Baby* third = w.world.CreateObject("ThirdBaby")->AddComponent<Baby>();
  EXPECT_EQ(Baby::instance.get(), third);
  (void)second;
}

// The controller does offer the trigger, so staying in "Idle" shows that this walker, unlike the
// baby, doesn't fire it.
TEST(CharacterMOve, SetsNoReadyTriggerOnItsAnimator) {
  WalkerWorld<CharacterMOve> w;
  w.Run(kFrame);
  EXPECT_TRUE(w.animator->IsInState("Idle"));
  EXPECT_TRUE(w.animator->GetBool("isWalk"));
}

// ---- The ambient walker ----

TEST(Random_Runner_General, WalksLegAfterLegWithoutRestNorTimerAndLogsEachPoint) {
  // Opened before the world is built, because the first leg is chosen and logged inside the
  // WalkerWorld constructor.
  platform::LogCapture log;
  WalkerWorld<Random_Runner_General> w;
  auto* r = w.walker;
  EXPECT_FLOAT_EQ(w.animator->GetFloat("MoveSpeed"), 0.25f);
  EXPECT_EQ(w.agent->destination(), r->runawayDestination);
  EXPECT_EQ(w.Footsteps(), 0) << "no footsteps";
  const Vec3 p = r->runawayDestination;
  EXPECT_TRUE(log.Contains(fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z)));

  w.agent->isStopped = true;  // never touched by it: it stands, and the leg never ends
  r->runawayDestination = {100, 0, 100};
  // Longer than the 35 s after which a resting walker would give up its leg.
  w.Run(40);
  EXPECT_EQ(r->runawayDestination, Vec3(100, 0, 100)) << "no leg timer";
  EXPECT_TRUE(w.agent->isStopped);
}

TEST(Random_Runner_General, APointCloserThan2OrARestartPicksTheNextLegInTheNextFrame) {
  // Points lie within 1 of the walker's start, under the arrival radius of 2, so each one counts
  // as reached and the next frame picks another.
  WalkerWorld<Random_Runner_General> w(true, 0.5f);
  auto* r = w.walker;
  Vec3 last = r->runawayDestination;
  for (int i = 0; i < 3; ++i) {
    w.Run(kFrame);
    EXPECT_NE(r->runawayDestination, last) << "a new leg every frame";
    last = r->runawayDestination;
  }
  // Back to long legs, so that the change after switching off and on isn't just the effect of a
  // point lying too close.
  r->runawayDistance = 8;
  w.Run(kFrame);
  last = r->runawayDestination;
  w.body->SetActive(false);
  w.body->SetActive(true);
  w.Run(kFrame);
  EXPECT_NE(r->runawayDestination, last);
}

// ---- Thrown items ----

// The baby or another character on the cat's line of throw, made before or after the item so that
// either side's contact callback runs first.
template <class W>
struct HitWorld {
  explicit HitWorld(bool walkerFirst) : w(true) {
    w.world.AddSystem<platform::Device>();
    if (walkerFirst) MakeWalker();
    item = w.AddItem("Ball", {0, 1, 0.5f});
    // The walker is made on one side of the item's creation or the other, which decides whose
    // contact callback runs first.
    if (!walkerFirst) MakeWalker();
    w.Frames(1);
  }
  void MakeWalker() {
    platform::World::Construction build(w.world);
    // The box is 0.6 deep around z = 4, so its front face is at 3.7.
    body = w.AddWall("Walker", {0, 1, 4}, {0.6f, 2, 0.6f});
    walker = body->template AddComponent<W>();
  }
  void Throw() {
    // Set by hand, because no pick-up comes before the throw. The target at z = 3.8 lies just
    // behind the walker's front face, so the flight ends in contact.
    Item::ItemPicked = true;
    item->ThrowBox({0, 1, 3.8f});
  }
  // Counts voices by their vibrations: the angry voice vibrates once per call whether or not
  // sounds are on.
  int Voices() { return w.world.Get<platform::Device>()->vibrations(); }

  cattest::CatTestWorld w;
  GameObject* body = nullptr;
  W* walker = nullptr;
  Item* item = nullptr;
};

// The item's callback marks the flight as ended and the walker's asks for the voice. The result
// must be one voice in either order, not none and not two.
TYPED_TEST(RestingWalker, AThrownItemInFlightGivesOneVoiceWhicheverCallbackRunsFirst) {
  for (bool walkerFirst : {true, false}) {
    SCOPED_TRACE(walkerFirst ? "walker first" : "item first");
    HitWorld<TypeParam> h(walkerFirst);
    h.Throw();
    h.w.Seconds(1.5f);
    EXPECT_TRUE(h.item->hit) << "the flight ended on the walker";
    EXPECT_EQ(h.Voices(), 1);
  }
}

TYPED_TEST(RestingWalker, AnItemThatAlreadyLandedOrACollaboratorWithoutItemGivesNoVoice) {
  {
    HitWorld<TypeParam> h(true);
    // Stands at z = 2, between the item at 0.5 and the walker at 4, so the flight ends here.
    h.w.AddWall("Wall", {0, 1, 2}, {2, 2, 0.2f});
    h.Throw();
    h.w.Seconds(0.5f);
    ASSERT_TRUE(h.item->hit);
    // Pushed on into the walker after its flight ended on the wall.
    h.item->rb->isKinematic = true;
    h.item->transform().SetPosition({0, 1, 3.5f});
    h.w.Seconds(0.3f);
    EXPECT_EQ(h.Voices(), 0);
  }
  {
    HitWorld<TypeParam> h(true);
    // Carries the name "Ball" but has no Item component. At z = 3.0 it ends at 3.15, clear of the
    // walker's face at 3.7.
    GameObject* plain = h.w.AddWall("PlainBall", {0, 1, 3.0f}, {0.3f, 0.3f, 0.3f}, "Ball");
    plain->AddComponent<platform::Rigidbody>()->useGravity = false;
    h.w.Frames(1);
    // Now it spans 3.45 to 3.75 and overlaps the walker by 0.05, which gives a contact without an
    // item.
    plain->transform().SetPosition({0, 1, 3.6f});
    h.w.Seconds(0.3f);
    EXPECT_EQ(h.Voices(), 0);
  }
}

}  // namespace
