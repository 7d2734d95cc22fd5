#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace host {

struct UiVertex {
  platform::Vec2 position;
  platform::Vec2 uv;
};

// The triangles that show an image in its rect: the whole rect for a simple image, only the
// fillAmount part for a filled one, cut as its fill method and origin say. `uvRect` is the sprite's
// part of its texture (x, y, w, h).
std::vector<UiVertex> FillTriangles(const platform::UiRect& rect, platform::Vec4 uvRect, platform::ImageType type,
                                    platform::FillMethod method, int origin, bool clockwise, float amount);

}  // namespace host
