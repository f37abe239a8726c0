/*
 * Overwrites the world z angle, discarding turns made earlier in the frame.
 */
#include "game/riding/freeze_global_rotation.h"

#include "engine/core/transform.h"

void FreezeGlobalRotation::apply() {
  if (Active) transform()->setRotation(RotationEulerAngles.z);
}
