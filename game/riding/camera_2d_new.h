#pragma once
// Keeps the level camera on the bike, after all frame updates: camera world position =
// tracked body's object position + Offset, raised by SpeedZoomOffset.x and moved back
// (towards -z) by SpeedZoomOffset.y per unit of speed factor. The factor maps the
// average speed of the last 30 frames from SpeedZoomMinMaxVelocity.x (0) to .y (1),
// unclamped. Only a tracked body with interpolation moves the camera; samples are
// collected either way. Allocates nothing per frame.
//
// Keeping the ground in view (only when GroundLayers names some layer): high over a
// jump the placement above can leave nothing but sky on screen. The camera then looks
// down at the ground under the middle of its view (ray casts straight down against
// GroundLayers, across GroundSampleWidth of the view's width) and, where the highest
// of it would show less than GroundInViewFraction of the view's height, it is lowered
// as far as keeps TrackedBodyTopMargin of the view above the tracked body, then moved
// back (at most GroundMaxZoomOut metres) for the rest. The correction eases in and out
// over GroundEaseSeconds; the frames in between are covered by the part of the view
// outside the sampled middle. Riding on the ground the look-up is one short ray (see
// groundCorrectionFor).

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "game/riding/average_queues.h"

class Camera;
class Rigidbody2D;
class Transform;

class Camera2DNew : public Behaviour {
 public:
  static constexpr int kVelocitySamples = 30;
  static constexpr int kGroundSamples = 7;

  Vec3 Offset{0.0f, 1.0f, -5.0f};
  Vec2 SpeedZoomOffset{1.5f, 3.0f};
  Vec2 SpeedZoomMinMaxVelocity{0.0f, 13.0f};
  Vector2AverageQueue velocityAverage{kVelocitySamples};
  Ref<Transform> cameraToMove;
  Ref<Rigidbody2D> objectToTrack;

  // Ground keeping; off while GroundLayers is empty. Fractions are of the view's
  // height (or width, for the samples), at the depth of the tracked body.
  LayerMask GroundLayers = LayerMask::none();
  float GroundInViewFraction = 0.15f;
  float TrackedBodyTopMargin = 0.3f;
  float GroundSampleWidth = 0.6f;
  float GroundMaxZoomOut = 15.0f;
  float GroundEaseSeconds = 0.2f;

  void SetCameraToMove(Transform* obj) { cameraToMove = obj; }
  void SetObjectToTrack(Rigidbody2D* obj) { objectToTrack = obj; }
  // The after-frame placement (lateUpdate calls it).
  void UpdateCamera();

  // The correction applied last frame: metres down (x) and back (y, towards -z).
  Vec2 groundCorrection() const { return groundCorrection_; }

 protected:
  void lateUpdate() override { UpdateCamera(); }

 private:
  // The correction (down, back) that shows the ground for a camera placed at `placed`
  // following a body at `body`; zero when the ground shows already or none is found.
  Vec2 groundCorrectionFor(Vec3 placed, Vec3 body, const Camera& camera);

  Vec2 groundCorrection_{};
  std::array<RaycastHit2D, 1> groundHits_{};
  // The sample looked at first: the one that found the highest ground last time (the
  // front one to begin with, clear of the bike).
  int groundSampleHint_ = kGroundSamples - 1;
};
