#include "engine/data/data_types.h"

#include "engine/core/transform.h"
#include "engine/data/field_codec.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/type_registry.h"

namespace {

void registerTransform() {
  // No factory: a transform comes with its object, set from "transform" or "rect".
  TypeInfo info;
  info.name = "Transform";
  info.type = std::type_index(typeid(Transform));
  info.isInstance = [](const Object* o) { return dynamic_cast<const Transform*>(o) != nullptr; };
  TypeBuilder<Transform>(TypeRegistry::add(std::move(info)))
      .setter("position", &Transform::setLocalPosition)
      .setter("rotation", &Transform::setLocalRotation)
      .custom("scale", [](Transform& t, const nlohmann::json& j, LoadContext& context) {
        Vec3 s{1.0f, 1.0f, 1.0f};
        FieldCodec<Vec3>::read(j, s, context);
        // A 2D scale leaves depth alone rather than flattening it to 0.
        if (j.is_array() && j.size() == 2) s.z = 1.0f;
        if (j.is_object() && !j.contains("z")) s.z = 1.0f;
        t.setLocalScale(s);
      });
}

}  // namespace

void registerDataTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "Transform" is gone.
  if (TypeRegistry::find("Transform") != nullptr) return;
  PrefabAsset::registerLoader();
  registerTransform();
}
