#pragma once

// A material: the name of a drawing program (`shader`) plus named float and vector
// parameters that the program reads. Materials are shared assets ("asset:materials/X");
// changing a parameter changes it for every image that uses the material.
//
// The program is looked up among the registered UI material programs
// (engine/render/ui_material_program.h); "" or a name none has draws the image's own
// shape and colour. The engine registers:
//   "GuideMask"  the image's colour over its rectangle except a hole around "_Center"
//                (x, y in the canvas's local units): a circle of radius "_Slider" when
//                `hole` is "Circle", a rectangle of half sizes "_SliderX", "_SliderY"
//                when it is "Rect" (engine/render/guide_mask/guide_mask_program.h).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/asset.h"

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
  constexpr bool operator==(const Vec4&) const = default;
};

class Material : public Asset {
 public:
  std::string shader;
  // The guide mask's hole shape: "Circle" or "Rect" (scene data refuses others).
  std::string hole = "Circle";

  void setFloat(std::string_view name, float value);
  // `fallback` when the parameter was never set.
  float getFloat(std::string_view name, float fallback = 0.0f) const;
  bool hasFloat(std::string_view name) const;
  void setVector(std::string_view name, Vec4 value);
  Vec4 getVector(std::string_view name, Vec4 fallback = {}) const;
  bool hasVector(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Vec4>> vectors_;
};
