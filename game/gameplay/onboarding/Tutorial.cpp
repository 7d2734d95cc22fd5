#include "game/gameplay/onboarding/Tutorial.h"

#include "game/gameplay/characters/Granny.h"
#include "platform/ui/Text.h"

// The steps and the banner are filled in later; until then the members exist so the gameplay
// code and the scene bind against them, and each does nothing.

void Tutorial::Register(platform::TypeBuilder<Tutorial>& t) {
  using T = Tutorial;
  t.Field("granny", &T::granny)
      .Field("TutorialArrow", &T::TutorialArrow)
      .Field("joyStick", &T::joyStick)
      .Field("touchPad", &T::touchPad)
      .Field("OthersBtns", &T::OthersBtns)
      .Field("startPanel", &T::startPanel)
      .Field("instructionpanel", &T::instructionpanel)
      .Field("lookPanel", &T::lookPanel)
      .Field("movePanel", &T::movePanel)
      .Field("TutorialPanel", &T::TutorialPanel)
      .Field("TutorialTxt", &T::TutorialTxt);
  t.Op<&T::ShowMsg>("ShowMsg")
      .Op<&T::ShowTutorial>("ShowTutorial")
      .Op<&T::DisableTutorial>("DisableTutorial")
      .Op<&T::ShowArrow>("ShowArrow")
      .Op<&T::ItemPik>("ItemPik")
      .Op<&T::ItemThrow>("ItemThrow")
      .Op<&T::StartPanel>("StartPanel")
      .Op<&T::InstructionPanel>("InstructionPanel")
      .Op<&T::LookPanel>("LookPanel")
      .Op<&T::MovePanel>("MovePanel")
      .Op<&T::EndTutorial>("EndTutorial")
      .Op<&T::SetOpenState>("SetOpenState")
      .Op<&T::Look>("Look")
      .Op<&T::MoveJoy>("MoveJoy");
}
PLATFORM_REGISTER_COMPONENT(Tutorial);

// The most recently created one wins.
void Tutorial::Awake() { instance = this; }

void Tutorial::ShowMsg(std::string) {}
void Tutorial::ShowTutorial(std::string) {}
void Tutorial::DisableTutorial() {}
void Tutorial::ShowArrow(platform::GameObject*) {}
void Tutorial::ItemPik() {}
void Tutorial::ItemThrow() {}
void Tutorial::StartPanel() {}
void Tutorial::InstructionPanel() {}
void Tutorial::LookPanel() {}
void Tutorial::MovePanel() {}
void Tutorial::EndTutorial() {}
void Tutorial::SetOpenState() {}
void Tutorial::Look() {}
void Tutorial::MoveJoy() {}
