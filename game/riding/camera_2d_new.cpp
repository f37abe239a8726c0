#include "game/riding/camera_2d_new.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"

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
  camera->setPosition({target.x + Offset.x, target.y + Offset.y + SpeedZoomOffset.x * factor,
                       target.z + Offset.z - factor * SpeedZoomOffset.y});
}
