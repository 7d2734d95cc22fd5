// The mouse house: the door, the 45 s round, the mice running out, wandering and called home.
#include "tests/game/gameplay/characters/LevelLifeTestWorld.h"

#include "game/gameplay/characters/Mouse.h"
#include "game/gameplay/characters/MouseMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lifetest::LevelWorld;
using platform::Vec3;

namespace {

constexpr Vec3 kHome{0, 0, 5};

// Builds one wired-up machine inside a LevelWorld it borrows by reference, so the world has to be
// declared before the House. The pointers belong to objects of that world.
struct House {
  LevelWorld& w;
  MouseMachine* house = nullptr;
  platform::Animator* door = nullptr;
  platform::GameObject *playBtn, *tutorial, *inGame, *particles, *holder;
  platform::Text* timer = nullptr;
  std::vector<Mouse*> mice;

  House(LevelWorld& world, int count) : w(world) {
    auto* object = w.world.CreateObject("MouseHouse");
    object->SetTag("MouseMachine");
    house = object->AddComponent<MouseMachine>();
    door = w.BoolAnimator(w.world.CreateObject("Door", object), {"isOpen"});
    house->anim = door;
    playBtn = w.Hidden("PlayBtn");
    tutorial = w.Hidden("TutorialPanel");
    inGame = w.Hidden("InGame");
    particles = w.world.CreateObject("Particles");
    timer = w.world.CreateObject("Timer")->AddComponent<platform::Text>();
    house->PlayBtn = playBtn;
    house->TutorialPanel = tutorial;
    house->InGame = inGame;
    house->Particles = particles;
    house->TimerTxt = timer;
    holder = w.world.CreateObject("Mice", object);
    for (int i = 0; i < count; ++i) {
      auto* m = w.world.CreateObject("Mouse" + std::to_string(i), holder);
      m->transform().SetLocalPosition(kHome + Vec3(0.3f * static_cast<float>(i), 0, 0));
      auto* agent = m->AddComponent<platform::NavMeshAgent>();
      agent->radius = 0.1f;
      agent->speed = 2;
      // Starts disabled. The tests expect the agent on while a leg runs and off while the mouse
      // rests or is home.
      agent->SetEnabled(false);
      auto* mouse = m->AddComponent<Mouse>();
      mouse->runawayDistance = 20;  // far legs: none ends at its start
      mouse->lookingSpeed = 5;
      mice.push_back(mouse);
      // The machine's list takes game objects, while `mice` keeps the components for the checks;
      // both stay in the same order.
      house->Mouse.push_back(m);
    }
    // One frame passes before a test touches the machine, so later times count from a world that
    // has already stepped once.
    w.world.Step(lifetest::kFrame);
  }
  // The two calls go in this order: the first shows the instructions and starts the clock, the
  // second closes them, opens the door and sends the mice out.
  void Start() {
    house->PlayGame();
    house->StartGame();
  }
  // Home means within a millimetre of the start in local space and not in a leg. With no mice it
  // is true.
  bool AllHome() const {
    for (auto* m : mice)
      if (platform::Distance(m->transform().localPosition(), m->startPos) > 1e-3f || m->isMove) return false;
    return true;
  }
};

TEST(MouseMachine, PlayButtonShowsOnlyWhenAskedAndNoGameRuns) {
  LevelWorld w;
  House h(w, 1);
  h.house->PlayBtnStatus(true);
  EXPECT_TRUE(h.playBtn->activeSelf());
  h.house->PlayBtnStatus(false);
  EXPECT_FALSE(h.playBtn->activeSelf());
  h.house->PlayGame();
  EXPECT_FALSE(h.particles->activeSelf());
  EXPECT_TRUE(h.tutorial->activeSelf());
  // The round from PlayGame is running, so this request to show the button must be ignored.
  h.house->PlayBtnStatus(true);
  EXPECT_FALSE(h.playBtn->activeSelf());
}

TEST(MouseMachine, ARoundOpensTheDoorSendsTheMiceOutAndCallsThemHomeAt45) {
  LevelWorld w;
  House h(w, 3);
  for (auto* m : h.mice) EXPECT_NEAR(platform::Distance(m->startPos, kHome), 0, 1.0f);
  h.Start();
  EXPECT_TRUE(h.door->GetBool("isOpen"));
  EXPECT_TRUE(h.inGame->activeSelf());
  EXPECT_FALSE(h.tutorial->activeSelf());
  w.Run(0.5f);  // released at 0.2 s, half way out
  for (auto* m : h.mice) EXPECT_FALSE(m->isMove);
  // 0.8 s after the start: release at 0.2 s plus about half a second of running out is over, so
  // the legs have begun.
  w.Run(0.3f);
  for (auto* m : h.mice) {
    EXPECT_TRUE(m->isMove);
    EXPECT_TRUE(m->agent->enabled());
  }
  // The clock has run 0.5 + 0.3 + 20 = 20.8 s, leaving 24.2 s, shown as whole seconds.
  w.Run(20.0f);
  EXPECT_EQ(h.timer->text, "00:24");
  for (auto* m : h.mice) EXPECT_GT(platform::Distance(m->transform().localPosition(), m->startPos), 0.5f);
  // The frame the time runs out: the text is back at 00:45 and every mouse is on its way home.
  while (h.house->isPlaying) w.world.Step(lifetest::kFrame);
  EXPECT_EQ(h.timer->text, "00:45");
  EXPECT_FLOAT_EQ(h.house->Playtime, 45);
  EXPECT_FALSE(h.inGame->activeSelf());
  for (auto* m : h.mice) {
    EXPECT_FALSE(m->isMove);
    EXPECT_FALSE(m->agent->enabled());
  }
  // The door is still open in the frame the round ends, since the mice have yet to come in. It
  // closes within the next 0.72 s, when the particles return too.
  EXPECT_TRUE(h.door->GetBool("isOpen"));
  w.Run(0.72f);
  EXPECT_FALSE(h.door->GetBool("isOpen"));
  EXPECT_TRUE(h.particles->activeSelf());
  EXPECT_TRUE(h.AllHome());
  // Nothing sends them out again behind the closed door.
  w.Run(5.0f);
  EXPECT_TRUE(h.AllHome());
}

// The round can end while a mouse rests between legs or is still running out: it stays home.
TEST(MouseMachine, EndingTheRoundCancelsALegAboutToStartAndTheRunOut) {
  LevelWorld w;
  House h(w, 2);
  h.Start();
  w.Run(1.0f);
  Mouse* resting = h.mice[0];
  resting->StayAndMove();  // its next leg is 0.1 s away
  Mouse* runner = h.mice[1];
  // Puts this mouse back home so that its run out can be started afresh just before the round
  // ends.
  runner->ResetMouse();
  w.Run(0.5f);
  runner->MouseMoveStart();  // half a second of running out ahead of it
  // Leaves so little time that the next single frame ends the round while the runner is still on
  // its way out.
  h.house->Playtime = 0.01f;
  w.world.Step(lifetest::kFrame);
  EXPECT_FALSE(h.house->isPlaying);
  // Three seconds is far longer than a rest or a run out, so a leg that survived the end of the
  // round would show here.
  w.Run(3.0f);
  EXPECT_TRUE(h.AllHome());
  EXPECT_FALSE(resting->agent->enabled());
}

TEST(MouseMachine, StartAfterTheTimeRanOutOnTheInstructionsOnlyClosesThem) {
  LevelWorld w;
  House h(w, 2);
  // PlayGame without StartGame: the clock runs behind the instructions, and 45.1 s later the round
  // is over though the door was not opened.
  h.house->PlayGame();
  w.Run(45.1f);
  EXPECT_FALSE(h.house->isPlaying);
  w.Run(1.0f);
  h.house->StartGame();
  EXPECT_FALSE(h.tutorial->activeSelf());
  EXPECT_FALSE(h.inGame->activeSelf());
  EXPECT_FALSE(h.door->GetBool("isOpen"));
  w.Run(1.0f);
  EXPECT_TRUE(h.AllHome());
}

// An empty reference and an object without a Mouse component both sit in the list. Opening, ending
// and closing the round must get past them.
TEST(MouseMachine, ShortOrEmptyMouseListsRunTheRound) {
  LevelWorld w;
  House h(w, 0);
  h.house->Mouse.push_back(nullptr);
  h.house->Mouse.push_back(w.world.CreateObject("NoMouse"));
  h.Start();
  w.Run(45.1f);
  EXPECT_FALSE(h.house->isPlaying);
  w.Run(0.8f);
  EXPECT_FALSE(h.door->GetBool("isOpen"));
}

TEST(Mouse, ALegEndsOnArrivalOrAfter35SecondsThenRestsATenth) {
  LevelWorld w;
  House h(w, 1);
  Mouse* m = h.mice[0];
  h.Start();
  w.Run(0.8f);
  ASSERT_TRUE(m->isMove);
  // A destination it cannot reach: the leg timer ends the leg.
  m->runawayDestination = {100, 0, 100};
  // Holds the mouse in place, so arrival can't end the leg before the timer does.
  m->agent->isStopped = true;
  // 34.9 + 0.12 = 35.02, just past the 35 s limit.
  m->time = 34.9f;
  w.Run(0.12f);
  EXPECT_FALSE(m->isMove);
  EXPECT_TRUE(m->agent->isStopped);
  EXPECT_FALSE(m->agent->enabled());
  w.Run(0.1f);
  EXPECT_TRUE(m->isMove);
  EXPECT_TRUE(m->agent->enabled());
  // The timer began again with the new leg; had it carried over it would be above 35.
  EXPECT_LT(m->time, 0.1f);
}

TEST(Mouse, DisabledMidLegItEndsThatLegOnReturn) {
  LevelWorld w;
  House h(w, 1);
  Mouse* m = h.mice[0];
  h.Start();
  w.Run(0.8f);
  ASSERT_TRUE(m->isMove);
  // A far point rules out arrival, and the leg is too young for its timer, so only the switch off
  // and on can end it in the single frame below.
  m->runawayDestination = {100, 0, 100};
  m->gameObject().SetActive(false);
  m->gameObject().SetActive(true);
  w.world.Step(lifetest::kFrame);
  EXPECT_FALSE(m->isMove);
}

}  // namespace
