/*
 * Draws a recorded run as a faint copy of the live bike, borrowing the live shapes instead of
 * owning any. begin() pairs the live bodies with the run's parts and ties each shape found under a
 * body to that body's index. fixedUpdate() counts physics steps, and draw() uses that count to
 * look up the recorded poses, works out one move per body, then passes the world points of the
 * shapes through it. The body list, the moves and the run's parts share one index, so their order
 * must stay the same.
 */
#include "game/replay/ride_ghost.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/render_context.h"
#include "engine/render/shape_renderers.h"
#include "game/riding/bike_and_character.h"

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Scales the shape's own alpha, so a half-transparent colour (0.5) is drawn at 0.175.
Color ghostly(Color c) { return {c.r, c.g, c.b, c.a * RideGhost::kAlpha}; }
}  // namespace

bool RideGhost::begin(BikeAndCharacter& ride, Replay run) {
  std::vector<Rigidbody2D*> bodies;
  ride.gameObject()->getComponentsInChildren<Rigidbody2D>(bodies, true);
  if (bodies.size() != run.parts.size() || run.poses.empty()) return false;
  bodies_.clear();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // The live name is cut to the length the recorder cuts to; otherwise a long name would not
    // match its own recording.
    if (bodies[i]->gameObject()->name().substr(0, Replay::kMaxPartName) != run.parts[i]) return false;
    bodies_.emplace_back(bodies[i]->transform());
  }
  std::vector<ShapeRenderer*> renderers;
  ride.gameObject()->getComponentsInChildren<ShapeRenderer>(renderers, true);
  pieces_.clear();
  int lowest = 0;
  for (ShapeRenderer* renderer : renderers) {
    // The body a shape rides with: the nearest one up its hierarchy.
    for (Transform* t = renderer->transform(); t != nullptr; t = t->parent()) {
      // The position in bodies_ becomes the piece's part index. A shape with no body above it gets
      // no piece and is missing from the ghost.
      const auto found =
          std::find_if(bodies_.begin(), bodies_.end(), [t](const Ref<Transform>& b) { return b.get() == t; });
      if (found != bodies_.end()) {
        const Shape shape = dynamic_cast<PolygonRenderer*>(renderer) != nullptr      ? Shape::Polygon
                            : dynamic_cast<LineStripRenderer*>(renderer) != nullptr ? Shape::Line
                            : dynamic_cast<CircleRenderer*>(renderer) != nullptr    ? Shape::Circle
                                                                                     : Shape::Other;
        pieces_.push_back({renderer, static_cast<std::size_t>(found - bodies_.begin()), shape});
        // Starts from 0, so shapes at 3 and 5 put the ghost at -1, while one at -2 puts it at -3.
        lowest = std::min(lowest, renderer->sortingOrder);
        break;
      }
    }
  }
  drawOrder_ = lowest - 1;
  run_ = std::move(run);
  moves_.assign(bodies_.size(), Move{});
  step_ = 0;
  return true;
}

ReplayPose RideGhost::poseOf(std::size_t part) const {
  const std::size_t steps = run_.steps();
  if (steps == 0 || part >= run_.parts.size()) return {};
  // Holds the last pose once the ride outlasts the run: with 500 recorded steps, step 620 shows
  // step 499.
  return run_.posesAt(std::min(step_, steps - 1))[part];
}

// Carries a world point from the live body to the recorded pose, keeping its place on the body.
// With the live body at (10, 0) turned 90 degrees and the recorded one at the origin unturned, the
// point (10, 1) is (1, 0) in the body's frame and lands on (1, 0). It reads moves_, so draw() must
// fill that first.
Vec3 RideGhost::moved(Vec3 world, std::size_t part) const {
  const Move& m = moves_[part];
  const float dx = world.x - m.livePosition.x;
  const float dy = world.y - m.livePosition.y;
  // Into the body's frame, then out of the recorded pose's.
  const float lx = dx * m.liveCos + dy * m.liveSin;
  const float ly = -dx * m.liveSin + dy * m.liveCos;
  return {m.ghostPosition.x + lx * m.ghostCos - ly * m.ghostSin, m.ghostPosition.y + lx * m.ghostSin + ly * m.ghostCos,
          world.z};
}

void RideGhost::draw(RenderContext& context) {
  for (std::size_t part = 0; part < bodies_.size(); ++part) {
    const Transform* live = bodies_[part].get();
    // One lost body drops the whole ghost for this frame, before anything is drawn.
    if (live == nullptr) return;
    const Vec3 p = live->position();
    const ReplayPose g = poseOf(part);
    Move& m = moves_[part];
    m.livePosition = {p.x, p.y};
    m.liveCos = std::cos(live->rotation() * kDegrees);
    m.liveSin = std::sin(live->rotation() * kDegrees);
    m.ghostPosition = {g.x, g.y};
    m.ghostCos = std::cos(g.angle * kDegrees);
    m.ghostSin = std::sin(g.angle * kDegrees);
  }
  for (const Piece& piece : pieces_) {
    ShapeRenderer* shape = piece.renderer.get();
    // A live shape that is hidden or gone is left out of the ghost too.
    if (shape == nullptr || !shape->drawEnabled()) continue;
    const Transform& t = *shape->transform();
    if (piece.shape == Shape::Polygon) {
      const auto* polygon = static_cast<const PolygonRenderer*>(shape);
      std::span<Vec3> points = context.scratchPoints(polygon->points.size());
      t.transformPoints(polygon->points, points);
      for (Vec3& q : points) q = moved(q, piece.part);
      context.fillPolygon(points, ghostly(polygon->color));
      if (polygon->outlineWidth > 0.0f)
        context.drawPolyline(points, polygon->outlineWidth, ghostly(polygon->outlineColor), true);
    } else if (piece.shape == Shape::Line) {
      const auto* line = static_cast<const LineStripRenderer*>(shape);
      std::span<Vec3> points = context.scratchPoints(line->points.size());
      t.transformPoints(line->points, points);
      for (Vec3& q : points) q = moved(q, piece.part);
      context.drawPolyline(points, line->width, ghostly(line->color), line->loop);
    } else if (piece.shape == Shape::Circle) {
      const auto* circle = static_cast<const CircleRenderer*>(shape);
      const Vec3 center = moved(t.transformPoint(circle->offset), piece.part);
      const Vec3 s = t.lossyScale();
      // The larger scale is taken without its sign, so a mirrored shape still has a positive
      // radius.
      const float r = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
      // An outlined circle is two discs: a full one in the outline colour, then a smaller one in
      // the fill colour over it. An outline wider than the radius leaves an inner radius of 0.
      context.fillCircle(center, r, ghostly(circle->outlineWidth > 0.0f ? circle->outlineColor : circle->color),
                         circle->segments);
      if (circle->outlineWidth > 0.0f)
        context.fillCircle(center, std::max(r - circle->outlineWidth, 0.0f), ghostly(circle->color), circle->segments);
      const Move& m = moves_[piece.part];
      // The moved centre carries no rotation, so the spokes need the angle from live to recorded
      // pose. Taking atan2 of the difference's sine and cosine avoids the wrap: live 170 and
      // recorded -170 degrees give 20.
      const float turn =
          std::atan2(m.ghostSin * m.liveCos - m.ghostCos * m.liveSin, m.ghostCos * m.liveCos + m.ghostSin * m.liveSin) /
          kDegrees;
      const float inner = std::max(r - circle->outlineWidth, 0.0f);
      for (int i = 0; i < circle->spokeCount; ++i) {
        const float angle =
            t.rotation() + turn + 360.0f * static_cast<float>(i) / static_cast<float>(circle->spokeCount);
        const Vec2 tip = Vec2{inner, 0.0f}.rotated(angle);
        context.drawLine(center, center + Vec3{tip.x, tip.y, 0.0f}, circle->spokeWidth, ghostly(circle->spokeColor));
      }
    }
  }
}
