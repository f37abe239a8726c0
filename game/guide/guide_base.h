#pragma once

// The hole of the tutorial's guide mask: a full-screen overlay image whose material
// darkens everything except a circle or a rectangle around one UI element.
//
// A shape component on the overlay object computes the hole for a target element and
// writes it into the overlay's material as "_Center" (x, y in the canvas's local
// units, z 0, w 0) and the size ("_Slider" for a circle's radius, "_SliderX" and
// "_SliderY" for a rectangle's half sizes). The hole can jump to its target (Direct)
// or glide there over a time (Slow), and can start larger and shrink to fit. Both
// animations run on scaled time in the frame update:
//   1. the size timer advances; reaching 1 ends the size animation;
//   2. the glide advances and writes "_Center" (its last step lands exactly on the
//      target), then ends when its timer reached 1;
//   3. only while the size animation is still running, the shape writes its size.

#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/asset.h"

class Canvas;
class Material;
class RectTransform;

enum class GuideType { Rect = 0, Circle = 1 };
enum class TranslateType { Direct = 0, Slow = 1 };

class GuideBase : public Behaviour {
 public:
  static constexpr float kNoTargetExtent = 2000.0f;

  AssetRef<Material> material;  // the overlay image's material, fetched by every Guide
  Vec3 center{};
  Ref<RectTransform> target;
  // Canvas-local corners of the target: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> targetCorners{};
  float scaleTimer = 0.0f;
  float scaleTime = 0.0f;
  bool isScaling = false;
  Vec3 startCenter{};
  float centerTimer = 0.0f;
  float centerTime = 0.0f;
  bool isMoving = false;

  // The hole's centre as the material holds it, or (0, 0, 0) before the first Guide.
  Vec3 Center() const;

  virtual void Guide(Canvas* canvas, RectTransform* targetRect, TranslateType translateType, float time);
  // The hole starts `scale` times its size and shrinks to fit over `time`; the glide
  // takes `moveTime`.
  virtual void Guide(Canvas* canvas, RectTransform* targetRect, float scale, float time, TranslateType translateType,
                     float moveTime);

  // A world point in the canvas's local coordinates, through the canvas's camera.
  static Vec2 WorldToScreenPoint(const Canvas* canvas, Vec3 world);

 protected:
  void start() override {}
  void update() override;
  // Step 3 of the frame update: the shape's size at the size timer.
  virtual void updateSize() {}

  float halfWidth() const { return (targetCorners[3].x - targetCorners[0].x) * 0.5f; }
  float halfHeight() const { return (targetCorners[1].y - targetCorners[0].y) * 0.5f; }
};

class CircleGuide : public GuideBase {
 public:
  float r = 0.0f;       // hole radius for the target: its half-diagonal
  float scaleR = 0.0f;  // radius at the start of the size animation

  using GuideBase::Guide;
  void Guide(Canvas* canvas, RectTransform* targetRect, TranslateType translateType, float time) override;
  void Guide(Canvas* canvas, RectTransform* targetRect, float scale, float time, TranslateType translateType,
             float moveTime) override;

 protected:
  void updateSize() override;
};

class RectGuide : public GuideBase {
 public:
  float width = 0.0f;  // half sizes of the hole for the target
  float height = 0.0f;
  float scaleWidth = 0.0f;  // half sizes at the start of the size animation
  float scaleHeight = 0.0f;

  using GuideBase::Guide;
  void Guide(Canvas* canvas, RectTransform* targetRect, TranslateType translateType, float time) override;
  void Guide(Canvas* canvas, RectTransform* targetRect, float scale, float time, TranslateType translateType,
             float moveTime) override;

 protected:
  void updateSize() override;
};
