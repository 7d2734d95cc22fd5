// Balloons the dart pops, the basketball hoop and the football goal's keepers.
#include "tests/game/gameplay/props/PropsTestWorld.h"

#include "game/gameplay/props/Baloon.h"
#include "game/gameplay/props/BasketBallRack.h"
#include "game/gameplay/props/Football.h"
#include "platform/ui/ParticleSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using propstest::PropsTestWorld;

namespace {

// A balloon wired up for the tests: the component sits on the outer object, which stays active,
// while the Whole child with the variants is what a pop hides.
struct Balloon {
  platform::GameObject* object = nullptr;
  Baloon* balloon = nullptr;
  platform::GameObject* whole = nullptr;
  std::vector<platform::GameObject*> variants;
  platform::ParticleSystem* confetti = nullptr;

  Balloon(PropsTestWorld& w, int variantCount, bool popSound = true) {
    platform::World::Construction build(w.world);
    object = w.Prop("Balloon");
    object->SetTag("Baloons");
    balloon = object->AddComponent<Baloon>();
    whole = w.world.CreateObject("Whole", object);
    // Starts hidden while its variants start shown, the reverse of what the first frame must
    // leave, so the first test can't pass on the starting state.
    whole->SetActive(false);
    for (int i = 0; i < variantCount; ++i) variants.push_back(w.world.CreateObject("Variant", whole));
    for (auto* v : variants) balloon->Baloons.push_back(v);
    balloon->baloonObject = whole;
    auto* fx = w.world.CreateObject("Confetti", object);
    confetti = fx->AddComponent<platform::ParticleSystem>();
    confetti->playOnAwake = false;
    balloon->confettiFx = confetti;
    if (popSound) balloon->baloonpopsound = w.Source(object, "pop");
  }
  // Counts each variant's own active flag, which does not depend on the parent, so hiding Whole
  // does not change the result.
  int Shown() const {
    int n = 0;
    for (auto* v : variants) n += v->activeSelf() ? 1 : 0;
    return n;
  }
  // Gives the first shown variant, or -1 when none is; it identifies the choice only if exactly
  // one is shown, which the random test asserts beforehand.
  int ShownIndex() const {
    for (size_t i = 0; i < variants.size(); ++i)
      if (variants[i]->activeSelf()) return static_cast<int>(i);
    return -1;
  }
};

TEST(Balloon, FirstFrameShowsOneVariant) {
  PropsTestWorld w;
  Balloon b(w, 3);
  w.Frames(1);
  EXPECT_TRUE(b.whole->activeSelf());
  EXPECT_EQ(b.Shown(), 1);
  EXPECT_FALSE(b.balloon->isPos);
}

TEST(Balloon, ADartPopsItWithConfettiSoundAndVibrationAndANewOneComesAfterFiveSeconds) {
  PropsTestWorld w;
  Balloon b(w, 3);
  w.Frames(1);
  b.balloon->Effect();
  EXPECT_TRUE(b.balloon->isPos);
  EXPECT_FALSE(b.whole->activeSelf());
  EXPECT_EQ(b.confetti->playCount(), 1);
  EXPECT_EQ(w.Played("pop"), 1);
  EXPECT_EQ(w.device->vibrations(), 1);

  b.balloon->Effect();
  w.Seconds(4.9f);
  // This call at 4.9 s must also leave the running wait alone. The balloon is expected at 5.02 s,
  // whereas a wait started again here would end at about 9.9 s.
  b.balloon->Effect();
  EXPECT_EQ(b.confetti->playCount(), 1) << "a popped balloon waits out its 5 s";
  EXPECT_FALSE(b.whole->activeSelf());
  w.Seconds(0.12f);
  EXPECT_TRUE(b.whole->activeSelf());
  EXPECT_EQ(b.Shown(), 1);
  EXPECT_FALSE(b.balloon->isPos);
  b.balloon->Effect();
  EXPECT_EQ(b.confetti->playCount(), 2) << "and pops again";
}

TEST(Balloon, TheVariantIsChosenAtRandomEachTime) {
  PropsTestWorld w;
  Balloon b(w, 3);
  w.Frames(1);
  std::set<int> seen;
  // With three equally likely variants, the chance that 30 draws miss one of them is about 3 *
  // (2/3)^30, or 1.6 in 100,000, so a failure points to the choice and not to bad luck.
  for (int i = 0; i < 30; ++i) {
    // Called directly, without a pop in between, so each call must also switch off the variant the
    // previous one left showing.
    b.balloon->EnableBallonObject();
    ASSERT_EQ(b.Shown(), 1);
    seen.insert(b.ShownIndex());
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(Balloon, WithoutVariantsOrSoundItStillPopsAndComesBack) {
  PropsTestWorld w;
  // An empty variant list leaves nothing to choose from, so the choice has to be skipped while
  // Whole is still switched on and off.
  Balloon b(w, 0, false);
  w.Frames(1);
  EXPECT_TRUE(b.whole->activeSelf());
  b.balloon->Effect();
  EXPECT_FALSE(b.whole->activeSelf());
  EXPECT_EQ(b.confetti->playCount(), 1);
  w.Seconds(5.1f);
  EXPECT_TRUE(b.whole->activeSelf());
}

TEST(Balloon, OnlyAThrownDartPopsIt) {
  // Both runs use the same throw at the same trigger in a fresh world and differ only in isDart,
  // so the flag alone decides the outcome.
  for (bool dart : {true, false}) {
    PropsTestWorld w;
    Balloon b(w, 1);
    auto* shape = b.object->AddComponent<platform::SphereCollider>();
    shape->isTrigger = true;
    b.object->transform().SetPosition({0, 1, 3});
    Item* thrown = w.AddItem("Thrown", {0, 1, 0.5f});
    thrown->isDart = dart;
    w.Frames(1);
    // The item is thrown without a PikBox call, so the test sets the shared picked flag itself.
    Item::ItemPicked = true;
    thrown->ThrowBox({0, 1, 3});
    w.Seconds(0.3f);
    EXPECT_EQ(b.balloon->isPos, dart) << dart;
    EXPECT_EQ(b.confetti->playCount(), dart ? 1 : 0) << dart;
  }
}

TEST(Hoop, ABallThroughItBringsConfettiAndTheCheer) {
  PropsTestWorld w;
  platform::GameObject* hoop;
  BasketBallRack* rack;
  platform::ParticleSystem* fx;
  {
    platform::World::Construction build(w.world);
    hoop = w.Prop("Hoop");
    rack = hoop->AddComponent<BasketBallRack>();
    fx = hoop->AddComponent<platform::ParticleSystem>();
    fx->playOnAwake = false;
    rack->ConfettiFx = fx;
  }
  w.Frames(1);
  // The tag decides, not the contact: an object tagged "Item" goes through without confetti.
  w.Enter(hoop, w.Thing("Cup", "Item"));
  EXPECT_EQ(fx->playCount(), 0);
  // wowsound is still unset here, so the confetti must not depend on it; the sound is added for
  // the next ball.
  w.Enter(hoop, w.Thing("Ball", "Ball"));
  EXPECT_EQ(fx->playCount(), 1) << "the cheer is optional";
  rack->wowsound = w.Source(hoop, "wow");
  w.Enter(hoop, w.Thing("Ball", "Ball"));
  EXPECT_EQ(fx->playCount(), 2);
  EXPECT_EQ(w.Played("wow"), 1);
}

TEST(Goal, TheKeepersMoveFromThePickOfTheFootballUntilEitherThrow) {
  PropsTestWorld w;
  auto* goal = w.Prop("Goal");
  auto* football = goal->AddComponent<Football>();
  platform::Animator* keepers[2];
  // The loop variable is a reference to the array slot, so the assignment fills keepers; a plain
  // pointer copy would leave both slots unset.
  for (auto*& k : keepers) {
    k = w.world.CreateObject("Keeper", goal)->AddComponent<platform::Animator>();
    // Off from the start, so finding them on later shows that the pick enabled them.
    k->SetEnabled(false);
  }
  football->goalKeeper1 = keepers[0];
  football->goalKeeper2 = keepers[1];
  Item* ball = w.AddItem("Football", {0, 1, 1}, false, "Ball");
  ball->isFootball = true;
  w.Frames(1);
  // The ball gets no reference to this goal, so the shared instance has to point here before a
  // pick can be expected to move these keepers.
  ASSERT_EQ(Football::instance.get(), football);

  // The same ball is picked up twice, first for an aimed throw and then for a random one, which
  // also shows that the keepers start again after being stopped.
  for (bool aimed : {true, false}) {
    ball->PikBox(w.pd->ItemPikPos.get());
    EXPECT_TRUE(keepers[0]->enabled() && keepers[1]->enabled()) << aimed;
    if (aimed)
      ball->ThrowBox({0, 1, 5});
    else
      ball->RandomThrow();
    // Fails if even one keeper is still on, whereas the check after the pick needs both on.
    EXPECT_FALSE(keepers[0]->enabled() || keepers[1]->enabled()) << aimed;
  }
}

}  // namespace
