#pragma once
// The mode selection panel: stores the chosen environment in "Env", highlights its button and
// shows the confirm button. Play itself is started by the game controller's menu half.
#include "platform/core/World.h"

#include <vector>

class ModeSelectionPanel : public platform::Component {
 public:
  // One button per environment (0 home, 1 office, 2 outdoor); the first child of each is its highlight.
  std::vector<platform::Ref<platform::GameObject>> modebuttons;
  platform::Ref<platform::GameObject> selectButton;

  static void Register(platform::TypeBuilder<ModeSelectionPanel>& t);

  void OnEnable() override;

  void SelectModeBtn(int mode);
  void OffAllModes();
};
