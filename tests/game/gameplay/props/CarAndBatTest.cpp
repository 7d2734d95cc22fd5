// The bat zone, the car the bat wrecks and the car's door.
#include "tests/game/gameplay/props/PropsTestWorld.h"

#include "game/gameplay/props/ActiveBaseBat.h"
#include "game/gameplay/props/CarDamageController.h"
#include "game/gameplay/props/DoorCollision.h"

#include <gtest/gtest.h>

#include <vector>

using propstest::PropsTestWorld;

namespace {

// A car with its damaged and intact parts in two parallel lists: index i in open and in close is
// the same part, and a hit swaps the two.
struct Car {
  PropsTestWorld& w;
  platform::GameObject* object = nullptr;
  CarDamageController* car = nullptr;
  std::vector<platform::GameObject*> open, close;
  platform::Image* bar = nullptr;
  platform::GameObject* wreckFx = nullptr;
  platform::GameObject* bat = nullptr;

  Car(PropsTestWorld& world, int parts) : w(world) {
    platform::World::Construction build(w.world);
    object = w.Prop("Car");
    car = object->AddComponent<CarDamageController>();
    for (int i = 0; i < parts; ++i) {
      open.push_back(w.world.CreateObject("Damaged", object));
      close.push_back(w.world.CreateObject("Intact", object));
      // With five parts this shows damaged 0, 2 and 4 and intact 1 and 3, so the first frame has
      // to correct both lists in both directions.
      open.back()->SetActive(i % 2 == 0);  // the first frame puts every part right
      close.back()->SetActive(i % 2 == 1);
      car->OpenParts.push_back(open.back());
      car->CloseParts.push_back(close.back());
    }
    bar = w.world.CreateObject("HealthBar")->AddComponent<platform::Image>();
    // Any value below 1 would do; it makes the full bar after the first frame the component's own
    // work.
    bar->SetFillAmount(0.3f);
    car->healthBar = bar;
    wreckFx = w.Hidden("Wreck");
    car->DestroyObjparticles = wreckFx;
    car->hitsound = w.Source(object, "carHit");
    // Starts shown, unlike the bat in the zone and door tests, because the car tests watch for it
    // being taken away.
    bat = w.world.CreateObject("Baseball", w.camera);
    bat->SetTag("Stick");
    w.pd->Baseball = bat;
  }

  // One swing: the swing arms the hit, then the bat reaches the trigger.
  void Swing() {
    // The order matters: a bat that enters before Hitcar has armed the swing counts nothing.
    w.pd->Hitcar();
    w.Enter(object, bat);
  }
  int Shown(const std::vector<platform::GameObject*>& parts) const {
    int n = 0;
    for (auto* p : parts) n += p->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST(Car, FirstFrameShowsItIntactWithAFullBar) {
  PropsTestWorld w;
  Car car(w, 5);
  w.Frames(1);
  EXPECT_EQ(car.Shown(car.open), 0);
  EXPECT_EQ(car.Shown(car.close), 5);
  EXPECT_FLOAT_EQ(car.bar->fillAmount(), 1);
}

TEST(Car, FiveSwingsWreckItPartByPartAndSetCardone) {
  PropsTestWorld w;
  Car car(w, 5);
  w.Frames(1);
  platform::LogCapture log;
  // Hit n swaps part n - 1 and leaves the bar at 1 - n / 5. Hit 2, for example, swaps part 1 and
  // leaves 0.6; cardone, the wreck effect and the loss of the bat wait for hit 5.
  for (int hit = 1; hit <= 5; ++hit) {
    car.bat->SetActive(true);
    car.Swing();
    EXPECT_EQ(car.car->currentHits(), hit);
    EXPECT_EQ(w.Played("carHit"), hit);
    EXPECT_TRUE(car.open[hit - 1]->activeSelf()) << hit;
    EXPECT_FALSE(car.close[hit - 1]->activeSelf()) << hit;
    EXPECT_EQ(car.Shown(car.open), hit);
    EXPECT_NEAR(car.bar->fillAmount(), 1 - hit / 5.0f, 1e-6) << hit;
    EXPECT_EQ(w.Pref("cardone"), hit == 5 ? 1 : 0) << hit;
    EXPECT_EQ(car.wreckFx->activeSelf(), hit == 5) << hit;
    EXPECT_EQ(car.bat->activeSelf(), hit < 5) << "the wrecking hit takes the bat away";
    EXPECT_TRUE(w.pd->breakcar);
    // Outlasts both the 0.3 s in which the swing stays armed and the 0.2 s block after a hit, so
    // the next round starts with neither in force.
    w.Seconds(0.32f);
    EXPECT_FALSE(w.pd->breakcar) << "the swing's chance is over 0.3 s after a counted hit";
  }
  EXPECT_EQ(log.Count("Destroy Done"), 1);

  // A sixth swing repeats the wreck with the bar empty.
  car.bat->SetActive(true);
  // The count must stay at 5 here: a sixth step would look for a part past the end of the
  // five-part lists and push the bar below zero.
  car.Swing();
  EXPECT_EQ(car.car->currentHits(), 5);
  EXPECT_FLOAT_EQ(car.bar->fillAmount(), 0);
  EXPECT_FALSE(car.bat->activeSelf());
  EXPECT_EQ(log.Count("Destroy Done"), 2);
}

TEST(Car, OneSwingCountsOnceWithinTheBlockAndOnlyWhileArmed) {
  PropsTestWorld w;
  Car car(w, 5);
  w.Frames(1);
  // The bat's own tag without a swing is a case apart: it neither counts nor hides the bat, while
  // other tags do hide it.
  w.Enter(car.object, car.bat);
  EXPECT_EQ(car.car->currentHits(), 0) << "an unarmed bat counts nothing";
  EXPECT_TRUE(car.bat->activeSelf()) << "and keeps the bat";

  car.Swing();
  auto* second = w.Thing("BatTip", "Stick");
  // At 0.1 s the first swing is still armed, so the block alone can keep the second collider from
  // counting.
  w.Frames(5);  // 0.1 s
  w.Enter(car.object, second);
  EXPECT_EQ(car.car->currentHits(), 1) << "a second bat collider within 0.2 s";
  // Brings the total to 11 frames, or 0.22 s after the first hit, just past the 0.2 s block.
  w.Frames(6);
  w.pd->Hitcar();
  w.Enter(car.object, second);
  EXPECT_EQ(car.car->currentHits(), 2) << "0.2 s later the next swing counts";
}

TEST(Car, AnythingButTheBatEnteringTakesTheBatAway) {
  for (const char* tag : {"Player", "Item", "Untagged"}) {
    PropsTestWorld w;
    Car car(w, 5);
    w.Frames(1);
    // The swing is armed on purpose, so the count stays at zero because of the tag and not for
    // want of a swing.
    w.pd->Hitcar();
    w.Enter(car.object, w.Thing("Other", tag));
    EXPECT_FALSE(car.bat->activeSelf()) << tag;
    EXPECT_EQ(car.car->currentHits(), 0) << tag;
  }
}

TEST(Car, FewerPartsThanHitsStillEmptyTheBar) {
  PropsTestWorld w;
  // Hits 3 to 5 find no part left to swap. They must still count without reaching past the lists,
  // since the wreck and cardone depend on the number of hits and not on the parts.
  Car car(w, 2);
  w.Frames(1);
  for (int hit = 1; hit <= 5; ++hit) {
    car.Swing();
    w.Seconds(0.32f);
  }
  EXPECT_EQ(car.Shown(car.open), 2);
  EXPECT_EQ(car.Shown(car.close), 0);
  EXPECT_FLOAT_EQ(car.bar->fillAmount(), 0);
  EXPECT_EQ(w.Pref("cardone"), 1);
}

TEST(Car, DestroyCarSwitchesTheCarOff) {
  PropsTestWorld w;
  Car car(w, 1);
  // No frame has run yet, so this must work before the car's first-frame set-up.
  car.car->DestroyCar();
  EXPECT_FALSE(car.object->activeSelf());
}

TEST(BatZone, TheCatStayingShowsTheBatAndAnythingLeavingHidesIt) {
  PropsTestWorld w;
  auto* bat = w.Hidden("Baseball");
  w.pd->Baseball = bat;
  auto* zone = w.Prop("BatZone");
  zone->AddComponent<ActiveBaseBat>();
  w.Frames(1);
  auto* item = w.Thing("Ball", "Item");
  w.Stay(zone, item);
  EXPECT_FALSE(bat->activeSelf()) << "only the cat picks the bat up";
  w.Stay(zone, w.cat);
  EXPECT_TRUE(bat->activeSelf());
  // The item leaves while the cat is still inside, so the bat goes although the cat never left.
  // The zone works on stay and not on entry, which is what lets the next stay bring it back.
  w.Exit(zone, item);
  EXPECT_FALSE(bat->activeSelf()) << "any leave, the cat's or not";
  w.Stay(zone, w.cat);
  EXPECT_TRUE(bat->activeSelf()) << "the cat still inside has it back at its next stay";
}

// A car door with the message and bat it acts on. The bat starts hidden, so a test has to show it
// before the periodic check can retire it.
struct Door {
  PropsTestWorld& w;
  platform::GameObject* object = nullptr;
  DoorCollision* door = nullptr;
  platform::Animator* anim = nullptr;
  platform::BoxCollider* trigger = nullptr;
  platform::GameObject* bat = nullptr;

  explicit Door(PropsTestWorld& world) : w(world) {
    w.gm->HitCarmsg = w.Hidden("HitCarmsg");
    bat = w.Hidden("Baseball");
    w.pd->Baseball = bat;
    platform::World::Construction build(w.world);
    object = w.Prop("CarDoor", {50, 0, 50});  // away from the cat's own trigger
    trigger = object->AddComponent<platform::BoxCollider>();
    trigger->isTrigger = true;
    auto controller = std::make_shared<platform::AnimatorController>("Door");
    controller->AddParameter("opendoor", platform::AnimatorParameterType::Bool).AddState("Shut");
    anim = object->AddComponent<platform::Animator>();
    anim->controller = controller;
    // Off at first, so the test can see that the cat's entry enables the animator as well as
    // setting its opendoor flag.
    anim->SetEnabled(false);
    door = object->AddComponent<DoorCollision>();
    door->opendoor = anim;
  }
  bool Message() const { return w.gm->HitCarmsg->activeSelf(); }
};

TEST(CarDoor, TheCatOpensItAndTheMessageShowsForASecond) {
  PropsTestWorld w;
  Door d(w);
  w.Frames(1);
  w.Enter(d.object, w.Thing("Ball", "Item"));
  EXPECT_FALSE(d.Message()) << "only the cat";
  w.Enter(d.object, w.cat);
  EXPECT_TRUE(d.Message());
  EXPECT_TRUE(d.anim->enabled());
  EXPECT_TRUE(d.anim->GetBool("opendoor"));
  w.Seconds(0.96f);
  EXPECT_TRUE(d.Message());
  // Three frames after 0.96 s make 1.02 s, so the message has to go within 0.06 s around the full
  // second.
  w.Frames(3);
  EXPECT_FALSE(d.Message());
  EXPECT_TRUE(d.anim->GetBool("opendoor")) << "the door stays open";
  w.Enter(d.object, w.cat);
  EXPECT_TRUE(d.Message()) << "again at each entry";
}

TEST(CarDoor, EveryEnableClearsCardoneAndTheCheckRetiresTheShownBatEveryThreeSeconds) {
  PropsTestWorld w;
  // Set before the door exists, so that its first enable has something to clear.
  w.prefs->SetInt("cardone", 1);
  Door d(w);
  EXPECT_EQ(w.Pref("cardone"), 0) << "the door's enable starts the car afresh";
  w.Frames(1);
  // The enable has just cleared this, so it is set again before the first check at 3 s; at that
  // check the hidden bat is then the reason nothing happens.
  w.prefs->SetInt("cardone", 1);
  w.Seconds(3.1f);
  EXPECT_TRUE(d.trigger->enabled()) << "a hidden bat leaves the door alone";
  d.bat->SetActive(true);
  // The clock now stands at about 5.9 s, between the checks at 3 s and 6 s. The bat shown at 3.1 s
  // has to wait for the second one, which also proves that the check repeats.
  w.Seconds(2.8f);
  EXPECT_TRUE(d.bat->activeSelf());
  w.Seconds(0.2f);
  EXPECT_FALSE(d.bat->activeSelf()) << "the check at 6 s";
  EXPECT_FALSE(d.trigger->enabled());
}

TEST(CarDoor, ReEnablingKeepsOneCheckRunning) {
  PropsTestWorld w;
  Door d(w);
  w.Frames(1);
  for (int i = 0; i < 3; ++i) {
    d.door->SetEnabled(false);
    // The enables fall at about 0, 1 and 2 s, so the last one's check is due at about 5 s.
    d.door->SetEnabled(true);
    w.Seconds(1);
  }
  // Without the cancel three checks would be pending, one from each enable.
  w.prefs->SetInt("cardone", 1);
  // Bat and cardone are set up only after the loop, because every enable clears cardone again.
  d.bat->SetActive(true);
  // Reaches about 4.9 s. A check left over from the enable at 1 s would have come at about 4 s and
  // already hidden the bat.
  w.Seconds(1.9f);
  EXPECT_TRUE(d.bat->activeSelf()) << "no check left over from the earlier enables";
  w.Seconds(0.2f);
  EXPECT_FALSE(d.bat->activeSelf()) << "the last enable's check, 3 s after it";
}

}  // namespace
