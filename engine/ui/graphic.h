#pragma once

// Drawn UI elements. A Graphic fills its RectTransform; the render system draws the
// graphics of each canvas in hierarchy order (parents before children, siblings in
// order), so later ones cover earlier ones, and the event system treats the last one
// under a pointer as the top-most.
//
// Graphic is the base of UI widgets: a new one derives from it and overrides drawUi()
// (the contract is in engine/render/ui_drawable.h). A plain Graphic draws nothing and
// is still a pointer target (an invisible touch area).
//
// The drawn colour is `color` times `tint` (the tint is set by a Selectable such as a
// Button for its pressed and disabled looks). Channels are clamped to 0..1 when drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/asset.h"
#include "engine/render/ui_drawable.h"
#include "engine/ui/rect_transform.h"

class Material;
class Canvas;

class Graphic : public Behaviour, public UiDrawable {
 public:
  Color color = Color::white();
  // Whether the element can be hit by pointers.
  bool raycastTarget = true;
  // Drawing program and its parameters; none draws the plain shape.
  AssetRef<Material> material;
  Color tint = Color::white();

  Canvas* canvas() const;
  Color drawColor() const { return tinted(color); }
  // Another colour of the element (an outline, a fill) as drawn: times `tint`.
  Color tinted(Color c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }
  // True when the screen point (pixels, origin bottom-left) lies inside the rectangle.
  bool containsScreenPoint(Vec2 screenPoint) const;

  bool uiDrawEnabled() const override { return isActiveAndEnabled(); }
  void drawUi(UiDrawContext& /*context*/) override {}

  // Where the rectangle lies on the screen: its world corners, the box around them
  // (left, bottom, right, top), its scale, its own rectangle and its centre. Kept while
  // its transform's change stamp (a move, a new size, anchor or pivot, a rotation, a
  // scale or a re-parent here or anywhere above) stays the same: screens and the HUD
  // rest for many frames. The graphic must have a RectTransform.
  struct Placement {
    const RectTransform* rect = nullptr;
    std::uint64_t stamp = 0;
    Vec3 corners[4];
    float box[4] = {};
    Vec3 scale;
    Rect local;
    Vec3 center;
  };
  const Placement& placement(const RectTransform& rt) const;

 private:
  mutable Placement placement_;
};

enum class ImageShape { Rectangle = 0, Circle = 1, Star = 2, Polygon = 3 };

class Image : public Graphic {
 public:
  ImageShape shape = ImageShape::Rectangle;
  // Rectangle corner radius in canvas units.
  float cornerRadius = 0.0f;
  // Star: number of tips and inner radius as a fraction of the outer one.
  int starPoints = 5;
  float starInnerRatio = 0.45f;
  // Polygon: points as fractions of the rectangle (0,0 bottom-left, 1,1 top-right).
  std::vector<Vec2> points;
  // Outline in canvas units; 0 for none.
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;
  // Horizontal fill from the left edge, 0..1 (progress bars).
  float fillAmount = 1.0f;

  // The material's program when it names a registered one (UiMaterialProgram), else
  // the shape.
  void drawUi(UiDrawContext& context) override;
};

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Text in a font found through Resources::findFont. With richText, the tags
// <color=#rrggbb> (or #rrggbbaa), <b> and <size=n> and their closing tags </color>,
// </b>, </size> style the runs between them; an unknown tag is drawn as written, an
// unclosed one lasts to the end. Lines break at '\n' only.
class Text : public Graphic {
 public:
  // The font of a Text made without one; the app names it before the first scene
  // (none by default: such texts are not drawn, and the renderer says so once).
  static void setDefaultFont(std::string resourcePath);
  static const std::string& defaultFont();

  std::string text;
  std::string font = defaultFont();
  int fontSize = 32;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1.0f;

  void drawUi(UiDrawContext& context) override;
};
