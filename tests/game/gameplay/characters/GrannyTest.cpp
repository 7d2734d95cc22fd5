// Mom's conditions (dormant, wandering, standing, chasing, caught, paused), the exact boundaries
// of her constants, and her hit effects.
#include "gameplay/characters/MomTestWorld.h"

namespace {

using momtest::MomWorld;
using platform::GameObject;
using platform::Vec3;

// ---- Instance ----

TEST(Granny, TheFirstLiveOneIsTheInstance) {
  // The world is left unstarted, because registration as the instance happens without any call to
  // GrannyMoveStart.
  MomWorld w;
  EXPECT_EQ(Granny::instance.get(), w.mom);
  GameObject* second = w.world.CreateObject("SecondMom");
  second->AddComponent<Granny>();
  EXPECT_EQ(Granny::instance.get(), w.mom) << "a later one leaves the registered one in place";

  // The immediate form removes her without a frame in between, so the cleared handle can be
  // checked on the next line and a third one created while no instance is registered.
  w.world.DestroyImmediate(w.momObject);
  EXPECT_FALSE(Granny::instance);
  Granny* third = w.world.CreateObject("ThirdMom")->AddComponent<Granny>();
  EXPECT_EQ(Granny::instance.get(), third) << "a destroyed one is replaced by the next created";
}

TEST(Granny, FirstFrameFindsHerCollaboratorsAndSetsTheWalkSpeed) {
  MomWorld w;
  EXPECT_EQ(w.mom->player.get(), w.catObject->GetComponent<PlayerDetection>());
  EXPECT_EQ(w.mom->gameManager.get(), w.gm);
  EXPECT_EQ(w.mom->agent.get(), w.agent);
  EXPECT_FLOAT_EQ(w.agent->speed, 0.35f);
}

// ---- The conditions as flags ----

struct Condition {
  // One row per condition: `enter` takes a fresh world into it, and the other fields are the flags
  // expected directly afterwards, before any further frame runs.
  const char* name;
  void (*enter)(MomWorld&);
  bool startMove, agentEnabled, followPlayer, isplaying, stopped;
  bool timerRuns;  // her per-frame logic runs
};

const Condition kConditions[] = {
    {"dormant", [](MomWorld&) {}, false, true, false, true, false, false},
    {"wandering", [](MomWorld& w) { w.mom->GrannyMoveStart(); }, true, true, false, true, false, true},
    {"standing",
     [](MomWorld& w) {
       // No frame runs after the hit, so the row catches her inside the 1 s wait: the agent is
       // stopped while FollowPlayer is still false.
       w.mom->GrannyMoveStart();
       w.mom->GrannyFollow(false);
     },
     true, true, false, true, true, true},
    {"chasing",
     [](MomWorld& w) {
       w.mom->GrannyMoveStart();
       w.StartChase();
     },
     true, true, true, true, false, true},
    {"caught",
     [](MomWorld& w) {
       // The catch is decided in her per-frame logic, so the cat is put at 0.5, under the limit of
       // 1, and one frame is run. FollowPlayer stays true here, which is why Isplaying and the
       // disabled agent are what tell caught from chasing.
       w.mom->GrannyMoveStart();
       w.StartChase();
       w.PutCatAt(0.5f);
       w.world.Step(0.1f);
     },
     true, false, true, false, false, false},
    {"paused",
     [](MomWorld& w) {
       w.mom->GrannyMoveStart();
       w.mom->SetGrannyState(false);
     },
     false, false, false, true, false, false},
};

TEST(Granny, EachConditionIsHeldByItsFlags) {
  for (const Condition& c : kConditions) {
    SCOPED_TRACE(c.name);
    MomWorld w;
    c.enter(w);
    EXPECT_EQ(w.mom->StartMove, c.startMove);
    EXPECT_EQ(w.agent->enabled(), c.agentEnabled);
    EXPECT_EQ(w.mom->FollowPlayer, c.followPlayer);
    EXPECT_EQ(w.mom->Isplaying, c.isplaying);
    EXPECT_EQ(w.agent->isStopped, c.stopped);
    float timer = w.mom->time;
    // Half a second is enough for a running timer to grow, and it keeps the standing row short of
    // the 1 s at which its chase would start.
    w.Run(0.5f);
    EXPECT_EQ(w.mom->time > timer, c.timerRuns);
  }
}

// ---- Dormant and the start ----

TEST(Granny, DormantSheNeitherMovesNorTurnsUntilStartedAndASecondStartDoesNothing) {
  MomWorld w;
  Vec3 at = w.momObject->transform().position();
  platform::Quat facing = w.momObject->transform().rotation();
  w.Run(3);
  EXPECT_FALSE(w.mom->StartMove);
  EXPECT_EQ(w.mom->time, 0);
  EXPECT_LT(platform::Distance(w.momObject->transform().position(), at), 1e-4f);
  EXPECT_EQ(w.momObject->transform().rotation(), facing);
  EXPECT_FALSE(w.agent->hasPath());

  w.mom->GrannyMoveStart();
  EXPECT_TRUE(w.mom->StartMove);
  EXPECT_TRUE(w.agent->hasPath());
  // The leg is kept because its point is chosen anew at each start: an unchanged value after the
  // second GrannyMoveStart shows that the call was ignored.
  Vec3 leg = w.mom->runawayDestination;
  EXPECT_EQ(w.agent->destination(), leg);
  EXPECT_NEAR(leg.y, 0, 0.2f) << "a point of the mesh";
  // With the fixture's runawayDistance of 10 this allows a leg of up to 20 units, plus a little
  // for rounding.
  EXPECT_LE(platform::Distance(leg, at), 2 * w.mom->runawayDistance + 0.01f);
  // MoveSpeed is the animator's parameter and agent->speed the real walking speed. They are set to
  // different values, 0.25 and 0.35, so both are checked.
  EXPECT_FLOAT_EQ(w.MoveSpeed(), 0.25f);
  EXPECT_FLOAT_EQ(w.agent->speed, 0.35f);

  w.mom->GrannyMoveStart();
  EXPECT_EQ(w.mom->runawayDestination, leg) << "started once";
  w.Run(2);
  // At 0.35 units per second she can cover at most 0.7 in 2 s, so 0.3 leaves room for speeding up
  // and turning.
  EXPECT_GT(platform::Distance(w.momObject->transform().position(), at), 0.3f) << "she walks";
}

TEST(Granny, AStartOnAnInactiveObjectSetsStartMoveButBeginsNoLeg) {
  MomWorld w;
  w.momObject->SetActive(false);
  Vec3 before = w.mom->runawayDestination;
  w.mom->GrannyMoveStart();
  EXPECT_TRUE(w.mom->StartMove);
  EXPECT_EQ(w.mom->runawayDestination, before);
  EXPECT_FALSE(w.agent->hasPath());
}

// ---- Wandering ----

TEST(Granny, ALegEndsWhenSheIsCloserThan2ToItsEnd) {
  MomWorld w(true);
  w.world.Step(0.1f);
  // She is held still so that the distance measured here is the same one her next frame sees; a
  // walking Mom would drift across the boundary by herself.
  w.Freeze();
  w.world.Step(0.1f);
  Vec3 here = w.momObject->transform().position();

  Vec3 atTwo = here;
  atTwo.x += 2;
  // Adding 2 to a coordinate can round, and the boundary check means nothing unless the distance
  // is exactly 2, so the test stops here if it isn't.
  ASSERT_EQ(platform::Distance(here, atTwo), 2);
  w.mom->runawayDestination = atTwo;
  float timer = w.mom->time;
  w.world.Step(0.1f);
  EXPECT_EQ(w.mom->runawayDestination, atTwo) << "2 is not arrival";
  EXPECT_GT(w.mom->time, timer);
  // The stop flag from Freeze is still set, a second sign that no leg was begun, since beginning
  // one clears it.
  EXPECT_TRUE(w.agent->isStopped);

  here = w.momObject->transform().position();
  Vec3 underTwo = here;
  underTwo.x += 1.99f;
  w.mom->runawayDestination = underTwo;
  w.world.Step(0.1f);
  EXPECT_NE(w.mom->runawayDestination, underTwo) << "a new leg";
  EXPECT_EQ(w.mom->time, 0);
  EXPECT_FALSE(w.agent->isStopped) << "a new leg clears the stop flag: she walks again";
  EXPECT_EQ(w.agent->destination(), w.mom->runawayDestination);
}

TEST(Granny, ALegTimesOutWhenTheTimerReaches35) {
  MomWorld w(true);
  w.Freeze();
  // Frames of 0.125 s are exact in binary floating point, so the timer goes 34.75, 34.875, 35
  // without rounding and can be compared with plain equality.
  w.world.Step(0.125f);
  // 15 units is far beyond the arrival distance of 2, and she is frozen, so the timer alone can
  // end this leg.
  Vec3 far = w.momObject->transform().position() + Vec3{15, 0, 0};
  w.mom->runawayDestination = far;

  w.mom->time = 34.75f;
  w.world.Step(0.125f);  // 34.875
  EXPECT_EQ(w.mom->runawayDestination, far);
  EXPECT_EQ(w.mom->time, 34.875f);
  w.world.Step(0.125f);  // 35
  EXPECT_NE(w.mom->runawayDestination, far);
  EXPECT_EQ(w.mom->time, 0);
}

TEST(Granny, TheTurnStepIsOneStepAtTheLegsStartOnly) {
  MomWorld w;
  w.agent->updateRotation = false;  // only her own turn step rotates her here
  // GrannyMoveStart is called between frames, so its turn uses the length of the last frame. This
  // step makes that 0.1 s.
  w.world.Step(0.1f);
  platform::Quat before = w.momObject->transform().rotation();
  w.mom->GrannyMoveStart();
  Vec3 toward = w.mom->runawayDestination - w.momObject->transform().position();
  toward.y = 0;
  // The factor is the fixture's lookingSpeed of 5 times the 0.1 s frame, which is 0.5: she makes
  // half of the turn toward the leg's end. Height is dropped first so that she doesn't tilt.
  platform::Quat expected = platform::Slerp(before, platform::LookRotation(toward), 5 * 0.1f);
  platform::Quat after = w.momObject->transform().rotation();
  EXPECT_LT(platform::Angle(after, expected), 0.01f);
  EXPECT_GT(platform::Angle(after, before), 1) << "she turned part of the way";

  w.Freeze();
  w.Run(1);
  EXPECT_LT(platform::Angle(w.momObject->transform().rotation(), after), 0.01f) << "not repeated during the leg";
}

TEST(Granny, APointStraightAboveOrUnderHerKeepsHerHeading) {
  MomWorld w;
  w.agent->updateRotation = false;
  w.world.Step(0.1f);
  // A diagonal heading differs from the default rotation, so a turn that fell back to the default
  // would show up as a change.
  platform::Quat facing = platform::LookRotation({1, 0, 1});
  w.momObject->transform().SetRotation(facing);
  // A leg that samples her own place, as when no mesh is in reach.
  w.mom->runawayDistance = 0;
  w.mom->GrannyMoveStart();
  EXPECT_LT(platform::Angle(w.momObject->transform().rotation(), facing), 0.01f) << "wander turn";

  // The distance must be restored before the chase: with 0 her leg ends where she stands, and
  // every wandering frame would count as an arrival.
  w.mom->runawayDistance = 10;
  w.StartChase();
  // The freeze has to come after StartChase, because the start of a chase clears the stop flag.
  w.Freeze();
  w.momObject->transform().SetRotation(facing);
  // Straight above her, the direction to the cat is zero once its height is dropped, so there is
  // no heading to turn to and the old one must stay.
  w.catObject->transform().SetPosition(w.momObject->transform().position() + Vec3(0, 3, 0));
  w.world.Step(0.1f);
  ASSERT_TRUE(w.mom->FollowPlayer);
  EXPECT_LT(platform::Angle(w.momObject->transform().rotation(), facing), 0.01f) << "chase turn";
}

// ---- Being hit: standing, then the chase ----

TEST(Granny, AThrownItemMakesHerStandAndChaseOneSecondLater) {
  MomWorld w(true);
  w.world.Step(0.1f);
  // The argument picks the effect: false shows HitParticles, true shows SpecialHit. The stop and
  // the 20 s survival timer are set within the same call, so they are checked before any frame.
  w.mom->GrannyFollow(false);
  EXPECT_TRUE(w.mom->HitParticles->activeSelf());
  EXPECT_FALSE(w.mom->SpecialHit->activeSelf());
  EXPECT_TRUE(w.agent->isStopped);
  EXPECT_TRUE(w.gm->survival);
  EXPECT_EQ(w.gm->SurvivalTime, 20);
  // The gesture is a trigger that the animator acts on when a frame runs, so the state is read one
  // step later.
  w.world.Step(0.1f);
  EXPECT_EQ(w.animator->currentStateName(), "Angry");

  // The checks sit 0.1 s on either side of each limit, 0.9 and 1.1 around the 1 s wait, so the
  // rounding of summed frames cannot decide the result.
  w.Run(0.8f);  // 0.9 s after the hit
  EXPECT_FALSE(w.mom->FollowPlayer);
  EXPECT_TRUE(w.agent->isStopped);
  EXPECT_TRUE(w.zones->activeSelf());
  w.Run(0.2f);  // 1.1 s
  EXPECT_TRUE(w.mom->FollowPlayer);
  EXPECT_FALSE(w.agent->isStopped);
  EXPECT_FLOAT_EQ(w.MoveSpeed(), 1);
  EXPECT_FLOAT_EQ(w.agent->speed, 0.8f);
  EXPECT_EQ(w.ShownBats(), 1);
  EXPECT_TRUE(w.mom->chasingSound->activeSelf());
  EXPECT_FALSE(w.zones->activeSelf()) << "the skill zones hide during a chase";
  EXPECT_TRUE(w.mom->HitParticles->activeSelf());
  w.Run(0.5f);  // 1.6 s
  EXPECT_FALSE(w.mom->HitParticles->activeSelf()) << "the hit effect shows for 1.5 s";
}

TEST(Granny, ASecondHitWhileStandingPlaysItsEffectButSchedulesNoSecondChase) {
  MomWorld w(true);
  w.mom->GrannyFollow(false);
  w.Run(0.5f);
  // Lowered by hand so that a restart to 20 can be told from the value the first hit left behind.
  w.gm->SurvivalTime = 3;
  w.mom->GrannyFollow(true);
  EXPECT_TRUE(w.mom->SpecialHit->activeSelf());
  EXPECT_EQ(w.gm->SurvivalTime, 20) << "the survival timer restarts";
  // Only 0.6 s have passed since the second hit, so a chase that is running now must come from the
  // first.
  w.Run(0.6f);  // 1.1 s after the first hit
  ASSERT_TRUE(w.mom->FollowPlayer) << "the first hit's chase start";

  // The chase is ended by hand so that a start left over from the second hit would be visible. The
  // wait below reaches 1.6 s after that hit, well past its 1 s.
  w.mom->StopFollowPlayer();
  EXPECT_FALSE(w.mom->FollowPlayer);
  EXPECT_EQ(w.ShownBats(), 0);
  EXPECT_TRUE(w.zones->activeSelf());
  EXPECT_FALSE(w.mom->chasingSound->activeSelf());
  w.Run(1);  // past 1 s after the second hit
  EXPECT_FALSE(w.mom->FollowPlayer) << "no second chase start";
}

TEST(Granny, AHitEffectShownAgainRestartsItsTime) {
  MomWorld w(true);
  w.mom->PlayHit();
  // The effect lasts 1.5 s. Shown at 0 and again at 1, it would be hidden at 1.5 by the first
  // timer but at 2.5 by the second; the checks at 2 and 2.6 tell the two apart.
  w.Run(1);
  w.mom->PlayHit();
  w.Run(1);  // 2 s after the first, 1 s after the second
  EXPECT_TRUE(w.mom->HitParticles->activeSelf()) << "the first hide was cancelled";
  w.Run(0.6f);
  EXPECT_FALSE(w.mom->HitParticles->activeSelf());
}

TEST(Granny, APunchChasesAfter3Point5SecondsAndItsEffectShowsFor4) {
  MomWorld w(true);
  w.gm->SurvivalTime = 5;
  w.mom->PunchHit();
  EXPECT_TRUE(w.mom->SpecialHit->activeSelf());
  EXPECT_TRUE(w.agent->isStopped);
  EXPECT_EQ(w.gm->SurvivalTime, 20);
  w.world.Step(0.1f);
  EXPECT_NE(w.animator->currentStateName(), "Angry") << "no gesture on a punch";

  // The chase starts at 3.5 s and the effect ends at 4 s, two separate timers. For the half second
  // between them she already chases with the effect still showing.
  w.Run(3.3f);  // 3.4 s
  EXPECT_FALSE(w.mom->FollowPlayer);
  w.Run(0.2f);  // 3.6 s
  EXPECT_TRUE(w.mom->FollowPlayer);
  EXPECT_TRUE(w.mom->SpecialHit->activeSelf());
  w.Run(0.3f);  // 3.9 s
  EXPECT_TRUE(w.mom->SpecialHit->activeSelf());
  w.Run(0.2f);  // 4.1 s
  EXPECT_FALSE(w.mom->SpecialHit->activeSelf());
}

TEST(Granny, ASkillEffectHoldsHerUntilItEndsThenTheChaseFollowsHalfASecondLater) {
  MomWorld w(true);
  w.mom->ShowEffect(true);
  EXPECT_TRUE(w.agent->isStopped);
  EXPECT_FLOAT_EQ(w.MoveSpeed(), 0);
  EXPECT_FALSE(w.gm->survival) << "nothing starts with the effect";
  // Longer than any of the waits used after a hit (1 s), a punch (3.5 s) or an effect's end (0.5
  // s), so a scheduled chase would have started by now.
  w.Run(5);
  EXPECT_FALSE(w.mom->FollowPlayer) << "nothing was scheduled";
  EXPECT_TRUE(w.agent->isStopped);

  w.mom->ShowEffect(false);
  EXPECT_TRUE(w.gm->survival);
  EXPECT_EQ(w.gm->SurvivalTime, 20);
  w.world.Step(0.1f);
  EXPECT_EQ(w.animator->currentStateName(), "Angry");
  w.Run(0.3f);  // 0.4 s
  EXPECT_FALSE(w.mom->FollowPlayer);
  w.Run(0.2f);  // 0.6 s
  EXPECT_TRUE(w.mom->FollowPlayer);
  EXPECT_FALSE(w.agent->isStopped);
}

TEST(Granny, AnEffectWithinTheSecondAfterAHitDoesNotCancelThatChaseStart) {
  MomWorld w(true);
  w.mom->GrannyFollow(false);
  w.Run(0.3f);
  // The effect stops her again but leaves the hit's pending start in place. That start comes at 1
  // s and clears the stop flag although ShowEffect(false) was never called.
  w.mom->ShowEffect(true);
  w.Run(0.8f);  // 1.1 s after the hit
  EXPECT_TRUE(w.mom->FollowPlayer) << "she runs before the effect ends";
  EXPECT_FALSE(w.agent->isStopped);
}

// ---- Chasing: the give-up and the catch, at their exact boundaries ----

TEST(Granny, TheChaseGoesOnAtExactly80AndEndsBeyondIt) {
  MomWorld w(true);
  w.StartChase();
  w.Freeze();
  w.world.Step(0.1f);

  // PutCatAt nudges the cat until the measured distance equals 80 exactly, so this tests the
  // comparison itself: the chase ends on greater than 80, not on equal.
  w.PutCatAt(80);
  w.world.Step(0.1f);
  EXPECT_TRUE(w.mom->FollowPlayer) << "80 is not farther than 80";
  EXPECT_EQ(w.agent->destination(), w.catObject->transform().position());

  // 7 differs from the 20 that a hit sets, so the last check would notice if giving up restarted
  // the survival timer. It may only have counted down.
  w.gm->SurvivalTime = 7;
  w.PutCatAt(80.01f);
  w.world.Step(0.1f);
  EXPECT_FALSE(w.mom->FollowPlayer);
  EXPECT_EQ(w.mom->time, 0);
  EXPECT_EQ(w.ShownBats(), 0);
  EXPECT_FALSE(w.mom->chasingSound->activeSelf());
  EXPECT_TRUE(w.zones->activeSelf());
  EXPECT_FLOAT_EQ(w.MoveSpeed(), 0.25f);
  EXPECT_FLOAT_EQ(w.agent->speed, 0.35f);
  EXPECT_EQ(w.agent->destination(), w.mom->runawayDestination) << "the new wander point, not the cat";
  EXPECT_TRUE(w.gm->survival) << "her give-up does not tell the game controller";
  EXPECT_LT(w.gm->SurvivalTime, 7.01f);
}

TEST(Granny, SheCatchesTheCatCloserThan1ButNotAtExactly1) {
  MomWorld w(true);
  w.StartChase();
  w.Freeze();
  w.world.Step(0.1f);

  w.PutCatAt(1);
  w.world.Step(0.1f);
  EXPECT_TRUE(w.mom->Isplaying) << "1 is not closer than 1";
  // The loss is scheduled on the game controller rather than shown at once, so the pending call is
  // what is checked here and after the catch.
  EXPECT_FALSE(w.gm->IsInvoking("ShowFailPanel"));

  w.PutCatAt(0.99f);
  w.world.Step(0.1f);
  EXPECT_FALSE(w.mom->Isplaying);
  EXPECT_FALSE(w.agent->enabled());
  EXPECT_TRUE(w.mom->FollowPlayer) << "the chase flag stays set";
  EXPECT_EQ(w.ShownBats(), 1) << "the weapon stays shown";
  EXPECT_FALSE(w.mom->chasingSound->activeSelf());
  EXPECT_TRUE(w.zones->activeSelf());
  EXPECT_FLOAT_EQ(w.MoveSpeed(), 0);
  EXPECT_TRUE(w.gm->IsInvoking("ShowFailPanel")) << "the level is lost";
  w.world.Step(0.1f);
  EXPECT_EQ(w.animator->currentStateName(), "Attack");

  // Caught: nothing of her runs any more.
  float timer = w.mom->time;
  Vec3 at = w.momObject->transform().position();
  w.Run(2);
  EXPECT_EQ(w.mom->time, timer);
  EXPECT_LT(platform::Distance(w.momObject->transform().position(), at), 1e-4f);
}

TEST(Granny, WhileChasingSheTurnsTowardTheCatAndHeadsForIt) {
  MomWorld w(true);
  w.agent->updateRotation = false;
  w.StartChase();
  w.Freeze();
  w.catObject->transform().SetPosition(w.momObject->transform().position() + Vec3{0, 0, -10});
  platform::Quat before = w.momObject->transform().rotation();
  w.world.Step(0.1f);
  Vec3 toward = w.catObject->transform().position() - w.momObject->transform().position();
  toward.y = 0;
  // The chase turn uses a fixed 2 in place of lookingSpeed: 2 times 0.1 s is 0.2, a fifth of the
  // remaining turn each frame.
  platform::Quat expected = platform::Slerp(before, platform::LookRotation(toward), 2 * 0.1f);
  EXPECT_LT(platform::Angle(w.momObject->transform().rotation(), expected), 0.01f);
  EXPECT_EQ(w.agent->destination(), w.catObject->transform().position());

  // Unfrozen, she closes in on the cat.
  w.agent->isStopped = false;
  float start = platform::Distance(w.momObject->transform().position(), w.catObject->transform().position());
  // At the chase speed of 0.8 she covers at most 2.4 units in 3 s, so starting 10 away she must
  // gain at least 1 and cannot reach the cat.
  w.Run(3);
  EXPECT_LT(platform::Distance(w.momObject->transform().position(), w.catObject->transform().position()),
            start - 1);
}

TEST(Granny, AHitDuringAChaseHoldsHerWhileSheCanStillCatchTheCat) {
  MomWorld w(true);
  w.StartChase();
  w.mom->GrannyFollow(false);
  EXPECT_TRUE(w.agent->isStopped);
  EXPECT_TRUE(w.mom->FollowPlayer) << "still chasing while she stands";
  w.PutCatAt(0.5f);
  w.world.Step(0.1f);
  EXPECT_FALSE(w.mom->Isplaying) << "standing, she can still catch the cat";
}

TEST(Granny, EachChaseStartShowsExactlyOneWeaponChosenEvenly) {
  MomWorld w(true);
  w.StartChase();
  w.mom->GrannyFollow(false);
  // All three weapons are switched on so that the next chase start, scheduled by the hit above,
  // has to hide the others before it shows its own.
  for (auto& bat : w.mom->bats) bat->SetActive(true);
  w.Run(1.1f);
  EXPECT_FALSE(w.agent->isStopped);
  EXPECT_EQ(w.ShownBats(), 1) << "the others are hidden first";

  int shown[3] = {0, 0, 0};
  for (int i = 0; i < 300; ++i) {
    // StartFollow is called directly to skip the 1 s wait. 300 even draws give about 100 per
    // weapon with a spread near 8, so limits of 70 and 130 lie over three spreads out and rarely
    // fail by chance.
    w.mom->StartFollow();
    ASSERT_EQ(w.ShownBats(), 1);
    for (int b = 0; b < 3; ++b) shown[b] += w.mom->bats[static_cast<size_t>(b)]->activeSelf() ? 1 : 0;
  }
  for (int b = 0; b < 3; ++b) {
    EXPECT_GT(shown[b], 70) << "bat " << b;
    EXPECT_LT(shown[b], 130) << "bat " << b;
  }
}

// ---- Paused ----

TEST(Granny, PausedSheStandsWithHerAgentOffAndResumingStartsANewLeg) {
  MomWorld w(true);
  w.Run(1);
  w.mom->SetGrannyState(false);
  EXPECT_FALSE(w.mom->StartMove);
  EXPECT_FALSE(w.agent->enabled());
  float timer = w.mom->time;
  Vec3 at = w.momObject->transform().position();
  w.Run(2);
  EXPECT_EQ(w.mom->time, timer);
  EXPECT_LT(platform::Distance(w.momObject->transform().position(), at), 1e-4f);

  Vec3 oldLeg = w.mom->runawayDestination;
  w.mom->SetGrannyState(true);
  EXPECT_TRUE(w.mom->StartMove);
  EXPECT_TRUE(w.agent->enabled());
  EXPECT_NE(w.mom->runawayDestination, oldLeg);
  // Arriving or timing out sets the timer to 0, but a resume picks a new point and lets the count
  // go on from where the pause held it.
  EXPECT_EQ(w.mom->time, timer) << "a resume does not reset the leg timer";
  EXPECT_EQ(w.agent->destination(), w.mom->runawayDestination);
}

TEST(Granny, ResumedWhileTheChaseFlagIsSetSheChasesAtWalkSpeed) {
  MomWorld w(true);
  w.StartChase();
  w.mom->SetGrannyState(false);
  // The pause leaves FollowPlayer set, while the resume sets the walking values, so she follows
  // the cat at 0.35 and not at 0.8. The resume's wander point lasts until the next frame heads her
  // for the cat.
  w.mom->SetGrannyState(true);
  EXPECT_TRUE(w.mom->FollowPlayer);
  EXPECT_FLOAT_EQ(w.MoveSpeed(), 0.25f);
  EXPECT_FLOAT_EQ(w.agent->speed, 0.35f);
  w.world.Step(0.1f);
  EXPECT_EQ(w.agent->destination(), w.catObject->transform().position()) << "the chase step runs";
}

// Mended fault: a pause panel closing after the catch set a caught Mom walking again.
TEST(Granny, AResumeAfterTheCatchLeavesHerStanding) {
  MomWorld w(true);
  w.StartChase();
  w.Freeze();
  w.world.Step(0.1f);
  w.PutCatAt(0.5f);
  w.world.Step(0.1f);
  ASSERT_FALSE(w.mom->Isplaying);
  const Vec3 at = w.momObject->transform().position();
  // Pause and resume are both sent, as a panel opening and closing would. The agent that the catch
  // switched off must stay off through the pair.
  w.mom->SetGrannyState(false);
  w.mom->SetGrannyState(true);
  EXPECT_FALSE(w.agent->enabled());
  w.Run(2);
  EXPECT_LT(platform::Distance(w.momObject->transform().position(), at), 1e-4f);
  EXPECT_FLOAT_EQ(w.MoveSpeed(), 0) << "no walk is started";
}

TEST(Granny, AResumeFromDormantStartsHerWandering) {
  MomWorld w;
  w.mom->SetGrannyState(true);
  EXPECT_TRUE(w.mom->StartMove);
  EXPECT_TRUE(w.agent->hasPath());
}

TEST(Granny, DisablingHerObjectMakesTheNextFrameStartANewLeg) {
  MomWorld w(true);
  w.Run(0.5f);
  w.momObject->SetActive(false);
  // Disabling sets the leg's end to her own position. The distance is then 0, under the arrival
  // limit of 2, so her first frame back counts as an arrival, picks a new point and resets the
  // timer.
  EXPECT_EQ(w.mom->runawayDestination, w.momObject->transform().position());
  w.momObject->SetActive(true);
  w.world.Step(0.1f);
  EXPECT_NE(w.mom->runawayDestination, w.momObject->transform().position());
  EXPECT_EQ(w.mom->time, 0);
}

TEST(Granny, WithAnEmptyWeaponListTheChaseStillStarts) {
  MomWorld w(true);
  // Choosing a weapon from an empty list has no valid index, so the chase start must skip that
  // step and still reach the sound.
  w.mom->bats.clear();
  w.StartChase();
  EXPECT_TRUE(w.mom->chasingSound->activeSelf());
}

}  // namespace
