#pragma once

// The world camera: a perspective camera looking along +z from its transform's
// position. World objects at z = 0 are seen from a distance of -position.z, so moving
// the camera away in z (more negative) zooms out. The camera does not rotate.
//
// Screen points are pixels with the origin at the bottom-left and y up, as Input
// reports pointers; z of a screen point is the depth in world units in front of the
// camera. The screen size is Input::screenSize() (the window or headless target).

#include "engine/core/component.h"
#include "engine/core/math.h"

class Camera : public Behaviour {
 public:
  // Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  Color backgroundColor = Color::fromRgba8(49, 77, 121);
  // Points nearer than this depth are not drawn.
  float nearClipPlane = 0.3f;
  // Cameras draw in increasing depth order; the first one clears with its background.
  float depth = 0.0f;

  // The first enabled camera of the scene tagged "MainCamera", else the first enabled
  // camera; nullptr when there is none.
  static Camera* main();
  // Every enabled camera, in creation order (the render system sorts by depth). The
  // list belongs to the running Engine and starts empty with every Engine.
  static int allCamerasCount();
  static Camera* allCameras(int index);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World point to screen pixels (z: depth in front of the camera, negative behind).
  Vec3 worldToScreenPoint(Vec3 world) const;
  // Screen point (z: depth in front of the camera) to the world point it shows.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  // Pixels per world unit at `depth` in front of the camera.
  float pixelsPerUnit(float depthInFront) const;

 protected:
  void onEnable() override;
  void onDisable() override;
};
