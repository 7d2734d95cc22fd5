#pragma once
// The mole board: moles rise one at a time at random, a press on one scores; after 45 s the board
// shows its success panel, whatever the score. Leaving the board's zone resets it.
#include "platform/core/World.h"

#include <memory>
#include <vector>

namespace platform {
class AudioClip;
class Text;
}  // namespace platform

class MoleGame : public platform::Component {
 public:
  static constexpr float kRoundSeconds = 45;
  static constexpr float kUpY = 0.05f;
  static constexpr float kMoleTweenSeconds = 0.3f;
  static constexpr float kMoleStaySeconds = 0.6f;
  static constexpr float kSpotTweenSeconds = 0.1f;
  static constexpr platform::Vec3 kPlaySpot{3.1f, 0.246f, 5.92f};
  static constexpr platform::Vec3 kRestSpot{3.1f, 0.246f, 5.6f};

  static void Register(platform::TypeBuilder<MoleGame>& t);

  bool isPlaying = false;
  platform::Ref<platform::GameObject> PlayBtn, TutorialPanel, InGame, Success;
  std::vector<platform::Ref<platform::GameObject>> Moles;
  int curr = 0;
  int next = 0;
  platform::Ref<platform::GameObject> Particles;
  int Score = 0;
  platform::Ref<platform::Text> ScoreTxt;
  float time = kRoundSeconds;
  platform::Ref<platform::Text> TimerTxt;
  platform::Ref<platform::GameObject> Player;  // a spot of the board's own, moved at start and stop
  std::shared_ptr<platform::AudioClip> clipPop;

  void Update() override;
  void OnTriggerEnter(const platform::Contact& other) override;
  void OnTriggerExit(const platform::Contact& other) override;

  void PlayBtnStatus(bool en);
  void PlayGame();
  void StartGame();
  void AddScore();
  void ResetScore();
  void GetFirstMoles();
  void NextMole();
  void ShowNextMole();
  void StopGame();

 private:
  platform::GameObject* MoleAt(int index) const;
};
