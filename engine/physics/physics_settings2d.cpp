/*
 * Reads layer names, ignored pairs and gravity from scene data and puts them into the 2D physics.
 * The two list fields have their own readers, which check the shape of each item and replace the
 * stored list only once all of it is valid; apply() then hands the stored values to Physics2D.
 */
#include "engine/physics/physics_settings2d.h"

#include "engine/core/log.h"
#include "engine/data/field_codec.h"
#include "engine/physics/physics2d.h"

void PhysicsSettings2D::apply() const {
  // Names go in before the pairs are looked up, since a pair may use a name from this very list.
  // With a layer listed twice, the later name stays.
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
    // Pairs are only added here: one that was ignored before and is absent from the list stays
    // ignored.
    Physics2D::ignoreLayerCollision(a, b, true);
  }
  Physics2D::setGravity(gravity);
}

void PhysicsSettings2D::registerType() {
  auto settings = TypeRegistry::component<PhysicsSettings2D>("PhysicsSettings2D");
  settings.custom("layerNames", [](PhysicsSettings2D& target, const nlohmann::json& j, LoadContext& context) {
    if (!j.is_array()) throw LoadError("expected a list of [layer, \"name\"], got " + describeJsonKind(j));
    std::vector<std::pair<int, std::string>> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const nlohmann::json& item = j[i];
      if (!item.is_array() || item.size() != 2 || !item[1].is_string()) {
        throw LoadError("item " + std::to_string(i) + ": expected [layer, \"name\"]");
      }
      int layer = 0;
      FieldCodec<int>::read(item[0], layer, context);
      if (layer < 0 || layer >= Physics2D::kLayerCount) {
        throw LoadError("item " + std::to_string(i) + ": layer " + std::to_string(layer) + " is outside 0..31");
      }
      names.emplace_back(layer, item[1].get<std::string>());
    }
    target.layerNames = std::move(names);
  });
  // Names are stored as text without a lookup; apply() resolves them, so the order of the two
  // fields in the data does not matter.
  settings.custom("ignoreLayerPairs", [](PhysicsSettings2D& target, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array()) throw LoadError("expected a list of [\"layer\", \"layer\"], got " + describeJsonKind(j));
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const nlohmann::json& item = j[i];
      if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) {
        throw LoadError("item " + std::to_string(i) + ": expected [\"layer\", \"layer\"]");
      }
      pairs.emplace_back(item[0].get<std::string>(), item[1].get<std::string>());
    }
    target.ignoreLayerPairs = std::move(pairs);
  });
  settings.field("gravity", &PhysicsSettings2D::gravity);
}
