#include "engine/physics/physics_settings2d.h"

#include "engine/core/log.h"
#include "engine/physics/physics2d.h"

void PhysicsSettings2D::apply() const {
  for (const auto& [layer, name] : layerNames) Physics2D::setLayerName(layer, name);
  for (const auto& [first, second] : ignoreLayerPairs) {
    const int a = Physics2D::nameToLayer(first);
    const int b = Physics2D::nameToLayer(second);
    if (a < 0 || b < 0) {
      Log::error(std::string("PhysicsSettings2D: unknown layer in ignored pair \"")
                     .append(first)
                     .append("\", \"")
                     .append(second)
                     .append("\""));
      continue;
    }
    Physics2D::ignoreLayerCollision(a, b, true);
  }
  Physics2D::setGravity(gravity);
}
