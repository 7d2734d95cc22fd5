// The damaging triggers that drain the cat's health bar, and the dead cat of the chosen skin.
#include "tests/game/gameplay/characters/LevelLifeTestWorld.h"

#include "game/gameplay/characters/DeathRabbit.h"
#include "game/gameplay/characters/HealthDamage.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using lifetest::LevelWorld;

namespace {

// A trigger with HealthDamage on it, placed in an existing LevelWorld. It keeps a reference, so
// the world must outlive it.
struct Hazard {
  LevelWorld& w;
  platform::GameObject* object = nullptr;
  HealthDamage* hd = nullptr;

  explicit Hazard(LevelWorld& world, bool assigned = true) : w(world) {
    object = w.world.CreateObject("Hazard");
    auto* box = object->AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    hd = object->AddComponent<HealthDamage>();
    // The component takes the bar 2 s after it is enabled; 2.04 s is 102 frames, two past that
    // point. Pass `assigned` as false to test the time before.
    if (assigned) w.Run(2.04f);
  }
  // Delivers the contact event directly, so no bodies have to overlap and the hazard's position
  // doesn't matter.
  void Touch() { w.Enter(object, w.cat); }
};

TEST(HealthDamage, TakesTheGameControllersBarTwoSecondsAfterEnable) {
  LevelWorld w;
  Hazard h(w, false);
  platform::LogCapture log;
  h.Touch();  // no bar yet: nothing counts, the next touch may
  EXPECT_TRUE(h.hd->canDamage);
  EXPECT_FLOAT_EQ(w.healthBar->fillAmount(), 1);
  EXPECT_TRUE(log.Contains("is Damaging"));
  w.Run(1.9f);
  EXPECT_FALSE(h.hd->PlayerHealth);
  w.Run(0.2f);
  EXPECT_EQ(h.hd->PlayerHealth.get(), w.healthBar);
}

TEST(HealthDamage, ASecondTouchWithinTheCooldownTakesNothing) {
  LevelWorld w;
  Hazard h(w);
  platform::LogCapture log;
  int vibrations = w.device->vibrations();
  h.Touch();
  EXPECT_NEAR(w.healthBar->fillAmount(), 0.9f, 1e-6f);
  EXPECT_TRUE(w.hitPanel->activeSelf());
  EXPECT_EQ(w.device->vibrations(), vibrations + 1);
  // The flash is gone after about a second while the 3 s cooldown still runs, so the next touch
  // must be refused.
  w.Run(1.04f);
  EXPECT_FALSE(w.hitPanel->activeSelf());
  h.Touch();
  EXPECT_NEAR(w.healthBar->fillAmount(), 0.9f, 1e-6f);
  EXPECT_EQ(log.Count("canNot Damaging"), 1);
  // The refused touch doesn't extend the cooldown: 1.04 + 2.0 is 3.04 s after the counted touch,
  // and damage is possible again.
  w.Run(2.0f);  // 3 s after the counted touch
  EXPECT_TRUE(h.hd->canDamage);
  h.Touch();
  EXPECT_NEAR(w.healthBar->fillAmount(), 0.8f, 1e-6f);
  EXPECT_EQ(log.Count("is Damaging"), 2);
}

TEST(HealthDamage, OnlyTheCatCounts) {
  LevelWorld w;
  Hazard h(w);
  platform::LogCapture log;
  w.Enter(h.object, w.world.CreateObject("Box"));
  EXPECT_FLOAT_EQ(w.healthBar->fillAmount(), 1);
  // The box is refused with the same message as a touch during the cooldown, but it starts no
  // cooldown, so the cat's next touch would count.
  EXPECT_TRUE(h.hd->canDamage);
  EXPECT_TRUE(log.Contains("canNot Damaging"));
}

TEST(HealthDamage, AnEmptyBarLosesTheLevelAndEveryLaterHitAtZeroAgain) {
  LevelWorld w;
  Hazard h(w);
  // A hit takes 0.1, more than the 0.05 left, so the bar must stop at 0 and not go negative.
  w.healthBar->SetFillAmount(0.05f);
  platform::LogCapture log;
  h.Touch();
  EXPECT_FLOAT_EQ(w.healthBar->fillAmount(), 0);
  EXPECT_EQ(log.Count("Game Over"), 1);
  w.Run(3.1f);
  EXPECT_TRUE(w.failPanel->activeSelf());
  int vibrations = w.device->vibrations();
  h.Touch();
  EXPECT_FLOAT_EQ(w.healthBar->fillAmount(), 0);
  EXPECT_EQ(log.Count("Game Over"), 2);
  EXPECT_EQ(w.device->vibrations(), vibrations + 2);  // the hit's and the failure's
}

TEST(HealthDamage, TenTouchesFromFullDrainTheBar) {
  LevelWorld w;
  Hazard h(w);
  platform::LogCapture log;
  int touches = 0;
  // Each pass waits 3.02 s to clear the cooldown, so each touch takes 0.1 and ten empty the bar.
  // The limit of 12 ends the loop if the bar never drains.
  while (w.healthBar->fillAmount() > 0 && touches < 12) {
    h.Touch();
    ++touches;
    w.Run(3.02f);
  }
  EXPECT_EQ(touches, 10);
  EXPECT_EQ(log.Count("Game Over"), 1);
  EXPECT_TRUE(w.failPanel->activeSelf());
}

TEST(HealthDamage, WithoutAGameControllerOnlyTheBarDrains) {
  LevelWorld w;
  Hazard h(w);
  // The hazard already holds the bar by now, so removing the controller takes away the flash, the
  // vibration and the loss but not the drain. The frame after it lets the removal take effect
  // before the touch.
  w.world.Destroy(&w.gm->gameObject());
  w.world.Step(lifetest::kFrame);
  w.healthBar->SetFillAmount(0.1f);
  platform::LogCapture log;
  int vibrations = w.device->vibrations();
  h.Touch();
  EXPECT_FLOAT_EQ(w.healthBar->fillAmount(), 0);
  EXPECT_EQ(log.Count("Game Over"), 1);
  EXPECT_EQ(w.device->vibrations(), vibrations);
  EXPECT_FALSE(w.hitPanel->activeSelf());
}

TEST(DeathRabbit, ShowsTheModelOfTheChosenSkinOnly) {
  struct Case {
    std::optional<int> chosen;
    int shown;  // -1: none
  };
  // An unset choice counts as 0. The list has indices 0 to 4, so 5 and -1 lie just outside it and
  // must show no model.
  for (Case c : {Case{std::nullopt, 0}, Case{0, 0}, Case{3, 3}, Case{4, 4}, Case{5, -1}, Case{-1, -1}}) {
    LevelWorld w;
    if (c.chosen) w.prefs->SetInt("PlayerCat", *c.chosen);
    // The body stays inactive until the choice is stored and the list is filled, because the model
    // is picked when it becomes active.
    platform::GameObject* body = w.Hidden("CatBody");
    auto* dr = body->AddComponent<DeathRabbit>();
    std::vector<platform::GameObject*> models;
    for (int i = 0; i < 5; ++i) {
      models.push_back(w.world.CreateObject("Dead" + std::to_string(i), body));
      dr->DiedRabbit.push_back(models.back());
    }
    body->SetActive(true);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(models[i]->activeSelf(), i == c.shown) << c.shown << " " << i;
  }
}

TEST(DeathRabbit, AnEmptyListShowsNothing) {
  LevelWorld w;
  w.prefs->SetInt("PlayerCat", 2);
  platform::GameObject* body = w.Hidden("CatBody");
  body->AddComponent<DeathRabbit>();
  body->SetActive(true);
  EXPECT_TRUE(body->activeSelf());
}

}  // namespace
