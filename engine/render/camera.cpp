/*
 * Projects between world and screen for cameras that look along +z, and keeps the list of enabled
 * ones. onEnable() and onDisable() maintain that list, which main() and allCameras() read. Both
 * projections share focalPixels() and the current screen size, so they are inverses of each other.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine_reset_hook.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"

namespace {
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
const EngineResetHook resetCameras{[] { enabledCameras().clear(); }};

// Focal length in pixels for the vertical field of view, so that
// pixel offset = world offset * focal / depth.
float focalPixels(float fieldOfViewDegrees, int pixelHeight) {
  // The clamp keeps the tangent finite and above zero. 60 degrees at 1080 pixels gives 540 /
  // tan(30) = about 935.
  const float halfFov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f) * 0.5f * kDegToRad;
  return static_cast<float>(pixelHeight) * 0.5f / std::tan(halfFov);
}
}  // namespace

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : enabledCameras()) {
    // A tagged camera wins wherever it stands in the list; `first` is only the fallback.
    if (c->gameObject() != nullptr && c->gameObject()->compareTag("MainCamera")) return c;
    if (first == nullptr) first = c;
  }
  return first;
}

int Camera::allCamerasCount() { return static_cast<int>(enabledCameras().size()); }
// `index` must be from 0 to allCamerasCount() - 1.
Camera* Camera::allCameras(int index) { return enabledCameras()[static_cast<std::size_t>(index)]; }

void Camera::onEnable() {
  auto& cameras = enabledCameras();
  if (cameras.capacity() == 0) cameras.reserve(8);
  // Enabling twice keeps one entry; a camera disabled and enabled again moves to the end.
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::onDisable() { std::erase(enabledCameras(), this); }

// At least 1, so aspect() and the focal length never lead to a division by zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(Input::screenSize().x)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(Input::screenSize().y)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::pixelsPerUnit(float depthInFront) const {
  if (depthInFront <= 1e-6f) return 0.0f;
  return focalPixels(fieldOfView, pixelHeight()) / depthInFront;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec3 eye = transform()->position();
  const float depthInFront = world.z - eye.z;
  const float focal = focalPixels(fieldOfView, pixelHeight());
  // Behind the camera the projection flips; callers check z before drawing.
  const float d = std::fabs(depthInFront) > 1e-6f ? depthInFront : 1e-6f;
  // With a focal length of 935, a point 1 unit right and 10 units ahead lands 93.5 pixels right of
  // centre. The returned z is the true depth, not the substitute used for dividing.
  return {static_cast<float>(pixelWidth()) * 0.5f + (world.x - eye.x) * focal / d,
          static_cast<float>(pixelHeight()) * 0.5f + (world.y - eye.y) * focal / d, depthInFront};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const Vec3 eye = transform()->position();
  const float focal = focalPixels(fieldOfView, pixelHeight());
  return {eye.x + (screen.x - static_cast<float>(pixelWidth()) * 0.5f) * screen.z / focal,
          eye.y + (screen.y - static_cast<float>(pixelHeight()) * 0.5f) * screen.z / focal, eye.z + screen.z};
}
