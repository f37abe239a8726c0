#pragma once
// Pins its object to a fixed world rotation: when created and after all frame updates,
// while Active.

#include "engine/core/component.h"
#include "engine/core/math.h"

class FreezeGlobalRotation : public Behaviour {
 public:
  bool Active = false;
  Vec3 RotationEulerAngles;  // degrees; 2D uses z

 protected:
  void awake() override { apply(); }
  void lateUpdate() override { apply(); }

 private:
  void apply();
};
