#pragma once

// A drawing program for UI materials: an Image whose material's `shader` names a
// registered program is drawn by that program instead of as its own shape. The
// program reads the material's named parameters (Material::getFloat/getVector) and
// draws the graphic's rectangle in its colour (Graphic::drawColor). A shader name no
// program has draws the plain shape.
//
// Programs are stateless singletons registered by name once at start-up, from the
// type registration of their folder (the guide mask: registerRenderTypes):
//
//   class StripesProgram : public UiMaterialProgram {
//     void draw(UiDrawContext& context, const Graphic& graphic, const Material& m) const override;
//   };
//   static const StripesProgram stripes;
//   UiMaterialProgram::add("Stripes", stripes);
//
// draw() follows the contract of UiDrawable::drawUi (engine/render/ui_drawable.h):
// screen pixels, no object changes, no allocation.

#include <string_view>

class Graphic;
class Material;
class UiDrawContext;

class UiMaterialProgram {
 public:
  static constexpr int kMaxPrograms = 16;

  UiMaterialProgram() = default;
  UiMaterialProgram(const UiMaterialProgram&) = delete;
  UiMaterialProgram& operator=(const UiMaterialProgram&) = delete;
  virtual ~UiMaterialProgram() = default;

  virtual void draw(UiDrawContext& context, const Graphic& graphic, const Material& material) const = 0;

  // Registers `program` under `name` (replacing an earlier one of that name). The
  // program must outlive every draw. Past kMaxPrograms names it is refused with an
  // error logged.
  static void add(std::string_view name, const UiMaterialProgram& program);
  // The program registered under `name`, or nullptr.
  static const UiMaterialProgram* find(std::string_view name);
};
