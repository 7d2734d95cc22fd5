/*
 * Turns the world into indented text lines and one object's fields into a text block, then draws
 * both as overlay panels. Step and Draw both rebuild the list through Hierarchy, so moving the
 * selection follows the order on screen. Draw records row positions and panel edges as it goes,
 * and Click tests against those, so a click is matched to what the last drawn frame showed.
 */
#include "host/desktop/Inspector.h"

#include "host/desktop/Renderer.h"

#include <fmt/format.h>

#include <algorithm>

namespace host {
namespace {

constexpr int kTextSize = 14;

// Cuts by bytes and counts the dots in the limit: 80 bytes at the default 70 become 67 plus three
// dots. The limit must be at least 3, or the subtraction wraps round.
std::string Short(std::string text, size_t most = 70) {
  if (text.size() > most) text = text.substr(0, most - 3) + "...";
  return text;
}

}  // namespace

std::vector<Inspector::Line> Inspector::Hierarchy(const platform::World& world) {
  std::vector<Line> lines;
  world.ForEachObject([&](platform::GameObject& o) {
    int depth = 0;
    for (auto* p = o.parent(); p; p = p->parent()) ++depth;
    lines.push_back({std::string(static_cast<size_t>(depth) * 2, ' ') + o.name(), &o, o.activeInHierarchy()});
  });
  return lines;
}

std::string Inspector::Describe(const platform::GameObject& object) {
  const platform::Transform& t = object.transform();
  std::string out = fmt::format("{}{}   tag {}   layer {}\n", object.name(), object.activeSelf() ? "" : "  (inactive)",
                                object.tag(), object.layer());
  out += fmt::format("position {}   rotation {}   scale {}\n", platform::ToString(t.localPosition()),
                     platform::ToString(t.localEulerAngles()), platform::ToString(t.localScale()));
  for (const auto& component : object.components()) {
    const platform::TypeInfo& type = component->typeInfo();
    out += fmt::format("\n{}{}\n", type.name.empty() ? "(unregistered component)" : type.name,
                       component->enabled() ? "" : "  (disabled)");
    std::string group;
    for (const platform::FieldInfo* field : type.AllFields()) {
      // A heading is written only where the group changes from the previous field, so fields must
      // be adjacent to share one. Changing to an empty group prints nothing.
      if (field->group != group) {
        group = field->group;
        if (!group.empty()) out += "  [" + group + "]\n";
      }
      std::string value = "?";
      if (field->get) {
        platform::Value v = field->get(*component);
        // Floats read better short: 0.3 rather than the double the float widens to.
        value = v.kind() == platform::Value::Kind::Float ? fmt::format("{:.6g}", v.AsNumber()) : v.ToString();
      }
      out += fmt::format("    {}: {}\n", field->name, Short(value));
    }
  }
  return out;
}

void Inspector::Step(const platform::World& world, int delta) {
  std::vector<Line> lines = Hierarchy(world);
  if (lines.empty()) return;
  auto at = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.object == selected(); });
  // With no selection in the list, the first line is taken whatever delta says. Otherwise the ends
  // hold: index 2 of 3 lines plus 1 is clamped back to 2.
  long index = at == lines.end() ? 0 : std::distance(lines.begin(), at) + delta;
  index = std::clamp<long>(index, 0, static_cast<long>(lines.size()) - 1);
  Select(lines[static_cast<size_t>(index)].object);
}

void Inspector::Draw(Renderer& renderer, const platform::World& world) {
  if (!visible_) return;
  const platform::Vec2 size = renderer.size();
  lineHeight_ = static_cast<float>(renderer.LineHeight(kTextSize));
  panelWidth_ = std::min(340.0f, size.x * 0.3f);
  const platform::Color panel{0.05f, 0.06f, 0.09f, 0.82f};
  renderer.FillRect({{0, 0}, {panelWidth_, size.y}}, panel);

  std::vector<Line> lines = Hierarchy(world);
  if (!selected() && !lines.empty()) Select(lines.front().object);
  renderer.DrawText("Hierarchy   (F1 closes, PageUp/PageDown select)", {8, size.y - 6}, kTextSize,
                    {0.6f, 0.8f, 1, 1});
  const int fit = std::max(1, static_cast<int>((size.y - 12 - lineHeight_) / lineHeight_));
  auto at = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.object == selected(); });
  int selectedIndex = at == lines.end() ? 0 : static_cast<int>(std::distance(lines.begin(), at));
  // Keeps the selection near the middle while filling the panel: with 100 lines and 38 rows, index
  // 50 starts the view at 31, while index 95 would start it at 76 and is held to 62.
  int first = std::clamp(selectedIndex - fit / 2, 0, std::max(0, static_cast<int>(lines.size()) - fit));
  lineTops_.clear();
  float top = size.y - 6 - lineHeight_;
  for (int i = first; i < static_cast<int>(lines.size()) && i < first + fit; ++i) {
    const Line& line = lines[static_cast<size_t>(i)];
    if (i == selectedIndex) renderer.FillRect({{0, top - lineHeight_}, {panelWidth_, top}}, {0.2f, 0.35f, 0.6f, 0.9f});
    platform::Color color = line.active ? platform::Color{0.92f, 0.92f, 0.92f, 1} : platform::Color{0.5f, 0.5f, 0.5f, 1};
    renderer.DrawText(Short(line.text, 40), {8, top}, kTextSize, color);
    lineTops_.push_back({top, platform::Ref<platform::GameObject>(line.object)});
    top -= lineHeight_;
  }

  if (platform::GameObject* object = selected()) {
    std::string text = Describe(*object);
    float width = std::min(520.0f, size.x * 0.4f);
    // Measured with the same wrap width as the drawing below, so the backdrop fits the text, up to
    // the window's height.
    platform::Vec2 measured = renderer.MeasureText(text, kTextSize, width - 16);
    float height = std::min(size.y, measured.y + 12);
    detailLeft_ = size.x - width;
    detailBottom_ = size.y - height;
    renderer.FillRect({{detailLeft_, detailBottom_}, {size.x, size.y}}, panel);
    renderer.DrawText(text, {detailLeft_ + 8, size.y - 6}, kTextSize, {0.92f, 0.92f, 0.92f, 1}, width - 16);
  }
}

bool Inspector::Click(platform::Vec2 point) {
  if (!visible_) return false;
  // The whole left panel swallows the click, even where no row is hit. A row includes its top edge
  // but not its bottom one, so a point on a shared edge matches one row.
  if (point.x <= panelWidth_) {
    for (auto& [top, object] : lineTops_)
      if (point.y <= top && point.y > top - lineHeight_ && object.get()) Select(object.get());
    return true;
  }
  return selected() && point.x >= detailLeft_ && point.y >= detailBottom_;
}

}  // namespace host
