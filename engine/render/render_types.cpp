/*
 * Connects JSON keys to members of the material, camera and shape types through TypeRegistry
 * entries. Plain members are bound with field(), while the material's hole, floats and vectors go
 * through custom readers that check or reshape the value first. The presence of "Material" stands
 * for the whole set: when it is found, none of the types are registered again.
 */
#include "engine/render/render_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/guide_mask/guide_mask_program.h"
#include "engine/render/material.h"
#include "engine/render/shape_renderers.h"

namespace {
// Reads an object of named values, as four-component vectors when `vectors` is true and as single
// floats otherwise. Each value is stored as soon as it is read, so when a later one throws, the
// earlier ones stay set on `m`.
void readParameters(Material& m, const nlohmann::json& j, LoadContext& context, bool vectors) {
  if (!j.is_object()) throw LoadError("expected an object of named parameters, got " + describeJsonKind(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    try {
      if (vectors) {
        std::array<float, 4> v{};
        // Arrays shorter than four are padded with zeros from the initialised `v`: [1, 0.5]
        // becomes (1, 0.5, 0, 0), and an empty array gives four zeros. Anything else goes to the
        // four-element codec.
        if (it->is_array() && it->size() < 4) {
          std::vector<float> part;
          FieldCodec<std::vector<float>>::read(*it, part, context);
          for (std::size_t i = 0; i < part.size(); ++i) v[i] = part[i];
        } else {
          FieldCodec<std::array<float, 4>>::read(*it, v, context);
        }
        m.setVector(it.key(), {v[0], v[1], v[2], v[3]});
      } else {
        float f = 0.0f;
        FieldCodec<float>::read(*it, f, context);
        m.setFloat(it.key(), f);
      }
    } catch (const LoadError& e) {
      // Rethrown with the parameter's name in front, so that the message tells which entry of the
      // object failed.
      throw LoadError(it.key() + ": " + e.what());
    }
  }
}
}  // namespace

void registerRenderTypes() {
  // Runs on every call, because it stands before the early return below.
  GuideMaskProgram::registerProgram();
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "Material" is gone.
  if (TypeRegistry::find("Material") != nullptr) return;

  TypeRegistry::asset<Material>("Material")
      .field("shader", &Material::shader)
      .custom("hole",
              [](Material& m, const nlohmann::json& j, LoadContext& c) {
                // Read into a local first, so a rejected value leaves m.hole unchanged. The match
                // is case-sensitive: "circle" is refused.
                std::string hole;
                FieldCodec<std::string>::read(j, hole, c);
                if (hole != "Circle" && hole != "Rect") {
                  throw LoadError("expected \"Circle\" or \"Rect\", got \"" + hole + "\"");
                }
                m.hole = std::move(hole);
              })
      .custom("floats", [](Material& m, const nlohmann::json& j, LoadContext& c) { readParameters(m, j, c, false); })
      .custom("vectors", [](Material& m, const nlohmann::json& j, LoadContext& c) { readParameters(m, j, c, true); });

  // The quoted keys are independent of the member names: renaming a member leaves data files
  // valid, changing a key does not.
  TypeRegistry::component<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("depth", &Camera::depth);

  // The four types below name this entry in base<>() and do not list color and sortingOrder
  // themselves.
  TypeRegistry::component<ShapeRenderer>("ShapeRenderer")
      .field("color", &ShapeRenderer::color)
      .field("sortingOrder", &ShapeRenderer::sortingOrder);

  TypeRegistry::component<PolygonRenderer>("PolygonRenderer")
      .base<ShapeRenderer>("ShapeRenderer")
      .field("points", &PolygonRenderer::points)
      .field("outlineColor", &PolygonRenderer::outlineColor)
      .field("outlineWidth", &PolygonRenderer::outlineWidth);

  TypeRegistry::component<CircleRenderer>("CircleRenderer")
      .base<ShapeRenderer>("ShapeRenderer")
      .field("radius", &CircleRenderer::radius)
      .field("offset", &CircleRenderer::offset)
      .field("segments", &CircleRenderer::segments)
      .field("outlineColor", &CircleRenderer::outlineColor)
      .field("outlineWidth", &CircleRenderer::outlineWidth)
      .field("spokeCount", &CircleRenderer::spokeCount)
      .field("spokeColor", &CircleRenderer::spokeColor)
      .field("spokeWidth", &CircleRenderer::spokeWidth);

  TypeRegistry::component<LineStripRenderer>("LineStripRenderer")
      .base<ShapeRenderer>("ShapeRenderer")
      .field("points", &LineStripRenderer::points)
      .field("width", &LineStripRenderer::width)
      .field("loop", &LineStripRenderer::loop);

  TypeRegistry::component<FilledStripRenderer>("FilledStripRenderer")
      .base<ShapeRenderer>("ShapeRenderer")
      .field("points", &FilledStripRenderer::points)
      .field("baseY", &FilledStripRenderer::baseY)
      .field("lineColor", &FilledStripRenderer::lineColor)
      .field("lineWidth", &FilledStripRenderer::lineWidth);
}
