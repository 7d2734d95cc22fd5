/*
 * Draws the simulated ads over the frame and takes the clicks meant for them. Each Draw reads the
 * networks' state afresh, paints the view ads that are visible and loaded, then lays the
 * full-screen ad over them and stores its button in close_. Click tests against that stored
 * rectangle, so it answers for the layout drawn last. Boxes and clicks are both in drawable pixels
 * with the origin at the bottom left. In a world without services nothing is drawn and no click is
 * taken.
 */
#include "host/desktop/AdOverlay.h"

#include "host/desktop/Renderer.h"
#include "services/Services.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

using platform::Color;
using platform::UiRect;
using platform::Vec2;

// Ads are measured in device points; a phone held sideways is about 400 of them high.
float PointScale(Vec2 window) { return std::max(1.0f, window.y / 400.0f); }

// The box of a view ad of `size` pixels at one of nine places: column 0..2 left to right, row
// 0..2 bottom to top.
UiRect Place(Vec2 window, Vec2 size, int column, int row) {
  // The free space is split in halves: column 0 takes none of it, 1 half, 2 all. A 576x90 box in a
  // 1280x720 window at column 1, row 2 starts at (352, 630), centred against the top edge.
  Vec2 min((window.x - size.x) * 0.5f * static_cast<float>(column), (window.y - size.y) * 0.5f * static_cast<float>(row));
  return {min, min + size};
}

void DrawViewAd(Renderer& r, const UiRect& box, Color fill, const std::string& label) {
  r.FillRect(box, {0.1f, 0.1f, 0.1f, 0.9f});
  r.FillRect({box.min + Vec2(2), box.max - Vec2(2)}, fill);
  // A 50-pixel box gets size 14 text; a 90-pixel one would get 25 and is held to 22.
  int textSize = std::clamp(static_cast<int>(box.size().y * 0.28f), 10, 22);
  Vec2 measured = r.MeasureText(label, textSize);
  // Text hangs down from the point given, so y starts half its height above the centre.
  r.DrawText(label, {box.center().x - measured.x / 2, box.center().y + measured.y / 2}, textSize,
             {0.1f, 0.1f, 0.1f, 1});
}

}  // namespace

bool AdOverlay::Blocking(const platform::World& world) {
  services::Services* s = services::Services::Of(world);
  return s && s->adNetworks().Showing();
}

void AdOverlay::Draw(Renderer& r, platform::World& world) {
  services::Services* s = services::Services::Of(world);
  if (!s) return;
  const Vec2 window = r.size();
  const float k = PointScale(window);

  for (const services::MaxViewState& view : s->simulatedMax().Views()) {
    if (!view.visible || !view.loaded) continue;
    bool mrec = view.format == services::MaxViewFormat::MRec;
    // In a 720-pixel-high window k is 1.8, so a banner that gives no width becomes 320x50 points,
    // or 576x90 pixels.
    Vec2 size = mrec ? Vec2(300, 250) * k : Vec2(view.width > 0 ? view.width : 320, 50) * k;
    size = glm::min(size, window);
    int index = static_cast<int>(view.position);  // TopLeft .. BottomRight, row by row from the top
    // Both tables follow the order of the position enum and must change with it. The middle row is
    // not left to right: index 3 is the centre, 4 the left and 5 the right.
    static constexpr int kColumn[9] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
    static constexpr int kRow[9] = {2, 2, 2, 1, 1, 1, 0, 0, 0};
    Color fill = view.background.a > 0 ? view.background : Color{0.85f, 0.88f, 0.95f, 1};
    DrawViewAd(r, Place(window, size, kColumn[index], kRow[index]), fill,
               fmt::format("MAX {} {}", mrec ? "MREC" : "banner", view.unit));
  }
  for (const services::AdMobBannerState& banner : s->simulatedAdMob().Banners()) {
    if (!banner.visible || !banner.loaded) continue;
    // Dividing by k here cancels the multiplication below, so a full-width banner spans the window
    // exactly.
    float width = banner.size.width == services::AdSize::kFullWidth ? window.x / k : static_cast<float>(banner.size.width);
    float height = banner.size.height > 0 ? static_cast<float>(banner.size.height) : 50.0f;
    Vec2 size = glm::min(Vec2(width, height) * k, window);
    // Top centre also serves a position that matches no case.
    int column = 1, row = 2;
    switch (banner.position) {
      case services::AdPosition::Top: column = 1, row = 2; break;
      case services::AdPosition::Bottom: column = 1, row = 0; break;
      case services::AdPosition::TopLeft: column = 0, row = 2; break;
      case services::AdPosition::TopRight: column = 2, row = 2; break;
      case services::AdPosition::BottomLeft: column = 0, row = 0; break;
      case services::AdPosition::BottomRight: column = 2, row = 0; break;
      case services::AdPosition::Center: column = 1, row = 1; break;
    }
    DrawViewAd(r, Place(window, size, column, row), {0.88f, 0.95f, 0.86f, 1}, "AdMob banner " + banner.unit);
  }

  const services::ShowingAd* ad = s->adNetworks().Showing();
  if (!ad) {
    close_ = {};
    return;
  }
  bool admob = ad->network == services::AdNetworkId::AdMob;
  r.FillRect({{0, 0}, window}, {0.02f, 0.02f, 0.04f, 0.94f});
  UiRect card{window * 0.15f, window * 0.85f};
  r.FillRect(card, admob ? Color{0.16f, 0.42f, 0.25f, 1} : Color{0.14f, 0.28f, 0.55f, 1});
  // A 720-pixel-high window gives a title of 51 and a body of 25.
  int title = std::clamp(static_cast<int>(window.y / 14), 14, 64);
  int body = std::max(12, title / 2);
  std::string heading = fmt::format("{} {} ad", admob ? "AdMob" : "MAX", ad->format);
  r.DrawText(heading, {card.min.x, card.max.y - card.size().y * 0.2f}, title, Color::White(), card.size().x,
             TextAlign::Center);
  r.DrawText(ad->unit, {card.min.x, card.max.y - card.size().y * 0.2f - 1.4f * static_cast<float>(title)}, body,
             {0.85f, 0.9f, 1, 1}, card.size().x, TextAlign::Center);
  // Rounding up keeps the countdown from showing 0 while time is left: 4.2 seconds reads as 5. The
  // close button below is drawn whether or not the time is up.
  double left = ad->showSeconds - (s->adNetworks().Now() - ad->since);
  std::string countdown = left > 0 ? fmt::format("{} in {}", ad->format == "rewarded" ? "Reward" : "Ad ends",
                                                  static_cast<int>(std::ceil(left)))
                                   : std::string("Done: close to go back");
  r.DrawText(countdown, {card.min.x, card.min.y + card.size().y * 0.3f}, body, Color::White(), card.size().x,
             TextAlign::Center);

  float side = std::max(36.0f, window.y / 12);
  // A square set in from the top right corner by 0.4 of its side. At 1280x720 the side is 60 and
  // the button runs from (1196, 636) to (1256, 696).
  close_ = {{window.x - side * 1.4f, window.y - side * 1.4f}, {window.x - side * 0.4f, window.y - side * 0.4f}};
  r.FillRect(close_, {0.92f, 0.92f, 0.92f, 1});
  int cross = static_cast<int>(side * 0.7f);
  Vec2 measured = r.MeasureText("X", cross);
  r.DrawText("X", {close_.center().x - measured.x / 2, close_.center().y + measured.y / 2}, cross,
             {0.1f, 0.1f, 0.1f, 1});
}

// While a full-screen ad shows, a click beside the button is taken too, so it cannot reach the
// game behind.
bool AdOverlay::Click(platform::World& world, Vec2 point) {
  services::Services* s = services::Services::Of(world);
  if (!s || !s->adNetworks().Showing()) return false;
  if (close_.Contains(point)) s->adNetworks().Close();
  return true;
}

}  // namespace host
