#pragma once
// The reward wheel: a spin draws its prize first, turns the wheel five to nine seconds along an
// eased curve to stop with that prize under the needle, then pays it into "CatCoins" and saves at
// once. Each spin swaps the spin button for a watch-ad button that a rewarded video swaps back.
#include "platform/core/World.h"

#include <memory>
#include <vector>

namespace platform {
class BoxCollider2D;
class Image;
class Text;
}  // namespace platform

namespace Quorvane {

class SpinWheelController : public platform::Component {
 public:
  // One prize row, set in the scene.
  struct RewardItem {
    std::shared_ptr<platform::Sprite> icon;
    int count = 0;
    static void RegisterRecord(platform::RecordBuilder<RewardItem>& r);
  };

  std::vector<RewardItem> rewards;
  std::vector<platform::Ref<class RewardItemComponent>> rewardItemComponents;
  platform::Ref<platform::GameObject> Wheel;  // turned about its z axis
  std::shared_ptr<platform::AnimationCurve> Curve;
  platform::Ref<platform::BoxCollider2D> SpinWheelArrowCollider;
  platform::Ref<platform::GameObject> ResultPanel;  // its animator has a state "clip"
  platform::Ref<platform::Image> ResultIcon;
  platform::Ref<platform::Text> ResultCount;
  platform::Ref<platform::GameObject> soundbg;
  platform::Ref<platform::GameObject> watchadbutton, spinbutton;
  platform::Ref<platform::GameObject> coinsbar;

  bool _isStarted = false;
  float _startAngle = 0, _endAngle = 0;
  int _randomRewardIndex = 0;
  float _currentRotationTime = 0, _maxRotationTime = 0;

  static void Register(platform::TypeBuilder<SpinWheelController>& t);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  void TurnWheel();
  void Unlock_Watch_Ad();
  void Init();
  void ApplyValues();
  void ShowResult(int resultIndex);
  void HideResult();
  void Close();

  // The end angle of a spin of `turns` whole turns that stops on result `index` of `rows`.
  static float EndAngle(int turns, int index, int rows);
  // The row a result pays: row 0 for result 0, row n - k for result k.
  static int PaidRow(int index, int rows);

 private:
  void trychange();
  platform::Routine ResultRoutine(int resultIndex);

  bool coinsBarHiddenByResult_ = false;
};

// The view of one segment of the wheel.
class RewardItemComponent : public platform::Component {
 public:
  platform::Ref<platform::Image> Icon;
  platform::Ref<platform::Text> CountText;

  static void Register(platform::TypeBuilder<RewardItemComponent>& t);

  void SetData(const SpinWheelController::RewardItem& reward);
};

}  // namespace Quorvane
