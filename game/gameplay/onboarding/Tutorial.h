#pragma once
// Complete: the other gameplay files build against this.
// The first-run tutorial and the hint banner of the whole gameplay scene. The banner keeps working
// after the tutorial ends, so the game controller, Mom and items post their hints through it.
#include "platform/core/World.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {
class Text;
}

class Granny;

class Tutorial : public platform::Component {
 public:
  // The one created last.
  static inline platform::Ref<Tutorial> instance;

  static void Register(platform::TypeBuilder<Tutorial>& t);

  platform::Ref<Granny> granny;
  std::vector<platform::Ref<platform::GameObject>> TutorialArrow;  // 0 pick hint, 1 throw hint
  platform::Ref<platform::GameObject> joyStick, touchPad, OthersBtns;
  platform::Ref<platform::GameObject> startPanel, instructionpanel, lookPanel, movePanel;
  platform::Ref<platform::GameObject> TutorialPanel;  // the hint banner
  platform::Ref<platform::Text> TutorialTxt;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

  // ---- The banner ----
  void ShowMsg(std::string msg);
  void ShowTutorial(std::string msg);
  void DisableTutorial();
  void ShowArrow(platform::GameObject* target);

  // ---- Steps ----
  void ItemPik();
  void ItemThrow();
  void StartPanel();
  void InstructionPanel();
  void LookPanel();
  void MovePanel();
  void EndTutorial();

 private:
  void SetOpenState();
  void Look();
  void MoveJoy();

  void ShowBanner(std::string msg, float seconds);
  platform::GameObject* Arrow(std::size_t index) const;  // none past the list's end
  // "FirstOpen" once, and the look and move hints count as done.
  void WriteLeaveState();
};
