#pragma once

// The "GuideMask" UI material: the graphic's colour over its whole rectangle except a
// hole around "_Center" (x, y in the canvas's own units, origin at its centre), so
// the element under the hole shows undimmed. The material's `hole` picks the shape:
//   "Circle"  a circle of radius "_Slider" (canvas units)
//   "Rect"    a rectangle of half sizes "_SliderX" and "_SliderY" (canvas units)
// Negative sizes count as their magnitude, NaN ones as 0; a centre that is not
// finite masks the whole rectangle; a hole partly or wholly outside the rectangle is
// cut to it. The guide components change the parameters every frame while the hole
// glides or resizes; each frame draws the values it finds.

#include "engine/render/ui_material_program.h"

class GuideMaskProgram : public UiMaterialProgram {
 public:
  static constexpr const char* kName = "GuideMask";

  void draw(UiDrawContext& context, const Graphic& graphic, const Material& material) const override;

  // Registers the program under kName (once; later calls do nothing).
  static void registerProgram();
};
