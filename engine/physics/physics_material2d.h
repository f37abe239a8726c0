#pragma once

// Surface record shared by colliders and bodies ("asset:..." of type PhysicsMaterial2D).
// Friction of a touching pair is sqrt(f1 * f2); bounciness is the larger of the two.

#include "engine/data/asset.h"

class PhysicsMaterial2D : public Asset {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  float friction = 0.4f;
  float bounciness = 0.0f;
};
