#include "game/riding/camera_2d_new.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"

namespace {
// Rays start this far above the view's top, so a surface above the view still counts.
constexpr float kRayHeadroom = 100.0f;
constexpr float kRayLength = 400.0f;
}  // namespace

void Camera2DNew::UpdateCamera() {
  Rigidbody2D* body = objectToTrack.get();
  if (body == nullptr) return;
  velocityAverage.Enqueue(body->velocity(), true);
  const float speed = velocityAverage.Average().magnitude();
  Transform* camera = cameraToMove.get();
  if (camera == nullptr || body->interpolation() == RigidbodyInterpolation2D::None) return;
  const float span = SpeedZoomMinMaxVelocity.y - SpeedZoomMinMaxVelocity.x;
  // Equal bounds would divide by zero; such a camera just keeps the base offset.
  const float factor = span != 0.0f ? (speed - SpeedZoomMinMaxVelocity.x) / span : 0.0f;
  // The drawn pose: an interpolating body is drawn between its last two steps.
  const Vec2 drawn = body->interpolatedPosition();
  const Vec3 target{drawn.x, drawn.y, body->transform()->position().z};
  Vec3 placed{target.x + Offset.x, target.y + Offset.y + SpeedZoomOffset.x * factor,
              target.z + Offset.z - factor * SpeedZoomOffset.y};
  const Camera* lens = camera->gameObject() != nullptr ? camera->gameObject()->getComponent<Camera>() : nullptr;
  if (GroundLayers != LayerMask::none() && lens != nullptr) {
    const Vec2 wanted = groundCorrectionFor(placed, target, *lens);
    // Eased both ways; at time scale 0 the correction holds.
    const float dt = Time::deltaTime();
    const float keep = GroundEaseSeconds > 0.0f ? std::exp(-dt / GroundEaseSeconds) : 0.0f;
    groundCorrection_ = wanted + (groundCorrection_ - wanted) * keep;
    placed.y -= groundCorrection_.x;
    placed.z -= groundCorrection_.y;
  }
  camera->setPosition(placed);
}

Vec2 Camera2DNew::groundCorrectionFor(Vec3 placed, Vec3 body, const Camera& camera) {
  const float depth = body.z - placed.z;
  if (depth <= 0.0f) return {};
  const float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad);
  const float halfHeight = depth * tanHalf;
  const float halfWidth = halfHeight * camera.aspect();
  const float sampleHalf = halfWidth * std::clamp(GroundSampleWidth, 0.0f, 1.0f);
  const float viewHeight = 2.0f * halfHeight;
  const float rayTop = placed.y + halfHeight + kRayHeadroom;
  const float rayBottom = rayTop - kRayLength;
  // The highest ground decides the correction, and it needs none once some ground
  // reaches this high in the view. So each sample first looks down only to here, and
  // the first that finds ground ends the look-up: riding on the ground that is one
  // short ray a frame. Only when every sample is clear do they look on below, each no
  // lower than the highest ground found so far. The result is the one a full ray per
  // sample gives; starting from the sample that was highest last time only makes it
  // quicker.
  const float shownLevel = placed.y - halfHeight + GroundInViewFraction * viewHeight;
  const auto sampleX = [&](int i) {
    const float t = static_cast<float>(i) / static_cast<float>(kGroundSamples - 1);
    return placed.x - sampleHalf + 2.0f * sampleHalf * t;
  };
  const auto firstHitBetween = [&](float x, float top, float bottom, float& y) {
    if (!(top > bottom)) return false;
    if (Physics2D::raycast({x, top}, {0.0f, -1.0f}, groundHits_, top - bottom, GroundLayers) == 0) return false;
    y = groundHits_[0].point.y;
    return true;
  };
  // Whether there is ground between the two heights at all (no need to find the highest).
  const auto anyHitBetween = [&](float x, float top, float bottom) {
    return top > bottom && Physics2D::raycastHitsAny({x, top}, {0.0f, -1.0f}, top - bottom, GroundLayers);
  };
  const int first = std::clamp(groundSampleHint_, 0, kGroundSamples - 1);
  const auto sampleAt = [&](int n) { return (first + n) % kGroundSamples; };
  float hitY = 0.0f;
  for (int n = 0; n < kGroundSamples; ++n) {
    const int i = sampleAt(n);
    if (anyHitBetween(sampleX(i), rayTop, std::max(shownLevel, rayBottom))) {
      groundSampleHint_ = i;
      return {};
    }
  }
  bool found = false;
  float ground = 0.0f;  // the highest ground surface under the sampled middle
  for (int n = 0; n < kGroundSamples; ++n) {
    const int i = sampleAt(n);
    const float top = std::min(shownLevel, rayTop);
    if (!firstHitBetween(sampleX(i), top, found ? std::max(ground, rayBottom) : rayBottom, hitY)) continue;
    if (!found || hitY > ground) groundSampleHint_ = i;
    ground = found ? std::max(ground, hitY) : hitY;
    found = true;
  }
  if (!found) return {};
  // The view's bottom must lie this low for the ground to fill its share of the view.
  const float bottomNeeded = ground - GroundInViewFraction * viewHeight;
  if (placed.y - halfHeight <= bottomNeeded) return {};
  // Lowered as far as the tracked body keeps its margin under the top edge.
  const float bodyTop = body.y + TrackedBodyTopMargin * viewHeight;
  const float lowest = bodyTop - halfHeight;
  const float loweredY = std::max(bottomNeeded + halfHeight, lowest);
  if (loweredY == bottomNeeded + halfHeight) return {placed.y - loweredY, 0.0f};
  // Still short: widen the view around both the body's margin and the ground's share.
  // With the margins as fractions of the view, the view's height h must satisfy
  // body.y + top * h - (ground - share * h) <= h.
  const float share = 1.0f - TrackedBodyTopMargin - GroundInViewFraction;
  if (share <= 0.0f) return {placed.y - loweredY, 0.0f};
  const float height = (body.y - ground) / share;
  const float widerDepth = std::min(height * 0.5f / tanHalf, depth + std::max(GroundMaxZoomOut, 0.0f));
  const float widerHalf = widerDepth * tanHalf;
  const float centreY = body.y + TrackedBodyTopMargin * 2.0f * widerHalf - widerHalf;
  return {placed.y - centreY, widerDepth - depth};
}
