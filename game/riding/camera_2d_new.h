#pragma once
// Keeps the level camera on the bike, after all frame updates: camera world position =
// tracked body's object position + Offset, raised by SpeedZoomOffset.x and moved back
// (towards -z) by SpeedZoomOffset.y per unit of speed factor. The factor maps the
// average speed of the last 30 frames from SpeedZoomMinMaxVelocity.x (0) to .y (1),
// unclamped. Only a tracked body with interpolation moves the camera; samples are
// collected either way. Allocates nothing per frame.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/riding/average_queues.h"

class Rigidbody2D;
class Transform;

class Camera2DNew : public Behaviour {
 public:
  static constexpr int kVelocitySamples = 30;

  Vec3 Offset{0.0f, 1.0f, -5.0f};
  Vec2 SpeedZoomOffset{1.5f, 3.0f};
  Vec2 SpeedZoomMinMaxVelocity{0.0f, 13.0f};
  Vector2AverageQueue velocityAverage{kVelocitySamples};
  Ref<Transform> cameraToMove;
  Ref<Rigidbody2D> objectToTrack;

  void SetCameraToMove(Transform* obj) { cameraToMove = obj; }
  void SetObjectToTrack(Rigidbody2D* obj) { objectToTrack = obj; }
  // The after-frame placement (lateUpdate calls it).
  void UpdateCamera();

 protected:
  void lateUpdate() override { UpdateCamera(); }
};
