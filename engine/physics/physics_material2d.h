#pragma once

// Surface record shared by colliders and bodies ("asset:..." of type PhysicsMaterial2D).
// Friction of a touching pair is sqrt(f1 * f2); bounciness is the larger of the two.

#include "engine/data/asset.h"

class PhysicsMaterial2D : public Asset {
 public:
  float friction = 0.4f;
  float bounciness = 0.0f;
};
