// The milk spot, the egg and its yolk, the characters' hit voices.
#include "tests/game/gameplay/props/PropsTestWorld.h"

#include "game/gameplay/props/DrinkMilk.h"
#include "game/gameplay/props/EggWork.h"
#include "game/gameplay/props/Npc_Manager.h"
#include "game/gameplay/props/SmoothScale.h"
#include "platform/ui/MeshRenderer.h"

#include <gtest/gtest.h>

using propstest::PropsTestWorld;

namespace {

// A bowl with its four effect objects, all switched off at first. DrinkMilk shows its progress
// only by switching them, so State() is enough to follow a sequence.
struct MilkSpot {
  platform::GameObject* object = nullptr;
  DrinkMilk* milk = nullptr;
  platform::GameObject *particle, *pick, *fart, *laugh;

  explicit MilkSpot(PropsTestWorld& w) {
    object = w.Prop("CatBowl");
    milk = object->AddComponent<DrinkMilk>();
    milk->MilkParticle = particle = w.Hidden("Milk");
    milk->PickSound = pick = w.Hidden("Pick");
    milk->FartSound = fart = w.Hidden("Fart");
    milk->LaughSound = laugh = w.Hidden("Laugh");
  }
  // pick, milk, fart, laugh
  std::string State() const {
    std::string s;
    // The digits follow the order pick, milk, fart, laugh. "1110" means that everything but the
    // laugh is on.
    for (auto* o : {pick, particle, fart, laugh}) s += o->activeSelf() ? '1' : '0';
    return s;
  }
};

TEST(MilkSpot, TheBottleStartsPickThenMilkAndFartThenLaughAndFourSecondsLaterAllStop) {
  PropsTestWorld w;
  MilkSpot spot(w);
  Item* bottle = w.AddItem("MilkBottle", {0, 1, 1});
  bottle->feeder = true;
  w.Frames(1);
  platform::LogCapture log;
  w.Hit(spot.object, &bottle->gameObject());
  EXPECT_TRUE(log.Contains("Show Warning"));
  EXPECT_EQ(spot.State(), "1000");
  // Each change is bracketed by two checks: milk and fart between 0.28 and 0.34 s, the laugh
  // between 0.58 and 0.66 s, the end between 4.6 and 4.7 s. Changing a frame count here shifts all
  // the later marks.
  w.Frames(14);  // 0.28 s
  EXPECT_EQ(spot.State(), "1000");
  w.Frames(3);  // 0.34 s
  EXPECT_EQ(spot.State(), "1110");
  w.Frames(12);  // 0.58 s
  EXPECT_EQ(spot.State(), "1110");
  w.Frames(4);  // 0.66 s
  EXPECT_EQ(spot.State(), "1111");
  w.Frames(197);  // 4.6 s
  EXPECT_EQ(spot.State(), "1111");
  w.Frames(5);  // 4.7 s
  EXPECT_EQ(spot.State(), "0000");
}

TEST(MilkSpot, OtherItemsAndTaggedThingsWithoutAnItemAreIgnored) {
  PropsTestWorld w;
  MilkSpot spot(w);
  Item* cup = w.AddItem("Cup", {0, 1, 1});
  w.Frames(1);
  platform::LogCapture log;
  w.Hit(spot.object, &cup->gameObject());
  // The crumb has the Item tag but no Item component, so the tag alone must not start the
  // sequence, nor make the handler fail.
  w.Hit(spot.object, w.Thing("Crumb", "Item"));
  EXPECT_EQ(spot.State(), "0000");
  EXPECT_FALSE(log.Contains("Show Warning"));
}

TEST(MilkSpot, ASecondBottleRunsASequenceBesideTheFirst) {
  PropsTestWorld w;
  MilkSpot spot(w);
  Item* bottle = w.AddItem("MilkBottle", {0, 1, 1});
  bottle->feeder = true;
  w.Frames(1);
  w.Hit(spot.object, &bottle->gameObject());
  w.Frames(223);  // 4.46 s: the first is in its last wait
  // The sequences share the same four objects. The first one's end also switches off the pick
  // sound that the second has just asked for, hence "0000" and later "0110" without the pick.
  w.Hit(spot.object, &bottle->gameObject());
  w.Frames(10);  // 4.66 s: the first has switched everything off
  EXPECT_EQ(spot.State(), "0000");
  w.Frames(7);  // 4.8 s
  EXPECT_EQ(spot.State(), "0110") << "the second's milk comes 0.3 s after its pick";
  // The second laugh is due about 0.6 s after the second hit, at 5.06 s, so it is on by 5.1 s.
  w.Frames(15);  // 5.1 s
  EXPECT_EQ(spot.State(), "0111");
}

// An egg with a shell and a hidden yolk. growthSeconds decides which ending comes first: below 10
// s the full-grown yolk removes everything, above it the shell returns.
struct Egg {
  platform::GameObject* object = nullptr;
  EggWork* egg = nullptr;
  platform::MeshRenderer* shell = nullptr;
  platform::GameObject* yolk = nullptr;
  SmoothScale* growth = nullptr;

  Egg(PropsTestWorld& w, float growthSeconds) {
    // This guard lives until the constructor ends, so all the wiring below falls within its scope.
    // Keep new parts and references inside it too.
    platform::World::Construction build(w.world);
    object = w.Prop("Egg", {0, 0.1f, 2});
    object->SetTag("Item");
    egg = object->AddComponent<EggWork>();
    auto* shellObject = w.world.CreateObject("Shell", object);
    shell = shellObject->AddComponent<platform::MeshRenderer>();
    yolk = w.world.CreateObject("Yolk", object);
    yolk->transform().SetLocalScale(platform::Vec3(0.2f));
    growth = yolk->AddComponent<SmoothScale>();
    growth->targetScale = platform::Vec3(1);
    growth->scalingTime = growthSeconds;
    yolk->SetActive(false);
    egg->Egg = shellObject;
    egg->EggYalk = yolk;
    egg->SmoothScale = growth;
  }
};

TEST(Egg, BreaksOnTheGroundOnlyWhileThePawIsEmpty) {
  PropsTestWorld w;
  Egg e(w, 20);
  w.Frames(1);
  w.Hit(e.object, w.Thing("Table", "Untagged"));
  EXPECT_FALSE(e.yolk->activeSelf()) << "only the ground breaks it";
  // The flag says that the cat holds something, not that it holds this egg, so any held item keeps
  // the egg whole.
  w.pd->ispikItem = true;
  w.Hit(e.object, w.Thing("Floor", "Ground"));
  EXPECT_FALSE(e.yolk->activeSelf()) << "not while the cat holds anything";
  EXPECT_EQ(e.object->tag(), "Item");
  w.pd->ispikItem = false;
  w.Hit(e.object, w.Thing("Floor", "Ground"));
  EXPECT_TRUE(e.yolk->activeSelf());
  EXPECT_FALSE(e.shell->enabled());
  EXPECT_EQ(e.object->tag(), "Untagged");
}

TEST(Egg, TheShellReturnsAfterTenSecondsWhenTheYolkGrowsLonger) {
  PropsTestWorld w;
  Egg e(w, 20);
  w.Frames(1);
  w.Hit(e.object, w.Thing("Floor", "Ground"));
  w.Seconds(9.9f);
  EXPECT_FALSE(e.shell->enabled());
  // Growth runs from 0.2 to 1 over 20 s, so after 9.9 s the scale is about 0.2 + 0.8 * 0.495 =
  // 0.6.
  EXPECT_GT(e.yolk->transform().localScale().x, 0.5f) << "the yolk has been growing";
  w.Seconds(0.14f);
  EXPECT_TRUE(e.shell->enabled());
  EXPECT_FALSE(e.yolk->activeSelf());
  EXPECT_FLOAT_EQ(e.yolk->transform().localScale().x, 0.2f) << "back to its first scale";
  EXPECT_EQ(e.object->tag(), "Untagged") << "the tag stays";
  // This runs past the 20 s at which the growth would have ended. The yolk is switched off by
  // then, so it must not remove the egg.
  w.Seconds(15);
  EXPECT_FALSE(e.object->IsDestroyPending());
}

TEST(Egg, AYolkThatEndsItsGrowthFirstTakesTheWholeEggAway) {
  PropsTestWorld w;
  Egg e(w, 2);
  auto* holder = w.Prop("Holder");
  // The extra parent shows that the removal climbs past the egg to the topmost object. Anything
  // sharing that root goes with it.
  e.object->SetParent(holder);
  platform::Ref<platform::GameObject> egg(e.object), top(holder);
  w.Frames(1);
  w.Hit(e.object, w.Thing("Floor", "Ground"));
  // The growth ends at 2 s, between the checks at 1.9 and 2.1 s and long before the shell's return
  // would be due.
  w.Seconds(1.9f);
  EXPECT_TRUE(top);
  w.Seconds(0.2f);
  EXPECT_FALSE(top) << "the topmost object of the yolk's hierarchy";
  EXPECT_FALSE(egg);
  EXPECT_TRUE(w.cat->activeSelf());
}

TEST(HitVoice, AThrownItemMakesTheCharacterCryOut) {
  PropsTestWorld w;
  auto* npc = w.Prop("Neighbour");
  auto* voice = npc->AddComponent<Npc_Manager>();
  voice->hitvoice = w.Source(npc, "ouch");
  w.Frames(1);
  w.Hit(npc, w.Thing("Wall", "Untagged"));
  w.Hit(npc, w.cat);
  EXPECT_EQ(w.Played("ouch"), 0);
  // The cup has only the tag and no Item component. Unlike at the milk spot, that is enough here.
  w.Hit(npc, w.Thing("Cup", "Item"));
  EXPECT_EQ(w.Played("ouch"), 1);
}

}  // namespace
