/*
 * Runs the mole board from the cat's entry into its zone to its exit. Entry offers the play
 * button, PlayGame starts the clock, and StartGame shows the board and raises the first mole. From
 * there the moles drive themselves: a finished rise schedules NextMole, which picks another and
 * starts its rise. Update counts the time separately and clears isPlaying, the flag that tells the
 * mole chain to end.
 */
#include "game/gameplay/characters/MoleGame.h"

#include "game/gameplay/core/GameManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/core/Format.h"
#include "platform/core/Tween.h"

#include <string>

namespace {
constexpr int kAxisY = 1;
}  // namespace

void MoleGame::Register(platform::TypeBuilder<MoleGame>& t) {
  using M = MoleGame;
  t.Field("isPlaying", &M::isPlaying)
      .Field("PlayBtn", &M::PlayBtn)
      .Field("TutorialPanel", &M::TutorialPanel)
      .Field("InGame", &M::InGame)
      .Field("Success", &M::Success)
      .Field("Moles", &M::Moles)
      .Field("curr", &M::curr)
      .Field("next", &M::next)
      .Field("Particles", &M::Particles)
      .Field("Score", &M::Score)
      .Field("ScoreTxt", &M::ScoreTxt)
      .Field("time", &M::time)
      .Field("TimerTxt", &M::TimerTxt)
      .Field("Player", &M::Player)
      .Field("clipPop", &M::clipPop);
  t.Op<&M::PlayBtnStatus>("PlayBtnStatus")
      .Op<&M::PlayGame>("PlayGame")
      .Op<&M::StartGame>("StartGame")
      .Op<&M::AddScore>("AddScore")
      .Op<&M::ResetScore>("ResetScore")
      .Op<&M::GetFirstMoles>("GetFirstMoles")
      .Op<&M::NextMole>("NextMole")
      .Op<&M::ShowNextMole>("ShowNextMole")
      .Op<&M::StopGame>("StopGame");
}
PLATFORM_REGISTER_COMPONENT(MoleGame);

// Null covers an index outside the list as well as an empty slot, so callers need just one test.
platform::GameObject* MoleGame::MoleAt(int index) const {
  if (index < 0 || index >= static_cast<int>(Moles.size())) return nullptr;
  return Moles[static_cast<size_t>(index)].get();
}

// ---- The zone and the panels ----

void MoleGame::OnTriggerEnter(const platform::Contact& other) {
  if (other.gameObject && other.gameObject->CompareTag("Player") && !isPlaying) PlayBtnStatus(true);
}

void MoleGame::OnTriggerExit(const platform::Contact& other) {
  if (!other.gameObject || !other.gameObject->CompareTag("Player")) return;
  PlayBtnStatus(false);
  StopGame();
}

void MoleGame::PlayBtnStatus(bool en) {
  gamecore::Show(PlayBtn, en);
  gamecore::Show(Particles, !en);
}

// The round's time runs from here, while the instructions are still up.
void MoleGame::PlayGame() {
  gamecore::Show(PlayBtn, false);
  time = kRoundSeconds;
  isPlaying = true;
  gamecore::Show(TutorialPanel, true);
}

void MoleGame::StartGame() {
  if (Player) {
    platform::TweenLocalPosition(*Player, kPlaySpot, kSpotTweenSeconds);
    Player->transform().SetLocalRotation(platform::Identity());
  }
  gamecore::Show(TutorialPanel, false);
  gamecore::Show(InGame, true);
  GetFirstMoles();
}

// ---- The moles ----

void MoleGame::GetFirstMoles() {
  if (Moles.empty()) return;
  curr = world().random().Range(0, static_cast<int>(Moles.size()));
  if (GameManager::instance) GameManager::instance->ItemGrabSound();
  platform::GameObject* mole = MoleAt(curr);
  if (!mole) return;
  // The tween may outlast the board, so its callback holds a Ref and tests it before use.
  platform::Ref<MoleGame> self(this);
  platform::TweenLocalPositionAxis(*mole, kAxisY, kUpY, kMoleTweenSeconds, {.onComplete = [self] {
    if (self) self->Invoke("NextMole", kMoleStaySeconds);
  }});
}

// Each pass either schedules or starts what comes next, or lets the chain end. After the round it
// sinks the mole that is up and schedules nothing, so that mole can stay up for a moment after
// isPlaying falls.
void MoleGame::NextMole() {
  if (!isPlaying) {
    if (platform::GameObject* mole = MoleAt(curr)) platform::TweenLocalPositionAxis(*mole, kAxisY, 0, kMoleTweenSeconds);
    return;
  }
  int count = static_cast<int>(Moles.size());
  if (count == 0) return;
  // This case also guards the loop below, which could never draw an index other than curr from a
  // single mole.
  if (count == 1) {
    // No other mole to draw: the only one stays up and sinks when the round is over.
    Invoke("NextMole", kMoleTweenSeconds + kMoleStaySeconds);
    return;
  }
  // Draws until the index differs: with curr at 2, another 2 is thrown away, so the same mole does
  // not rise twice running.
  do {
    next = world().random().Range(0, count);
  } while (next == curr);
  ShowNextMole();
}

// The old mole sinks while the new one rises, both in 0.3 s. With the 0.6 s stay, moles follow
// each other about every 0.9 s.
void MoleGame::ShowNextMole() {
  if (GameManager::instance) GameManager::instance->ItemGrabSound();
  if (platform::GameObject* mole = MoleAt(curr)) platform::TweenLocalPositionAxis(*mole, kAxisY, 0, kMoleTweenSeconds);
  platform::GameObject* rising = MoleAt(next);
  if (!rising) return;
  platform::Ref<MoleGame> self(this);
  platform::TweenLocalPositionAxis(*rising, kAxisY, kUpY, kMoleTweenSeconds, {.onComplete = [self] {
    if (!self) return;
    // Moved on only once the rise is complete; until then curr still names the sinking mole.
    // NextMole relies on curr being the one that is up.
    self->curr = self->next;
    self->Invoke("NextMole", kMoleStaySeconds);
  }});
}

// ---- Score and time ----

// A press counts whether or not a round runs or the mole is up.
void MoleGame::AddScore() {
  ++Score;
  gamecore::SetText(ScoreTxt, std::to_string(Score));
  if (auto& gm = GameManager::instance) {
    gm->PlayBtnSound(clipPop);
    gm->Vibrate();
  }
}

void MoleGame::ResetScore() {
  Score = 0;
  gamecore::SetText(ScoreTxt, "0");
}

// The end comes in the frame after the count passes zero.
void MoleGame::Update() {
  if (!isPlaying) return;
  if (time > 0) {
    time -= world().deltaTime();
    gamecore::SetText(TimerTxt, platform::FormatTimer(time));
  } else {
    isPlaying = false;
    gamecore::Show(Success, true);
  }
}

// Runs whenever the cat leaves, with or without a round, so its steps must also suit a board at
// rest.
void MoleGame::StopGame() {
  if (Player) platform::TweenLocalPosition(*Player, kRestSpot, kSpotTweenSeconds);
  time = kRoundSeconds;
  isPlaying = false;
  gamecore::SetText(TimerTxt, platform::FormatTimer(kRoundSeconds));
  gamecore::Show(InGame, false);
  gamecore::Show(Success, false);
  ResetScore();
}
