#pragma once

// A horizontal bar that fills from the left, for loading screens and the like: the
// track is the rectangle in the graphic's colour, the filled part the left `value` of
// it, shrunk by `padding` on every side, in `fillColor`. Both take the tint, so a
// Button's pressed and disabled looks apply to the whole bar. `value` is clamped to
// 0..1 when drawn (NaN draws no fill). It is not a pointer target unless scene data
// says so.
//
// Scene data: "ProgressBar" with the Graphic fields and "value", "fillColor",
// "cornerRadius", "padding".

#include "engine/ui/graphic.h"

class ProgressBar : public Graphic {
 public:
  ProgressBar() { raycastTarget = false; }

  // Filled fraction, 0..1.
  float value = 0.0f;
  Color fillColor = Color::fromRgba8(255, 204, 51);
  // Corner radius of track and fill, in the bar's own units.
  float cornerRadius = 0.0f;
  // Gap between the track's edge and the fill, in the bar's own units.
  float padding = 0.0f;

  void drawUi(UiDrawContext& context) override;

  // Adds the type and its fields to the scene-data registry.
  static void registerType();
};
