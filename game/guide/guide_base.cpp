/*
 * Computes the hole in the guide overlay and animates it through the overlay's material. A Guide
 * call first has GuideBase convert the target's corners to canvas units and place or start moving
 * the centre; the shape then derives its size from those corners. The longer overload adds a
 * shrinking animation on top. After that, update() advances both timers, and updateSize() lets
 * each shape write its own material values.
 */
#include "game/guide/guide_base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace {

constexpr const char* kCenter = "_Center";
constexpr const char* kSlider = "_Slider";
constexpr const char* kSliderX = "_SliderX";
constexpr const char* kSliderY = "_SliderY";

// Exact at both ends, so a finished glide sits exactly on its target.
float lerp(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }

void setCenter(Material& material, Vec3 c) { material.setVector(kCenter, {c.x, c.y, c.z, 0.0f}); }

}  // namespace

Vec3 GuideBase::Center() const {
  if (!material) return {};
  const Vec4 c = material->getVector(kCenter);
  return {c.x, c.y, c.z};
}

// Goes through screen space: the world point is projected with the canvas's camera, then mapped
// back into the canvas rectangle with that same camera. Using different cameras for the two steps
// would shift the hole.
Vec2 GuideBase::WorldToScreenPoint(const Canvas* canvas, Vec3 world) {
  const Camera* camera = canvas->worldCamera();
  const Vec2 screen = RectTransformUtility::worldToScreenPoint(camera, world);
  Vec2 local{};
  RectTransformUtility::screenPointToLocalPointInRectangle(canvas->rectTransform(), screen, camera, local);
  return local;
}

void GuideBase::Guide(Canvas* canvas, RectTransform* targetRect, TranslateType translateType, float time) {
  const Image* overlay = getComponent<Image>();
  material = overlay != nullptr ? overlay->material : nullptr;
  target = targetRect;
  // Without a target or canvas the corners span 2000 units each way from the origin, so the half
  // sizes come out as 2000 and a circle's radius as about 2828.
  if (targetRect == nullptr || canvas == nullptr) {
    center = {};
    const float e = kNoTargetExtent;
    targetCorners = {Vec3{-e, -e, 0.0f}, Vec3{-e, e, 0.0f}, Vec3{e, e, 0.0f}, Vec3{e, -e, 0.0f}};
    return;
  }
  std::array<Vec3, 4> world{};
  targetRect->getWorldCorners(world);
  for (std::size_t i = 0; i < world.size(); ++i) targetCorners[i] = Vec3(WorldToScreenPoint(canvas, world[i]));
  // Midpoints between the bottom-left corner and its two neighbours. With left at 100 and right at
  // 300, center.x is 200 and halfWidth() gives 100.
  center.x = targetCorners[0].x + (targetCorners[3].x - targetCorners[0].x) * 0.5f;
  center.y = targetCorners[0].y + (targetCorners[1].y - targetCorners[0].y) * 0.5f;
  if (translateType == TranslateType::Direct) {
    if (material) setCenter(*material, center);
  } else {
    // Read from the material, not from the previous target, so a glide that interrupts another
    // starts where the hole is now.
    startCenter = Center();
    centerTimer = 0.0f;
    centerTime = time;
    isMoving = true;
  }
}

// The base has no size to animate, so this overload is empty; the circle and the rectangle
// override it.
void GuideBase::Guide(Canvas*, RectTransform*, float, float, TranslateType, float) {}

void GuideBase::update() {
  const float dt = Time::deltaTime();
  if (isScaling) {
    // The timer is a fraction of the whole, not seconds: at 0.02 s per frame and a scaleTime of
    // 0.5, each frame adds 0.04.
    scaleTimer += dt / scaleTime;
    if (scaleTimer >= 1.0f) {
      scaleTimer = 0.0f;
      isScaling = false;
    }
  }
  if (isMoving) {
    centerTimer += dt / centerTime;
    const float t = std::min(centerTimer, 1.0f);
    if (material) {
      setCenter(*material,
                {lerp(startCenter.x, center.x, t), lerp(startCenter.y, center.y, t), lerp(startCenter.z, center.z, t)});
    }
    if (centerTimer >= 1.0f) {
      centerTimer = 0.0f;
      isMoving = false;
    }
  }
  // Tested again because an animation that ended above has already set scaleTimer back to 0;
  // updateSize() would then write the enlarged starting size.
  if (isScaling) updateSize();
}

void CircleGuide::Guide(Canvas* canvas, RectTransform* targetRect, TranslateType translateType, float time) {
  // Must run first: it fills targetCorners, from which the half sizes are taken, and fetches the
  // material written below.
  GuideBase::Guide(canvas, targetRect, translateType, time);
  const float hx = halfWidth();
  const float hy = halfHeight();
  // The half-diagonal makes the circle pass through the target's corners: half sizes 30 and 40
  // give a radius of 50.
  r = std::sqrt(hx * hx + hy * hy);
  if (material) material->setFloat(kSlider, r);
}

void CircleGuide::Guide(Canvas* canvas, RectTransform* targetRect, float scale, float time, TranslateType translateType,
                        float moveTime) {
  // Sets r and writes the final radius, which the scaled one replaces at once. With r 50 and scale
  // 2 the hole starts at 100 and is at 75 halfway.
  Guide(canvas, targetRect, translateType, moveTime);
  scaleR = r * scale;
  if (material) material->setFloat(kSlider, scaleR);
  scaleTime = time;
  isScaling = true;
  scaleTimer = 0.0f;
}

void CircleGuide::updateSize() {
  if (material) material->setFloat(kSlider, lerp(scaleR, r, scaleTimer));
}

void RectGuide::Guide(Canvas* canvas, RectTransform* targetRect, TranslateType translateType, float time) {
  GuideBase::Guide(canvas, targetRect, translateType, time);
  // Stored before the material test, so the scaled overload has its sizes even when there is no
  // material.
  width = halfWidth();
  height = halfHeight();
  if (!material) return;
  material->setFloat(kSliderX, width);
  material->setFloat(kSliderY, height);
}

void RectGuide::Guide(Canvas* canvas, RectTransform* targetRect, float scale, float time, TranslateType translateType,
                      float moveTime) {
  Guide(canvas, targetRect, translateType, moveTime);
  // Both axes take the same factor, which keeps the proportions: half sizes 30 by 40 at scale 3
  // start at 90 by 120 and are 60 by 80 halfway.
  scaleWidth = width * scale;
  scaleHeight = height * scale;
  scaleTime = time;
  isScaling = true;
  scaleTimer = 0.0f;
}

void RectGuide::updateSize() {
  if (!material) return;
  material->setFloat(kSliderX, lerp(scaleWidth, width, scaleTimer));
  material->setFloat(kSliderY, lerp(scaleHeight, height, scaleTimer));
}
