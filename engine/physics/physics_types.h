#pragma once

// Registers the physics components (Rigidbody2D, the colliders, the joints,
// PhysicsSettings2D) and the PhysicsMaterial2D asset for scene data. Idempotent.
void registerPhysicsTypes();
