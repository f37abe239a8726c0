/*
 * Reads bike pictures from scene JSON and draws them as flat shapes on the UI. The codec picks
 * each shape's kind by the key it finds and rejects bad counts with a LoadError, so drawUi does
 * not check shapes from scene data again. Drawing maps bike space to the widget's rectangle and
 * passes every colour through one function that applies the tint or the silhouette.
 */
#include "game/menu/bike_picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/ui_draw_context.h"

template <>
struct FieldCodec<BikeShape> {
  static void read(const nlohmann::json& j, BikeShape& out, LoadContext& context) {
    if (!j.is_object()) throw LoadError("expected a shape object, got " + describeJsonKind(j));
    // Reads one optional key with the codec of its target's type. A missing key keeps the default
    // from BikeShape, and an error gets the key's name in front so that the message tells where it
    // arose.
    auto field = [&](const char* name, auto& value) {
      if (!j.contains(name)) return;
      try {
        FieldCodec<std::remove_cvref_t<decltype(value)>>::read(j.at(name), value, context);
      } catch (const LoadError& e) {
        throw LoadError(std::string(name) + ": " + e.what());
      }
    };
    // The first key found decides, in the order polygon, line, circle: an object with both
    // "polygon" and "line" becomes a polygon and its line is ignored.
    if (j.contains("polygon")) {
      out.kind = BikeShape::Kind::Polygon;
      field("polygon", out.points);
      if (out.points.size() < 3) throw LoadError("polygon: needs 3 points or more");
    } else if (j.contains("line")) {
      out.kind = BikeShape::Kind::Line;
      field("line", out.points);
      field("width", out.width);
      if (out.points.size() < 2) throw LoadError("line: needs 2 points or more");
    } else if (j.contains("circle")) {
      out.kind = BikeShape::Kind::Circle;
      field("circle", out.center);
      field("radius", out.radius);
      field("spokes", out.spokes);
      field("spokeColor", out.spokeColor);
      field("spokeWidth", out.spokeWidth);
      if (out.spokes < 0 || out.spokes > BikePicture::kMaxSpokes) throw LoadError("spokes: must be 0 to 64");
    } else {
      throw LoadError("a shape needs \"polygon\", \"line\" or \"circle\"");
    }
    // Concerns polygons and lines, as a circle reads no points: 256 pass, 257 fail.
    if (out.points.size() > static_cast<std::size_t>(BikePicture::kMaxPoints)) {
      throw LoadError("a shape has at most 256 points");
    }
    field("color", out.color);
    field("outline", out.outlineColor);
    field("outlineWidth", out.outlineWidth);
  }
};

namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void BikePicture::drawUi(UiDrawContext& context) {
  const RectTransform* rt = rectTransform();
  // A zero box size would make the scale and the mapping below divide by zero.
  if (rt == nullptr || boxSize.x == 0.0f || boxSize.y == 0.0f) return;
  RenderContext& shapesOut = context.shapes();
  const Color drawn = drawColor();
  const bool shadow = silhouette.a > 0.0f;
  // One scale from the width serves radii and line widths: 200 pixels over 2 m give 100, so a
  // radius of 0.3 becomes 30. Points scale per axis, so in a rectangle of other proportions they
  // stretch while circles stay round.
  const float pixelsPerMetre = UiDrawContext::box(*rt).width() / boxSize.x;
  auto at = [&](Vec2 p) {
    // With boxMin.x -1 and boxSize.x 2, x = 0 gives the fraction 0.5. Points outside the box are
    // not clamped here.
    return UiDrawContext::pointInRect(*rt, {(p.x - boxMin.x) / boxSize.x, (p.y - boxMin.y) / boxSize.y});
  };
  // The silhouette replaces a shape's own colour but is still multiplied by the drawn colour, so
  // tint and fade act on it too.
  auto paint = [&](Color c) { return shadow ? times(silhouette, drawn) : times(c, drawn); };

  for (const BikeShape& shape : shapes) {
    switch (shape.kind) {
      case BikeShape::Kind::Polygon:
      case BikeShape::Kind::Line: {
        const std::span<Vec3> pts = shapesOut.scratchPoints(shape.points.size());
        for (std::size_t i = 0; i < shape.points.size(); ++i) pts[i] = at(shape.points[i]);
        if (shape.kind == BikeShape::Kind::Line) {
          shapesOut.drawPolyline(pts, shape.width * pixelsPerMetre, paint(shape.color), false);
          break;
        }
        shapesOut.fillPolygon(pts, paint(shape.color));
        // In a silhouette the outline would have the fill's colour and only thicken the edge.
        if (shape.outlineWidth > 0.0f && !shadow) {
          shapesOut.drawPolyline(pts, shape.outlineWidth * pixelsPerMetre, paint(shape.outlineColor), true);
        }
        break;
      }
      case BikeShape::Kind::Circle: {
        const Vec3 centre = at(shape.center);
        const float radius = shape.radius * pixelsPerMetre;
        const float outline = shadow ? 0.0f : shape.outlineWidth * pixelsPerMetre;
        // Half the radius, kept within 16 to 64: radius 20 gives 16 segments, 60 gives 30 and 200
        // gives 64.
        const int segments = std::clamp(static_cast<int>(radius * 0.5f), 16, 64);
        if (outline > 0.0f) shapesOut.fillCircle(centre, radius, paint(shape.outlineColor), segments);
        // The outline is a full disc underneath, and this smaller one leaves its rim visible:
        // radius 30 with outline 4 fills to 26. The max keeps an outline wider than the radius
        // from making it negative.
        shapesOut.fillCircle(centre, std::max(radius - outline, 0.0f), paint(shape.color), segments);
        if (shadow) break;
        const float reach = std::max(radius - outline, 0.0f);
        for (int s = 0; s < shape.spokes; ++s) {
          // Spokes are spread evenly, 8 of them 45 degrees apart; with 0 the loop does not run, so
          // nothing is divided by zero.
          const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(shape.spokes);
          const Vec3 tip{centre.x + std::cos(a) * reach, centre.y + std::sin(a) * reach, centre.z};
          shapesOut.drawLine(centre, tip, shape.spokeWidth * pixelsPerMetre, paint(shape.spokeColor));
        }
        break;
      }
    }
  }
}

void BikePicture::registerType() {
  TypeRegistry::component<BikePicture>("BikePicture")
      .base<Graphic>("Graphic")
      .field("boxMin", &BikePicture::boxMin)
      .field("boxSize", &BikePicture::boxSize)
      .field("silhouette", &BikePicture::silhouette)
      .field("shapes", &BikePicture::shapes);
}
