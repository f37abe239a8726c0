/*
 * Tints a widget's target graphic by its state and draws the focus ring round it. Pointer events
 * change the press count, and applyTint() turns that count and the interactable flag into a
 * colour, again on every lateUpdate. The ring is drawn as a wide dark shape with a narrower white
 * one over it, so the dark shows as an edge on both sides.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "engine/render/render_context.h"
#include "engine/render/ui_draw_context.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

namespace {
constexpr int kCornerSegments = 8;
constexpr float kPlainCornerRadius = 24.0f;  // canvas units, round a graphic without corners of its own

// A closed rounded rectangle round `box` grown by `grow` pixels, with corners of
// `radius` pixels (before growing), into `points` (4 * (kCornerSegments + 1) of them).
void roundedOutline(const ScreenBox& box, float grow, float radius, std::span<Vec3> points) {
  // The cap comes before the growth, so the corner centres stay where the ungrown box has them.
  // For a 100 by 40 box with radius 24 and grow 14, r is 20 + 14 = 34 and left is box.left + 20.
  const float r = std::min(radius, std::min(box.width(), box.height()) * 0.5f) + grow;
  const float left = box.left - grow + r;
  const float right = box.right + grow - r;
  const float bottom = box.bottom - grow + r;
  const float top = box.top + grow - r;
  const Vec2 centres[4] = {{right, top}, {left, top}, {left, bottom}, {right, bottom}};
  std::size_t k = 0;
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= kCornerSegments; ++i) {
      // Each corner sweeps a quarter turn counterclockwise from the top right, in the order of
      // `centres`: corner 1 at step 4 is 1.5 * 90 = 135 degrees.
      const float angle = (static_cast<float>(corner) + static_cast<float>(i) / kCornerSegments) * 0.5f *
                          std::numbers::pi_v<float>;
      const Vec2 c = centres[corner];
      points[k++] = {c.x + r * std::cos(angle), c.y + r * std::sin(angle), 0.0f};
    }
  }
}
}  // namespace

bool Selectable::uiDrawEnabled() const {
  // With nothing focused the cast yields null, which never equals this.
  return EventSystem::focusRingShown() && static_cast<const Selectable*>(EventSystem::focusedButton()) == this &&
         isActiveAndEnabled();
}

void Selectable::drawUi(UiDrawContext& context) {
  const Graphic* graphic = targetGraphic.get();
  const RectTransform* rt = graphic != nullptr ? graphic->rectTransform() : rectTransform();
  if (rt == nullptr) return;
  const ScreenBox box = UiDrawContext::box(*rt);
  const float unit = context.canvasScale();
  const float gap = kFocusRingGap * unit;
  const float width = kFocusRingWidth * unit;
  const float edge = kFocusRingEdge * unit;
  RenderContext& shapes = context.shapes();
  const auto* image = dynamic_cast<const Image*>(graphic);
  if (image != nullptr && image->shape == ImageShape::Circle) {
    const Vec2 c = box.center();
    const float radius = std::min(box.width(), box.height()) * 0.5f + gap;
    const Vec3 centre{c.x, c.y, 0.0f};
    // Dark goes first so that white covers its middle. At scale 1 round a circle of radius 50,
    // white spans 60 to 68 and dark 57 to 71.
    shapes.fillRing(centre, radius + width + edge, radius - edge, kFocusRingEdgeColor, 64);
    shapes.fillRing(centre, radius + width, radius, kFocusRingColor, 64);
    return;
  }
  const float corner =
      (image != nullptr && image->shape == ImageShape::Rectangle ? image->cornerRadius : kPlainCornerRadius) *
      UiDrawContext::pixelsPerUnit(*rt);
  // Must match the number of points roundedOutline() writes, 4 * 9 = 36, as it does not check the
  // span's size.
  const std::span<Vec3> points = shapes.scratchPoints(std::size_t{4} * (kCornerSegments + 1));
  roundedOutline(box, gap + width * 0.5f, corner, points);
  shapes.drawPolyline(points, width + 2.0f * edge, kFocusRingEdgeColor, true);
  shapes.drawPolyline(points, width, kFocusRingColor, true);
}

void Selectable::awake() {
  if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() { applyTint(); }

void Selectable::onDisable() {
  // A press still held here must not show as pressed after the next enable.
  pressCount_ = 0;
  if (Graphic* g = targetGraphic.get()) g->tint = Color::white();
}

void Selectable::setInteractable(bool value) {
  interactable = value;
  applyTint();
}

// Members may be written directly (scene data, game code), so the look follows them.
void Selectable::lateUpdate() { applyTint(); }

void Selectable::applyTint() {
  Graphic* g = targetGraphic.get();
  if (g == nullptr) return;
  // Disabled wins over pressed, even if the flag is cleared in mid-press.
  if (!interactable) {
    g->tint = disabledColor;
  } else if (pressCount_ > 0) {
    g->tint = pressedColor;
  } else {
    g->tint = normalColor;
  }
}

void Selectable::onPointerDown(PointerEventData&) {
  if (!interactable) return;
  ++pressCount_;
  EventSystem::setSelectedGameObject(gameObject());
  applyTint();
}

void Selectable::onPointerUp(PointerEventData&) {
  // Not gated on interactable, so a press begun before disabling still ends. The check covers
  // releases whose press was ignored or already cleared by onDisable().
  if (pressCount_ > 0) --pressCount_;
  applyTint();
}
