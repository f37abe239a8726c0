#include "engine/render/render_context.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace {
// Rounds half up, as lround does for these non-negative values, without the call. (Adding
// 0.5 before truncating would round 0.49999997 up, the float sum being 1.)
std::uint8_t channel(float v) {
  const float scaled = mathf::clamp01(v) * 255.0f;
  const int whole = static_cast<int>(scaled);
  return static_cast<std::uint8_t>(scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

constexpr std::size_t kInitialVertices = 1 << 16;
constexpr std::size_t kInitialScratch = 4096;
constexpr int kJointSegments = 8;
// Joints narrower than this (pixels) are invisible and skipped.
constexpr float kMinJointPixels = 3.0f;
// Quads of a filled strip cut at one line (fillStrip).
constexpr std::size_t kStripRunQuads = 32;

// Twice the signed area of the triangle o, a, b. With y down a positive value means clockwise on
// screen: (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Works for either winding, since it only asks whether the three signs disagree. A point on an
// edge gives a zero, which counts for neither sign, so it is inside.
bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const float d1 = cross(a, b, p);
  const float d2 = cross(b, c, p);
  const float d3 = cross(c, a, p);
  const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(hasNeg && hasPos);
}

// The points round a circle in `segments` steps from angle 0, with y growing down the
// screen. A unit vector is turned by the step each time: one sine and cosine per
// circle, and the same directions for every radius, so a ring's inner points are the
// points of a circle of the inner radius. The last point is exactly the first.
class CircleSteps {
 public:
  static constexpr int kMinSegments = 6;
  static constexpr int kMaxSegments = 256;

  // `segments` in [kMinSegments, kMaxSegments].
  explicit CircleSteps(int segments)
      : segments_(segments), cosStep_(turns().cos[segments]), sinStep_(turns().sin[segments]) {}

  bool next() {
    if (step_ == segments_) return false;
    // The new x waits in nx because the line for dy_ still needs the old dx_.
    const float nx = dx_ * cosStep_ - dy_ * sinStep_;
    dy_ = dx_ * sinStep_ + dy_ * cosStep_;
    dx_ = nx;
    ++step_;
    return true;
  }
  // The current point on the circle of radius r round c.
  Vec2 point(Vec2 c, float r) const {
    // Repeated turning gathers rounding error, so the last point is set from the radius itself. It
    // then equals the {c.x + r, c.y} the callers start from, and the outline closes without a
    // sliver.
    return step_ == segments_ ? Vec2{c.x + r, c.y} : Vec2{c.x + r * dx_, c.y - r * dy_};
  }

 private:
  // The cosine and sine of one step for every count of segments, worked out once: two
  // library calls per circle were a good part of drawing a small one (a particle).
  struct Turns {
    float cos[kMaxSegments + 1] = {};
    float sin[kMaxSegments + 1] = {};
    Turns() {
      for (int n = kMinSegments; n <= kMaxSegments; ++n) {
        cos[n] = std::cos(2.0f * kPi / static_cast<float>(n));
        sin[n] = std::sin(2.0f * kPi / static_cast<float>(n));
      }
    }
  };
  static const Turns& turns() {
    static const Turns table;
    return table;
  }

  int segments_;
  float cosStep_;
  float sinStep_;
  float dx_ = 1.0f;
  float dy_ = 0.0f;
  int step_ = 0;
};
}  // namespace

// scratch_ is resized because scratchPoints hands out existing elements; the other lists are
// filled by push_back and need only capacity.
RenderContext::RenderContext(Renderer& renderer) : renderer_(&renderer) {
  vertices_.reserve(kInitialVertices);
  scratch_.resize(kInitialScratch);
  polygon_.reserve(kInitialScratch);
  basePixels_.reserve(kInitialScratch);
  halfWidths_.reserve(kInitialScratch);
  indices_.reserve(kInitialScratch);
}

// Copies what the projection needs, so a camera moved afterwards has no effect until the next
// call. Its rotation is not read: the view looks along +z.
void RenderContext::beginWorld(const Camera& camera) {
  flush();
  camera_ = &camera;
  screenWidth_ = static_cast<float>(renderer_->width());
  screenHeight_ = static_cast<float>(renderer_->height());
  eye_ = camera.transform()->position();
  // The clamp keeps the half angle between 0.5 and 89.5 degrees, away from a zero tangent and from
  // the pole at 90. A field of view of 90 on a screen 1080 high gives a focal length of 540
  // pixels.
  const float halfFov = std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad;
  focal_ = screenHeight_ * 0.5f / std::tan(halfFov);
  centerX_ = static_cast<float>(renderer_->width()) * 0.5f;
  centerY_ = screenHeight_ * 0.5f;
  nearClip_ = std::max(camera.nearClipPlane, 1e-4f);
}

void RenderContext::beginScreen() {
  flush();
  // A null camera is the mark of screen mode: one unit is one pixel and the origin is the
  // bottom-left corner.
  camera_ = nullptr;
  screenWidth_ = static_cast<float>(renderer_->width());
  screenHeight_ = static_cast<float>(renderer_->height());
}

Vec2 RenderContext::toPixels(Vec3 p) const {
  if (camera_ == nullptr) return {p.x, screenHeight_ - p.y};
  // With focal length 540, a 1920x1080 screen and the eye at the origin, (1, 1, 2) has s = 270 and
  // lands on (1230, 270). Depth is held at the near plane to avoid dividing by zero, so points
  // nearer than that get a position that must not be drawn; inFront sorts them out.
  const float depth = std::max(p.z - eye_.z, nearClip_);
  const float s = focal_ / depth;
  return {centerX_ + (p.x - eye_.x) * s, screenHeight_ - (centerY_ + (p.y - eye_.y) * s)};
}

float RenderContext::pixelsPerUnit(Vec3 p) const {
  if (camera_ == nullptr) return 1.0f;
  return focal_ / std::max(p.z - eye_.z, nearClip_);
}

bool RenderContext::visibleWorldX(float z, float& left, float& right) const {
  if (camera_ == nullptr || z - eye_.z < nearClip_) return false;
  const float unitsPerPixel = (z - eye_.z) / focal_;
  left = eye_.x - centerX_ * unitsPerPixel;
  right = eye_.x + (screenWidth_ - centerX_) * unitsPerPixel;
  return true;
}

bool RenderContext::inFront(Vec3 p) const { return camera_ == nullptr || p.z - eye_.z >= nearClip_; }

// The points keep whatever an earlier user left in them. Every call returns the same storage, so a
// second call shares the first one's points, and one that grows it leaves older spans dangling.
std::span<Vec3> RenderContext::scratchPoints(std::size_t count) {
  if (scratch_.size() < count) scratch_.resize(count);
  return {scratch_.data(), count};
}

RenderContext::Rgba8 RenderContext::rgba8(Color color) {
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void RenderContext::pushPixel(Vec2 p, Rgba8 color) {
  RenderVertex v;
  v.x = p.x;
  v.y = p.y;
  v.r = color.r;
  v.g = color.g;
  v.b = color.b;
  v.a = color.a;
  vertices_.push_back(v);
}

void RenderContext::pushTriangle(Vec2 a, Vec2 b, Vec2 c, Rgba8 color) {
  if (offScreen(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                std::max({a.y, b.y, c.y})))
    return;
  pushPixel(a, color);
  pushPixel(b, color);
  pushPixel(c, color);
}

// Corners must follow the outline, since the quad is split along the diagonal from a to c. One
// test of the common box drops both triangles.
void RenderContext::pushQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba8 color) {
  const float minX = std::min({a.x, b.x, c.x, d.x});
  const float minY = std::min({a.y, b.y, c.y, d.y});
  const float maxX = std::max({a.x, b.x, c.x, d.x});
  const float maxY = std::max({a.y, b.y, c.y, d.y});
  if (offScreen(minX, minY, maxX, maxY)) return;
  pushPixel(a, color);
  pushPixel(b, color);
  pushPixel(c, color);
  pushPixel(a, color);
  pushPixel(c, color);
  pushPixel(d, color);
}

// Only a box wholly past one side is rejected; one that touches the border or surrounds the screen
// is kept.
bool RenderContext::offScreen(float minX, float minY, float maxX, float maxY) const {
  return maxX < 0.0f || maxY < 0.0f || minX > screenWidth_ || minY > screenHeight_;
}

void RenderContext::fillTriangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
  // Nothing is clipped at the near plane: one corner behind it drops the whole triangle.
  if (color.a <= 0.0f || !inFront(a) || !inFront(b) || !inFront(c)) return;
  pushTriangle(toPixels(a), toPixels(b), toPixels(c), rgba8(color));
}

void RenderContext::fillQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  if (color.a <= 0.0f || !inFront(a) || !inFront(b) || !inFront(c) || !inFront(d)) {
    // Partly behind the camera: each half on its own, as two triangles would be.
    fillTriangle(a, b, c, color);
    // If only d is behind the camera, the first half is still drawn and this one drops out. A
    // colour without alpha also takes this branch, and both calls return at once.
    fillTriangle(a, c, d, color);
    return;
  }
  pushQuad(toPixels(a), toPixels(b), toPixels(c), toPixels(d), rgba8(color));
}

void RenderContext::fillPixelQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
  if (color.a <= 0.0f) return;
  pushQuad(a, b, c, d, rgba8(color));
}

void RenderContext::fillConvex(std::span<const Vec3> points, Color color) {
  if (color.a <= 0.0f) return;
  // Writing i + 1 < size, not i < size - 1, keeps an empty span from wrapping the unsigned size
  // round.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) fillTriangle(points[0], points[i], points[i + 1], color);
}

// Fills a simple outline, convex or not, by ear clipping in pixel space: a convex corner whose
// triangle holds no other vertex is drawn and cut off, until three vertices are left. One point
// behind the near plane drops the whole polygon.
void RenderContext::fillPolygon(std::span<const Vec3> points, Color color) {
  const std::size_t n = points.size();
  if (n < 3 || color.a <= 0.0f) return;
  for (const Vec3& p : points) {
    if (!inFront(p)) return;
  }
  polygon_.clear();
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  float maxX = -minX;
  float maxY = -minX;
  for (const Vec3& p : points) {
    const Vec2 q = toPixels(p);
    polygon_.push_back(q);
    minX = std::min(minX, q.x);
    minY = std::min(minY, q.y);
    maxX = std::max(maxX, q.x);
    maxY = std::max(maxY, q.y);
  }
  if (offScreen(minX, minY, maxX, maxY)) return;
  const Rgba8 rgba = rgba8(color);
  // Sums to twice the signed area. The square (0,0), (10,0), (10,10), (0,10) gives 200, so its
  // indices are listed in reverse as 3, 2, 1, 0.
  float area = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = polygon_[i];
    const Vec2 b = polygon_[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  // The clipping below wants a list of negative signed area, where convex corners
  // have a negative cross product.
  indices_.clear();
  for (std::size_t i = 0; i < n; ++i) indices_.push_back(static_cast<int>(area < 0.0f ? i : n - 1 - i));
  // Each pass cuts one vertex or leaves the loop, so n - 3 passes are enough; n * n is only an
  // upper bound.
  std::size_t guard = 0;
  while (indices_.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    const std::size_t m = indices_.size();
    for (std::size_t i = 0; i < m; ++i) {
      const Vec2 a = polygon_[static_cast<std::size_t>(indices_[(i + m - 1) % m])];
      const Vec2 b = polygon_[static_cast<std::size_t>(indices_[i])];
      const Vec2 c = polygon_[static_cast<std::size_t>(indices_[(i + 1) % m])];
      if (cross(a, b, c) >= 0.0f) continue;  // reflex or flat in y-down space
      bool blocked = false;
      for (std::size_t j = 0; j < m && !blocked; ++j) {
        // The ear's own corners lie on its boundary, which pointInTriangle counts as inside, so
        // testing them would block every ear.
        if (j == i || j == (i + m - 1) % m || j == (i + 1) % m) continue;
        blocked = pointInTriangle(polygon_[static_cast<std::size_t>(indices_[j])], a, b, c);
      }
      if (blocked) continue;
      pushTriangle(a, b, c, rgba);
      // Erasing shifts the later indices and makes m stale, hence the break and a fresh scan.
      indices_.erase(indices_.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // A self-intersecting outline has no ear left: fill the rest as a fan.
    if (!clipped) break;
  }
  // Normally three indices remain and this draws the last triangle; a plain triangle comes
  // straight here.
  for (std::size_t i = 1; i + 1 < indices_.size(); ++i) {
    pushTriangle(polygon_[static_cast<std::size_t>(indices_[0])], polygon_[static_cast<std::size_t>(indices_[i])],
                 polygon_[static_cast<std::size_t>(indices_[i + 1])], rgba);
  }
}

void RenderContext::fillCircle(Vec3 center, float radius, Color color, int segments) {
  if (color.a <= 0.0f || radius <= 0.0f || !inFront(center)) return;
  if (camera_ == nullptr) {
    fillPixelCircle(toPixels(center), radius, rgba8(color), segments);
    return;
  }
  // toPixels() and pixelsPerUnit() with their one division shared (circles are many:
  // particles, joints, wheels); the same values.
  const float s = focal_ / std::max(center.z - eye_.z, nearClip_);
  const Vec2 c{centerX_ + (center.x - eye_.x) * s, screenHeight_ - (centerY_ + (center.y - eye_.y) * s)};
  fillPixelCircle(c, radius * s, rgba8(color), segments);
}

void RenderContext::fillPixelCircle(Vec2 c, float r, Rgba8 color, int segments) {
  if (offScreen(c.x - r, c.y - r, c.x + r, c.y + r)) return;
  const int n = std::clamp(segments, CircleSteps::kMinSegments, CircleSteps::kMaxSegments);
  CircleSteps steps(n);
  // Written in place: circles are many and small (particles, joints, wheels).
  const std::size_t at = vertices_.size();
  vertices_.resize(at + 3 * static_cast<std::size_t>(n));
  RenderVertex* out = vertices_.data() + at;
  RenderVertex v;
  v.r = color.r;
  v.g = color.g;
  v.b = color.b;
  v.a = color.a;
  Vec2 previous{c.x + r, c.y};
  while (steps.next()) {
    const Vec2 next = steps.point(c, r);
    out[0] = v;
    out[0].x = c.x;
    out[0].y = c.y;
    out[1] = v;
    out[1].x = previous.x;
    out[1].y = previous.y;
    out[2] = v;
    out[2].x = next.x;
    out[2].y = next.y;
    out += 3;
    previous = next;
  }
}

void RenderContext::fillRing(Vec3 center, float outerRadius, float innerRadius, Color color, int segments) {
  // Without a hole the inner points would all meet at the centre and half the triangles would be
  // empty, so a disc is drawn instead.
  if (innerRadius <= 0.0f) {
    fillCircle(center, outerRadius, color, segments);
    return;
  }
  if (color.a <= 0.0f || outerRadius <= innerRadius || !inFront(center)) return;
  const float scale = pixelsPerUnit(center);
  fillPixelRing(toPixels(center), outerRadius * scale, innerRadius * scale, rgba8(color), segments);
}

void RenderContext::fillPixelRing(Vec2 c, float outer, float inner, Rgba8 color, int segments) {
  if (offScreen(c.x - outer, c.y - outer, c.x + outer, c.y + outer)) return;
  CircleSteps steps(std::clamp(segments, CircleSteps::kMinSegments, CircleSteps::kMaxSegments));
  Vec2 previousOuter{c.x + outer, c.y};
  Vec2 previousInner{c.x + inner, c.y};
  while (steps.next()) {
    const Vec2 nextOuter = steps.point(c, outer);
    const Vec2 nextInner = steps.point(c, inner);
    pushPixel(previousOuter, color);
    pushPixel(nextOuter, color);
    pushPixel(nextInner, color);
    pushPixel(previousOuter, color);
    pushPixel(nextInner, color);
    pushPixel(previousInner, color);
    previousOuter = nextOuter;
    previousInner = nextInner;
  }
}

// Corners run bottom-left, top-left, top-right, bottom-right. The axes come from the edges, so a
// turned rectangle works too, but its sides must meet at right angles.
void RenderContext::fillRoundedRect(const Vec3 (&corners)[4], float radius, Color color) {
  if (color.a <= 0.0f) return;
  for (const Vec3& p : corners) {
    if (!inFront(p)) return;
  }
  const Vec2 p0 = toPixels(corners[0]);
  const Vec2 p1 = toPixels(corners[1]);
  const Vec2 p2 = toPixels(corners[2]);
  const Vec2 p3 = toPixels(corners[3]);
  if (offScreen(std::min({p0.x, p1.x, p2.x, p3.x}), std::min({p0.y, p1.y, p2.y, p3.y}),
                std::max({p0.x, p1.x, p2.x, p3.x}), std::max({p0.y, p1.y, p2.y, p3.y})))
    return;
  const Vec2 along = p3 - p0;  // bottom edge
  const Vec2 up = p1 - p0;     // left edge
  const float w = along.magnitude();
  const float h = up.magnitude();
  float r = radius * pixelsPerUnit(corners[0]);
  // Arcs may not overlap: a 100 by 20 pixel rectangle with radius 30 gets 10, which makes its
  // short ends half circles.
  r = std::min({r, w * 0.5f, h * 0.5f});
  // Besides skipping invisible rounding, this returns for a side of zero length, where r is 0,
  // before the divisions by w and h.
  if (r < 0.75f) {
    fillPixelQuad(p0, p1, p2, p3, color);
    return;
  }
  const Vec2 ux = along / w;
  const Vec2 uy = up / h;
  // Corner arcs in the rectangle's own axes, counter-clockwise from the bottom-right.
  const Vec2 arcCenters[4] = {p3 - ux * r + uy * r, p2 - ux * r - uy * r, p1 + ux * r - uy * r, p0 + ux * r + uy * r};
  // A radius of 10 pixels gives 5 steps per corner, 24 outline points in all; 40 would give 20 and
  // is held at 12.
  const int arcSegments = std::clamp(static_cast<int>(r / 2.0f), 3, 12);
  polygon_.clear();
  for (int corner = 0; corner < 4; ++corner) {
    // Starts at -90, 0, 90 and 180 degrees, matching the order of arcCenters. The end of one arc
    // and the start of the next are joined by a straight side.
    const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(corner);
    for (int i = 0; i <= arcSegments; ++i) {
      const float angle = start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(arcSegments);
      polygon_.push_back(arcCenters[corner] + ux * (r * std::cos(angle)) + uy * (r * std::sin(angle)));
    }
  }
  const Vec2 mid = (p0 + p2) * 0.5f;
  const std::size_t n = polygon_.size();
  const Rgba8 rgba = rgba8(color);
  for (std::size_t i = 0; i < n; ++i) {
    pushPixel(mid, rgba);
    pushPixel(polygon_[i], rgba);
    pushPixel(polygon_[(i + 1) % n], rgba);
  }
}

void RenderContext::drawLine(Vec3 a, Vec3 b, float width, Color color) {
  if (color.a <= 0.0f || width <= 0.0f || !inFront(a) || !inFront(b)) return;
  // Each end gets the width of its own depth, so a line running away tapers. The floor of 0.5
  // keeps it at least one pixel wide.
  pushLine(toPixels(a), toPixels(b), std::max(width * pixelsPerUnit(a) * 0.5f, 0.5f),
           std::max(width * pixelsPerUnit(b) * 0.5f, 0.5f), rgba8(color));
}

void RenderContext::pushLine(Vec2 pa, Vec2 pb, float halfA, float halfB, Rgba8 color) {
  const float half = std::max(halfA, halfB);
  if (offScreen(std::min(pa.x, pb.x) - half, std::min(pa.y, pb.y) - half, std::max(pa.x, pb.x) + half,
                std::max(pa.y, pb.y) + half))
    return;
  const Vec2 d = (pb - pa).normalized();
  // Points that coincide give no direction, and so no normal to widen the line along.
  if (d.sqrMagnitude() == 0.0f) return;
  const Vec2 n{-d.y, d.x};
  // From (0,0) to (10,0) with half widths 1 and 2 the corners are (0,1), (10,2), (10,-2), (0,-1).
  pushQuad(pa + n * halfA, pb + n * halfB, pb - n * halfB, pa - n * halfA, color);
}

void RenderContext::drawPolyline(std::span<const Vec3> points, float width, Color color, bool closed) {
  const std::size_t n = points.size();
  if (n < 2 || color.a <= 0.0f || width <= 0.0f) return;
  const Rgba8 rgba = rgba8(color);
  // Every point to pixels once; off-screen segments and joints drop out in pushLine and
  // fillPixelCircle before any vertex is made.
  polygon_.clear();
  halfWidths_.clear();
  for (const Vec3& p : points) {
    polygon_.push_back(toPixels(p));
    // -1 marks a point behind the near plane, whose pixel position is not usable; real half widths
    // are never negative.
    halfWidths_.push_back(inFront(p) ? width * pixelsPerUnit(p) * 0.5f : -1.0f);
  }
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    // The wrap matters only for the closing segment from the last point to the first.
    const std::size_t j = (i + 1) % n;
    if (halfWidths_[i] < 0.0f || halfWidths_[j] < 0.0f) continue;
    pushLine(polygon_[i], polygon_[j], std::max(halfWidths_[i], 0.5f), std::max(halfWidths_[j], 0.5f), rgba);
  }
  // Round joints hide the notches between segments of wide lines.
  const std::size_t firstJoint = closed ? 0 : 1;
  // An open line gets no joint at its two ends, so they stay flat.
  const std::size_t lastJoint = closed ? n : n - 1;
  for (std::size_t i = firstJoint; i < lastJoint; ++i) {
    // Points marked -1 fail this test as well, so they need no check of their own.
    if (halfWidths_[i] * 2.0f >= kMinJointPixels) fillPixelCircle(polygon_[i], halfWidths_[i], rgba, kJointSegments);
  }
}

void RenderContext::fillStrip(std::span<const Vec3> surface, float baseY, Color color) {
  const std::size_t n = surface.size();
  if (n < 2 || color.a <= 0.0f) return;
  const Rgba8 rgba = rgba8(color);
  // Surface and base points to pixels once each; a quad whose corners are all on one
  // side of the screen is dropped.
  polygon_.clear();
  basePixels_.clear();
  bool allInFront = true;
  for (const Vec3& p : surface) {
    const Vec3 base{p.x, baseY, p.z};
    allInFront = allInFront && inFront(p) && inFront(base);
    polygon_.push_back(toPixels(p));
    basePixels_.push_back(toPixels(base));
  }
  if (!allInFront) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const Vec3 a = surface[i];
      const Vec3 b = surface[i + 1];
      fillQuad(a, b, {b.x, baseY, b.z}, {a.x, baseY, a.z}, color);
    }
    return;
  }
  // Each quad of the strip stands on the base with upright sides (a surface point and
  // its base point share their pixel x). Where a run of quads rises left to right over
  // one base line, the part of each quad above its lower surface end is one triangle
  // (its top edge, made from the same two points, and an upright side), and what lies
  // below those tops is cut into blocks as wide as they can be: the pixels the tall
  // quads would cover (rows split at the same lines, columns at the same upright
  // edges), in far fewer rows of triangles.
  std::size_t i = 0;
  while (i + 1 < n) {
    std::size_t end = i;  // last point of the run
    const float base = basePixels_[i].y;
    while (end + 1 < n && end - i < kStripRunQuads && polygon_[end + 1].x > polygon_[end].x &&
           basePixels_[end + 1].y == base && polygon_[end + 1].y <= base) {
      ++end;
    }
    if (end == i || !(polygon_[i].y <= base)) {
      pushQuad(polygon_[i], polygon_[i + 1], basePixels_[i + 1], basePixels_[i], rgba);
      ++i;
      continue;
    }
    for (std::size_t k = i; k < end; ++k) {
      const Vec2 a = polygon_[k];
      const Vec2 b = polygon_[k + 1];
      if (a.y < b.y) {
        pushTriangle(a, b, {a.x, b.y}, rgba);
      } else if (b.y < a.y) {
        pushTriangle(a, b, {b.x, a.y}, rgba);
      }
    }
    pushStripBlocks(i, end, base, rgba);
    i = end;
  }
}

void RenderContext::pushStripBlocks(std::size_t first, std::size_t last, float bottom, Rgba8 color) {
  // The quads between points first and last, below the lower ends of their tops and
  // above `bottom`: one block across all of them from the deepest of those ends down,
  // then the same for each group of quads whose tops reach higher.
  const auto top = [&](std::size_t k) { return std::max(polygon_[k].y, polygon_[k + 1].y); };
  float deepest = top(first);
  for (std::size_t k = first + 1; k < last; ++k) deepest = std::max(deepest, top(k));
  if (deepest < bottom) {
    pushQuad({polygon_[first].x, deepest}, {polygon_[last].x, deepest}, {polygon_[last].x, bottom},
             {polygon_[first].x, bottom}, color);
  }
  std::size_t k = first;
  while (k < last) {
    if (!(top(k) < deepest)) {
      ++k;
      continue;
    }
    std::size_t groupEnd = k;
    while (groupEnd < last && top(groupEnd) < deepest) ++groupEnd;
    pushStripBlocks(k, groupEnd, deepest, color);
    k = groupEnd;
  }
}

void RenderContext::flush() {
  if (vertices_.empty()) return;
  renderer_->drawTriangles(vertices_.data(), static_cast<int>(vertices_.size()));
  // Clearing keeps the capacity, so later batches of similar size allocate nothing.
  vertices_.clear();
}
