#pragma once

// Scene-data set-up of the physics: layer names, ignored layer pairs and gravity,
// applied in awake() to the current world. Put it on an early object of the first
// scene (before anything that looks layers up by name).
//
//   { "type": "PhysicsSettings2D", "layerNames": [[8, "Bike"], [9, "Ground"]],
//     "ignoreLayerPairs": [["Bike", "Rider"]], "gravity": [0, -9.81] }
//
// A layer number outside 0..31 is a load error. Pair names are looked up when the
// settings are applied (after layerNames); an unknown one is logged and skipped.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class PhysicsSettings2D : public Behaviour {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  std::vector<std::pair<int, std::string>> layerNames;
  std::vector<std::pair<std::string, std::string>> ignoreLayerPairs;
  Vec2 gravity{0.0f, -9.81f};

  // Applies the settings now (awake() calls it).
  void apply() const;

 protected:
  void awake() override { apply(); }
};
