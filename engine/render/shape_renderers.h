#pragma once

// Components that draw their object as a flat shape in the world: filled polygons,
// circles (wheels, with optional spokes), line strips (outlines, ropes) and filled
// strips (terrain: a surface line filled down to a base). Points are in the object's
// local space, so the transform's position, rotation and scale apply. Drawn through
// the world camera in the render system's draw step, lower sortingOrder first.

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/world_drawable.h"

class Transform;

class ShapeRenderer : public Behaviour, public WorldDrawable {
 public:
  Color color = Color::white();
  int sortingOrder = 0;

  bool drawEnabled() const override { return isActiveAndEnabled(); }
  int drawOrder() const override { return sortingOrder; }
};

// A filled simple polygon (convex or concave, either winding).
class PolygonRenderer : public ShapeRenderer {
 public:
  std::vector<Vec2> points;
  // Outline drawn over the fill when outlineWidth > 0 (world units).
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;

  void draw(RenderContext& context) override;
};

// A filled circle around the object's position (plus `offset`), radius in local units
// (scaled by the larger of the x and y scales). Spokes turn with the object.
class CircleRenderer : public ShapeRenderer {
 public:
  float radius = 0.5f;
  Vec2 offset{};
  int segments = 32;
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;
  int spokeCount = 0;
  Color spokeColor = Color::black();
  float spokeWidth = 0.05f;

  void draw(RenderContext& context) override;
};

// A polyline of `width` world units; closed when `loop` is set.
class LineStripRenderer : public ShapeRenderer {
 public:
  std::vector<Vec2> points;
  float width = 0.1f;
  bool loop = false;

  void draw(RenderContext& context) override;
};

// A surface polyline (points in increasing x) filled straight down to the local
// height `baseY`, with the surface drawn as a line of `lineWidth` in `lineColor` on top.
class FilledStripRenderer : public ShapeRenderer {
 public:
  std::vector<Vec2> points;
  float baseY = -10.0f;
  Color lineColor = Color::black();
  float lineWidth = 0.15f;

  void draw(RenderContext& context) override;

 private:
  // The points drawn: those on screen and their neighbours, or all of them.
  std::span<const Vec2> onScreen(const RenderContext& context, const Transform& t) const;
};
