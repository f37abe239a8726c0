/*
 * Paints a bar as two rounded rectangles through UiDrawContext, track first and fill over it, and
 * publishes the bar's fields by name so that scene data can set them.
 */
#include "engine/ui/progress_bar/progress_bar.h"

#include <algorithm>

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/render/ui_draw_context.h"

void ProgressBar::drawUi(UiDrawContext& context) {
  const RectTransform* rt = rectTransform();
  // Without a RectTransform there is no area to paint, so neither layer is drawn.
  if (rt == nullptr) return;
  context.fillRect(*rt, drawColor(), cornerRadius);
  // The fill's corners follow the track's, less the gap, so the two stay concentric.
  context.fillRect(*rt, tinted(fillColor), std::max(cornerRadius - padding, 0.0f), value, padding);
}

void ProgressBar::registerType() {
  TypeRegistry::component<ProgressBar>("ProgressBar")
      .base<Graphic>("Graphic")
      .field("value", &ProgressBar::value)
      .field("fillColor", &ProgressBar::fillColor)
      .field("cornerRadius", &ProgressBar::cornerRadius)
      .field("padding", &ProgressBar::padding);
}
