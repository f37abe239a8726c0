#pragma once

// Registers what the scene loader itself provides: the "Transform" type with its
// fields "position" ([x, y] or [x, y, z]), "rotation" (degrees) and "scale" ([x, y] or
// [x, y, z]; z is 1 when left out), and the PrefabAsset loader. Safe to call again.
void registerDataTypes();
