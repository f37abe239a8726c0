#include "engine/render/render_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderers.h"

void registerRenderTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;

  TypeRegistry::component<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("depth", &Camera::depth);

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
