/*
 * Starts a tween on enable that drives the bar to full and then switches the object off, while
 * OnDisable stops the tween and empties the bar. Without a switch board or an image no tween
 * starts, so the overlay does not hide itself.
 */
#include "game/Ads_Data/MenuInter.h"

#include "game/Ads_Data/RemoteConfigurationSetting.h"

void MenuInter::Register(platform::TypeBuilder<MenuInter>& t) { t.Field("FillImage", &MenuInter::FillImage); }
PLATFORM_REGISTER_COMPONENT(MenuInter);

void MenuInter::OnEnable() {
  if (!RemoteConfigurationSetting::instance || !FillImage) return;
  // The tween outlives this call, so its lambdas hold Refs and test them.
  platform::Ref<platform::Image> image = FillImage;
  platform::Ref<platform::GameObject> self(&gameObject());
  platform::TweenOptions options;
  options.onComplete = [self] {
    if (self) self->SetActive(false);
  };
  fill_ = platform::TweenFloat(
      world(), *FillImage, [image] { return image ? image->fillAmount() : 0.0f; },
      [image](float v) {
        if (image) image->SetFillAmount(v);
      },
      1.0f, 2.0f, options);
}

void MenuInter::OnDisable() {
  // A fill left running would refill the hidden bar and hide the next appearance early.
  if (fill_) world().tweens().Kill(fill_);
  fill_ = 0;
  if (FillImage) FillImage->SetFillAmount(0);
}
