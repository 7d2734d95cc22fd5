// The mole board: its zone, the 45 s round, the mole sequence and the presses.
#include "tests/game/gameplay/characters/LevelLifeTestWorld.h"

#include "game/gameplay/characters/Mole.h"
#include "game/gameplay/characters/MoleGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lifetest::LevelWorld;

namespace {

struct Board {
  LevelWorld& w;
  platform::GameObject* object = nullptr;
  MoleGame* game = nullptr;
  std::vector<platform::GameObject*> moles;
  platform::GameObject *playBtn, *tutorial, *inGame, *success, *particles, *spot;
  platform::Text *score, *timer;

  Board(LevelWorld& world, int count) : w(world) {
    object = w.world.CreateObject("MoleBoard");
    auto* zone = object->AddComponent<platform::BoxCollider>();
    zone->isTrigger = true;
    game = object->AddComponent<MoleGame>();
    playBtn = w.Hidden("PlayBtn");
    tutorial = w.Hidden("TutorialPanel");
    inGame = w.Hidden("InGame");
    success = w.Hidden("Success");
    particles = w.world.CreateObject("Particles");
    spot = w.world.CreateObject("PlaySpot", object);
    score = w.world.CreateObject("Score")->AddComponent<platform::Text>();
    timer = w.world.CreateObject("Timer")->AddComponent<platform::Text>();
    game->PlayBtn = playBtn;
    game->TutorialPanel = tutorial;
    game->InGame = inGame;
    game->Success = success;
    game->Particles = particles;
    game->ScoreTxt = score;
    game->TimerTxt = timer;
    game->Player = spot;
    for (int i = 0; i < count; ++i) {
      auto* mole = w.world.CreateObject("Mole" + std::to_string(i), object);
      mole->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
      mole->AddComponent<platform::BoxCollider>();
      mole->AddComponent<Mole>()->game = game;
      moles.push_back(mole);
      game->Moles.push_back(mole);
    }
    w.world.Step(lifetest::kFrame);
  }
  int Up() const {
    int n = 0;
    for (auto* m : moles) n += m->transform().localPosition().y > 0.049f ? 1 : 0;
    return n;
  }
  bool AllDown() const {
    for (auto* m : moles)
      if (m->transform().localPosition().y > 1e-4f) return false;
    return true;
  }
};

TEST(MoleGame, TheCatInTheZoneShowsThePlayButtonAndLeavingResetsTheBoard) {
  LevelWorld w;
  Board b(w, 4);
  w.Enter(b.object, w.world.CreateObject("Box"));
  EXPECT_FALSE(b.playBtn->activeSelf());
  w.Enter(b.object, w.cat);
  EXPECT_TRUE(b.playBtn->activeSelf());
  EXPECT_FALSE(b.particles->activeSelf());
  b.game->PlayGame();
  b.game->StartGame();
  w.Run(2.0f);
  b.game->AddScore();
  w.Exit(b.object, w.cat);
  EXPECT_FALSE(b.playBtn->activeSelf());
  EXPECT_TRUE(b.particles->activeSelf());
  EXPECT_FALSE(b.game->isPlaying);
  EXPECT_FALSE(b.inGame->activeSelf());
  EXPECT_EQ(b.timer->text, "00:45");
  EXPECT_EQ(b.score->text, "0");
  // The pending step finds no game and lowers the mole that was up; nothing rises after it.
  w.Run(1.5f);
  EXPECT_TRUE(b.AllDown());
  w.Run(2.0f);
  EXPECT_TRUE(b.AllDown());
}

TEST(MoleGame, ARoundRaisesOneMoleEveryNineTenthsAndEndsWithTheSuccessPanel) {
  LevelWorld w;
  Board b(w, 5);
  b.game->PlayGame();
  EXPECT_TRUE(b.tutorial->activeSelf());
  EXPECT_FALSE(b.playBtn->activeSelf());
  b.game->StartGame();
  EXPECT_FALSE(b.tutorial->activeSelf());
  EXPECT_TRUE(b.inGame->activeSelf());
  w.Run(0.1f);
  EXPECT_NEAR(b.spot->transform().localPosition().z, 5.92f, 1e-4f);
  w.Run(0.22f);
  EXPECT_EQ(b.Up(), 1);
  // Each step brings another mole up; never the same one twice in a row.
  for (int step = 0; step < 20; ++step) {
    int before = b.game->curr;
    w.Run(0.9f);
    EXPECT_NE(b.game->curr, before) << step;
    EXPECT_LE(b.Up(), 2);
  }
  w.Run(44.9f - 18.32f);  // 44.9 s since the play button
  EXPECT_FALSE(b.success->activeSelf());
  w.Run(0.2f);
  EXPECT_TRUE(b.success->activeSelf());
  EXPECT_FALSE(b.game->isPlaying);
  w.Run(1.5f);
  EXPECT_TRUE(b.AllDown());
}

TEST(MoleGame, TheTimeRunsFromThePlayButtonSoWaitingOnTheInstructionsEndsTheRound) {
  LevelWorld w;
  Board b(w, 3);
  b.game->PlayGame();
  w.Run(30.0f);
  EXPECT_EQ(b.timer->text, "00:15");
  w.Run(15.04f);
  EXPECT_TRUE(b.success->activeSelf());
  EXPECT_TRUE(b.AllDown());
  // Its last step can take the count below zero; the text keeps that value until the next stop.
  EXPECT_LE(b.game->time, 0);
}

TEST(MoleGame, APressScoresEvenOutsideARoundUntilTheNextStop) {
  LevelWorld w;
  Board b(w, 3);
  int vibrations = w.device->vibrations();
  w.world.SendPress(*b.moles[1]);
  w.world.SendPress(*b.moles[2]);
  EXPECT_EQ(b.game->Score, 2);
  EXPECT_EQ(b.score->text, "2");
  EXPECT_EQ(w.device->vibrations(), vibrations + 2);
  b.game->StopGame();
  EXPECT_EQ(b.game->Score, 0);
  EXPECT_EQ(b.score->text, "0");
}

// The stop moves the board's own spot back, whether or not a round ran.
TEST(MoleGame, StopPutsTheBoardSpotBack) {
  LevelWorld w;
  Board b(w, 2);
  b.game->StopGame();
  w.Run(0.2f);
  EXPECT_NEAR(b.spot->transform().localPosition().z, 5.6f, 1e-4f);
  EXPECT_NEAR(platform::Distance(w.cat->transform().position(), {20, 0, 20}), 0, 1e-4f);
}

// Short boards: a single mole stays up for the round, an empty board starts nothing.
TEST(MoleGame, BoardsWithFewerThanTwoMolesRunTheirRoundWithoutHanging) {
  for (int count : {0, 1}) {
    LevelWorld w;
    Board b(w, count);
    b.game->PlayGame();
    b.game->StartGame();
    w.Run(3.0f);
    EXPECT_EQ(b.Up(), count) << count;
    w.Run(42.1f);
    EXPECT_TRUE(b.success->activeSelf()) << count;
    w.Run(1.5f);
    EXPECT_TRUE(b.AllDown()) << count;
  }
}

}  // namespace
