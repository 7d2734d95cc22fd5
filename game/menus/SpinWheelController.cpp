/*
 * Runs a prize wheel whose outcome is settled before it moves: TurnWheel draws the result and
 * derives an absolute end angle, Update turns the wheel down to that angle, and ResultRoutine
 * credits the matching row of rewards. _isStarted joins these stages: TurnWheel sets it, and
 * Update clears it on the frame the wheel arrives, then hands over to ShowResult. EndAngle and
 * PaidRow read the same result index and have to change together, or the wheel would stop on one
 * prize and pay another.
 */
#include "game/menus/SpinWheelController.h"

#include "game/Ads_Data/Ads_Manager.h"
#include "game/gameplay/core/CoinManager.h"
#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/animation/Animator.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace Quorvane {

using namespace gamecore;

namespace {

constexpr float kCoinBarBack = 0.6f;     // after the result shows
// Both waits add up to 3.9 s, less than the shortest spin of 5 s. With a curve that reaches 1 only
// at its end, an old result is therefore hidden before the next one appears.
constexpr float kResultStays = 3.3f;     // after the coin bar is back

}  // namespace

void SpinWheelController::RewardItem::RegisterRecord(platform::RecordBuilder<RewardItem>& r) {
  r.Field("icon", &RewardItem::icon).Field("count", &RewardItem::count);
}

void SpinWheelController::Register(platform::TypeBuilder<SpinWheelController>& t) {
  t.Field("rewards", &SpinWheelController::rewards)
      .Field("rewardItemComponents", &SpinWheelController::rewardItemComponents)
      .Field("Wheel", &SpinWheelController::Wheel)
      .Field("Curve", &SpinWheelController::Curve)
      .Field("SpinWheelArrowCollider", &SpinWheelController::SpinWheelArrowCollider)
      .Field("ResultPanel", &SpinWheelController::ResultPanel)
      .Field("ResultIcon", &SpinWheelController::ResultIcon)
      .Field("ResultCount", &SpinWheelController::ResultCount)
      .Field("soundbg", &SpinWheelController::soundbg)
      .Field("watchadbutton", &SpinWheelController::watchadbutton)
      .Field("spinbutton", &SpinWheelController::spinbutton)
      .Field("coinsbar", &SpinWheelController::coinsbar)
      .Field("_isStarted", &SpinWheelController::_isStarted)
      .Field("_startAngle", &SpinWheelController::_startAngle)
      .Field("_endAngle", &SpinWheelController::_endAngle)
      .Field("_randomRewardIndex", &SpinWheelController::_randomRewardIndex)
      .Field("_currentRotationTime", &SpinWheelController::_currentRotationTime)
      .Field("_maxRotationTime", &SpinWheelController::_maxRotationTime);
  t.Op<&SpinWheelController::TurnWheel>("TurnWheel")
      .Op<&SpinWheelController::Unlock_Watch_Ad>("Unlock_Watch_Ad")
      .Op<&SpinWheelController::Init>("Init")
      .Op<&SpinWheelController::ApplyValues>("ApplyValues")
      .Op<&SpinWheelController::ShowResult>("ShowResult")
      .Op<&SpinWheelController::HideResult>("HideResult")
      .Op<&SpinWheelController::Close>("Close")
      .Op<&SpinWheelController::trychange>("trychange");
}

void RewardItemComponent::Register(platform::TypeBuilder<RewardItemComponent>& t) {
  t.Field("Icon", &RewardItemComponent::Icon).Field("CountText", &RewardItemComponent::CountText);
}

}  // namespace Quorvane

PLATFORM_REGISTER_COMPONENT_IN(Quorvane, SpinWheelController);
PLATFORM_REGISTER_COMPONENT_IN(Quorvane, RewardItemComponent);

namespace Quorvane {

// Both parts are subtracted because the wheel turns toward smaller angles. Ten turns, index 3 and
// 8 rows give -3600 - 135 = -3735; with 7 rows, index 1 adds 360 / 7 cut to 51, giving -3651.
// Counting at least one row avoids a division by zero.
float SpinWheelController::EndAngle(int turns, int index, int rows) {
  // The division is on integers, truncated toward zero, as the segments are laid out.
  return static_cast<float>(-360 * turns - (index * 360) / std::max(rows, 1));
}

// The index is mirrored: with 8 rows, result 3 pays row 5 and result 5 pays row 3. The remainder
// brings result 0 from 8 back to row 0.
int SpinWheelController::PaidRow(int index, int rows) { return rows > 0 ? (rows - index) % rows : 0; }

void SpinWheelController::Awake() { HideResult(); }

// The panel fills its segments each time it opens.
void SpinWheelController::OnEnable() { Init(); }

void SpinWheelController::OnDisable() {
  // The result routine dies with the panel; the coin bar it hid must not stay hidden.
  if (coinsBarHiddenByResult_) {
    Show(coinsbar, true);
    coinsBarHiddenByResult_ = false;
  }
}

void SpinWheelController::TurnWheel() {
  // A second start during a spin would draw another prize and reset the timing under a moving
  // wheel.
  if (_isStarted) return;
  if (rewards.empty()) return;  // a wheel without prizes has nothing to stop on
  // The collider is live only while the wheel turns; Update disables it again at the stop.
  if (SpinWheelArrowCollider) {
    SpinWheelArrowCollider->gameObject().SetActive(true);
    SpinWheelArrowCollider->SetEnabled(true);
  }
  _isStarted = true;
  _startAngle = Wheel ? Wheel->transform().localEulerAngles().z : 0.0f;
  auto& random = world().random();
  const int n = static_cast<int>(rewards.size());
  _randomRewardIndex = random.Range(0, n);
  const int turns = random.Range(10, 15);
  // The end angle does not depend on _startAngle: where the wheel stood before changes how far it
  // travels, not where it stops.
  _endAngle = EndAngle(turns, _randomRewardIndex, n);
  _currentRotationTime = 0;
  _maxRotationTime = random.Range(5.0f, 9.0f);
  Show(soundbg, true);
  Show(watchadbutton, true);
  Show(spinbutton, false);
}

void SpinWheelController::Update() {
  if (world().input().GetKeyDown("space")) TurnWheel();
  if (!_isStarted) return;
  float t = _maxRotationTime > 0 ? _currentRotationTime / _maxRotationTime : 1.0f;
  // Turns the elapsed share of the time into a share of the way, linear without a curve. The curve
  // has to reach 1 for the spin to end, and its first value at or above 1 ends it even if time is
  // left. From 0 to -3735, a value of 0.5 puts the wheel at -1867.5.
  float p = std::clamp(Curve ? Curve->Evaluate(t) : t, 0.0f, 1.0f);
  // Once the curve is done the wheel stands exactly on the end angle: start + (end - start) x 1
  // can miss it by a rounding step and the spin would never end.
  float angle = p >= 1 ? _endAngle : _startAngle + (_endAngle - _startAngle) * p;
  if (Wheel) Wheel->transform().SetEulerAngles({0, 0, angle});
  // Angles fall during a spin, so arrival means at or below the end.
  if (angle <= _endAngle) {
    _isStarted = false;
    if (SpinWheelArrowCollider) SpinWheelArrowCollider->SetEnabled(false);
    ShowResult(_randomRewardIndex);
  }
  // Time is added after the wheel is placed, so a spin's first frame shows the start angle.
  _currentRotationTime += world().time().deltaTime;
}

// The routine gets its own copy of the index, so a new spin started while the result still shows
// cannot change what is paid.
void SpinWheelController::ShowResult(int resultIndex) {
  StartRoutine(ResultRoutine(resultIndex));
  Show(soundbg, false);
}

platform::Routine SpinWheelController::ResultRoutine(int resultIndex) {
  const int n = static_cast<int>(rewards.size());
  if (ResultPanel && n > 0) {
    ResultPanel->SetActive(true);
    const RewardItem& row = rewards[PaidRow(resultIndex, n)];
    if (ResultIcon) ResultIcon->sprite = row.icon;
    SetText(ResultCount, "x" + std::to_string(row.count));
    // The prize is added and saved before the first wait, so closing the panel during the waits
    // does not lose it.
    SetPref(world(), CoinManager::COIN_KEY, GetPref(world(), CoinManager::COIN_KEY) + row.count);
    if (auto* prefs = world().Get<platform::Preferences>()) prefs->Save();
    if (CoinManager::Instance) CoinManager::Instance->UpdateCoinUI();
    // Only a bar that was showing is hidden and flagged, so OnDisable does not switch on one that
    // was already off.
    if (coinsbar && coinsbar->activeSelf()) {
      coinsbar->SetActive(false);
      coinsBarHiddenByResult_ = true;
    }
    if (auto* animator = ResultPanel->GetComponent<platform::Animator>()) animator->Play("clip");
  }
  co_await platform::WaitSeconds{kCoinBarBack};
  Show(coinsbar, true);
  coinsBarHiddenByResult_ = false;
  co_await platform::WaitSeconds{kResultStays};
  HideResult();
}

void SpinWheelController::HideResult() { Show(ResultPanel, false); }

void SpinWheelController::Close() {}

void SpinWheelController::Init() { ApplyValues(); }

void SpinWheelController::ApplyValues() {
  // Rows and views pair up by position, and the shorter list sets the limit: 8 rows with 6 views
  // fill the first 6.
  const size_t n = std::min(rewards.size(), rewardItemComponents.size());
  for (size_t i = 0; i < n; ++i)
    if (rewardItemComponents[i]) rewardItemComponents[i]->SetData(rewards[i]);
}

void SpinWheelController::Unlock_Watch_Ad() {
  if (!Ads_Manager::instance) return;
  // The buttons are swapped back in trychange, handed over as the reward callback, and not when
  // the video is requested.
  Ads_Manager::instance->ShowRewardedVideo(RewardUserDelegate::Bind(this, &SpinWheelController::trychange));
}

void SpinWheelController::trychange() {
  Show(watchadbutton, false);
  Show(spinbutton, true);
}

void RewardItemComponent::SetData(const SpinWheelController::RewardItem& reward) {
  if (Icon) Icon->sprite = reward.icon;
  SetText(CountText, std::to_string(reward.count));
}

}  // namespace Quorvane
