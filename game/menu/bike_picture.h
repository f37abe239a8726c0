#pragma once

// A picture of a bike and its rider on a UI canvas, drawn from flat shapes: filled
// polygons, polylines and circles (wheels, with spokes). Shapes are in the bike's own
// space (metres, as the world looks use); `boxMin` and `boxSize` give the part of that
// space the widget's rectangle shows. One widget draws a whole picture, so a shop of
// seven bikes costs seven objects rather than hundreds.
//
// Every shape's colour is multiplied by the drawn colour (Graphic::drawColor, so a
// Button's tint applies); with a `silhouette` of non-zero alpha every shape is drawn in
// that colour instead (a locked bike's shadow).
//
// Scene data: "BikePicture" with the Graphic fields and "boxMin", "boxSize",
// "silhouette", "shapes": a list of {"polygon": [[x, y], ...]} (3 points or more),
// {"line": [[x, y], ...], "width": w} (2 points or more) or {"circle": [x, y],
// "radius": r, "spokes": n, "spokeColor": c, "spokeWidth": w}, each with "color" and,
// for polygons and circles, an optional "outline" colour and "outlineWidth".

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

struct BikeShape {
  enum class Kind { Polygon, Line, Circle };
  Kind kind = Kind::Polygon;
  std::vector<Vec2> points;  // polygon and line
  Vec2 center{};             // circle
  float radius = 0.0f;
  float width = 0.0f;  // line width
  Color color = Color::white();
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;
  int spokes = 0;
  Color spokeColor = Color::black();
  float spokeWidth = 0.0f;
};

class BikePicture : public Graphic {
 public:
  static constexpr int kMaxSpokes = 64;
  static constexpr int kMaxPoints = 256;

  BikePicture() { raycastTarget = false; }

  Vec2 boxMin{-1.0f, -1.0f};
  Vec2 boxSize{2.0f, 2.0f};
  Color silhouette{0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<BikeShape> shapes;

  void drawUi(UiDrawContext& context) override;

  // Adds the type and its fields to the scene-data registry.
  static void registerType();
};
