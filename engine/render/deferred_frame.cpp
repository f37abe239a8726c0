#include "engine/render/deferred_frame.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
constexpr std::size_t kInitialVertices = 1 << 15;
constexpr std::size_t kInitialItems = 256;
constexpr std::size_t kInitialReplay = 1 << 12;
// Overlapping layers over one opaque piece folded into one write each part; past this
// many the piece is filled and each layer blended over it. A long piece of ground under
// a veil and a trail of dust meets a dozen or two.
constexpr std::size_t kFoldedOverlaps = 32;
// Translucent pieces up to this many pixels long with no layer in front of them are
// blended over the finished pixels instead of being kept as layers: for a dust particle
// keeping and folding cost more than writing its few pixels a second time.
constexpr int kBlendedAfterPixels = 32;
// Batches of up to this many vertices are compared with the frame before's.
constexpr int kCachedVertices = 2048;

bool sameClip(const DeferredFrame::Clip& a, const DeferredFrame::Clip& b) {
  return a.on == b.on && (!a.on || (a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h));
}
}  // namespace

// The steps every span of a frame goes through, inline where they are used: a level
// frame hands on thousands of spans, and the calls between the steps were a good part
// of their cost. What is rarely needed (barrier boxes, layers) stays out of line.
[[gnu::always_inline]] inline void DeferredFrame::span(PixelRasterizer& raster, int item, int row, int first, int end,
                                                       std::uint32_t color, std::uint32_t alpha) {
  if (recording_ != nullptr) recording_->push_back(Piece{row, first, end, color, alpha});
  if (item < firstBoxItem_[static_cast<std::size_t>(row)]) {
    open(raster, row, first, end, color, alpha, false);
    return;
  }
  spanInBoxes(raster, item, row, first, end, color, alpha);
}

[[gnu::always_inline]] inline void DeferredFrame::open(PixelRasterizer& raster, int row, int first, int end,
                                                       std::uint32_t color, std::uint32_t alpha, bool replay) {
  const bool opaque = alpha == 255;
  coverage_.visit(row, first, end, opaque, [&](int a, int b) {
    if (opaque) {
      writeOpaque(raster, row, a, b, color, replay);
    } else if (replay) {
      replay_.push_back(Deferred{row, a, b, color, alpha, Replay::Blend});
    } else if (b - a <= kBlendedAfterPixels && smallTarget_ && !underLayer(row, a, b)) {
      blendAfter_.push_back(BlendPiece{static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(a),
                                       static_cast<std::uint16_t>(b), static_cast<std::uint8_t>(alpha), color});
    } else {
      keepLayer(layers_[static_cast<std::size_t>(row)], Layer{a, b, color, alpha});
    }
  });
}

[[gnu::always_inline]] inline void DeferredFrame::writeOpaque(PixelRasterizer& raster, int row, int first, int end,
                                                              std::uint32_t color, bool replay) {
  if (!layers_[static_cast<std::size_t>(row)].empty()) {
    writeUnderLayers(raster, row, first, end, color, replay);
  } else if (replay) {
    replay_.push_back(Deferred{row, first, end, color, 255, Replay::Fill});
  } else {
    if (front_.keeping) front_.writes.push_back(Deferred{row, first, end, color, 255, Replay::Fill});
    raster.fillRow(row, first, end, color, 255);
  }
}

void DeferredFrame::begin(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (vertices_.capacity() == 0) {
    vertices_.reserve(kInitialVertices);
    items_.reserve(kInitialItems);
    boxes_.reserve(kInitialItems);
    replay_.reserve(kInitialReplay);
    blendAfter_.reserve(kInitialReplay);
    hits_.reserve(64);
    corners_.reserve(256);
    cuts_.reserve(64);
    order_.reserve(64);
    boxSpans_.reserve(64);
  }
  vertices_.clear();
  items_.clear();
  boxes_.clear();
  clear_[0] = r;
  clear_[1] = g;
  clear_[2] = b;
  begun_ = true;
}

void DeferredFrame::addTriangles(const RenderVertex* vertices, int count, const Clip& clip) {
  count -= count % 3;
  if (count <= 0) return;
  Item item;
  item.first = static_cast<int>(vertices_.size());
  item.count = count;
  item.clip = clip;
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  items_.push_back(item);
}

int DeferredFrame::addBarrier(int x, int y, int w, int h) {
  const int index = static_cast<int>(boxes_.size());
  Item item;
  item.first = index;
  item.count = 0;
  items_.push_back(item);
  boxes_.push_back(Box{static_cast<int>(items_.size()) - 1, x, y, x + std::max(w, 0), y + std::max(h, 0)});
  return index;
}

std::int64_t DeferredFrame::resolve(PixelRasterizer& raster, BarrierPainter& painter) {
  const int width = raster.width();
  const int height = raster.height();
  const std::int64_t pixelsBefore = raster.pixelsWritten();
  smallTarget_ = width <= UINT16_MAX && height <= UINT16_MAX;
  coverage_.reset(height);
  if (layers_.size() < static_cast<std::size_t>(height)) layers_.resize(static_cast<std::size_t>(height));
  reserveRows(layers_, layersPerRow_);
  for (int r = 0; r < height; ++r) layers_[static_cast<std::size_t>(r)].clear();
  firstBoxItem_.assign(static_cast<std::size_t>(height), INT_MAX);
  for (const Box& box : boxes_) {
    for (int r = std::max(box.top, 0); r < std::min(box.bottom, height); ++r)
      firstBoxItem_[static_cast<std::size_t>(r)] = std::min(firstBoxItem_[static_cast<std::size_t>(r)], box.item);
  }
  replay_.clear();
  if (joined_.size() < static_cast<std::size_t>(height)) joined_.resize(static_cast<std::size_t>(height));
  joinedRows_.reserve(static_cast<std::size_t>(height));

  // The front items that came alike the frame before (the controls, panels and rings
  // of a screen) leave what they left then: kept once, and given again.
  const int count = static_cast<int>(items_.size());
  int frontFirst = count;
  while (frontFirst > 0 && alike(frontFirst - 1, width, height)) --frontFirst;
  const bool restored = frontFirst < count && frontHolds(frontFirst, width, height);
  if (restored) {
    restoreFront(raster);
  } else {
    front_.valid = false;
    front_.writes.clear();
    front_.keeping = frontFirst < count;
  }
  // Front to back.
  for (int k = restored ? frontFirst - 1 : count - 1; k >= 0; --k) {
    if (front_.keeping && k == frontFirst - 1) keepFront(frontFirst, width, height);
    const Item& item = items_[static_cast<std::size_t>(k)];
    if (cache_.size() <= static_cast<std::size_t>(k)) cache_.resize(static_cast<std::size_t>(k) + 1);
    if (item.count == 0) {
      cache_[static_cast<std::size_t>(k)].barrier = item.first;
      replay_.push_back(Deferred{0, item.first, 0, 0, 0, Replay::Barrier});
      continue;
    }
    cache_[static_cast<std::size_t>(k)].barrier = -1;
    if (item.clip.on) {
      raster.setClip(item.clip.x, item.clip.y, item.clip.w, item.clip.h);
    } else {
      raster.clearClip();
    }
    if (item.count > kCachedVertices) {
      spansOf(raster, k);
      continue;
    }
    // A batch as the frame before drew it has the same spans: from the second such
    // frame on they are kept and given again.
    CachedItem& cached = cache_[static_cast<std::size_t>(k)];
    const RenderVertex* vertices = vertices_.data() + item.first;
    const bool same =
        cached.width == width && cached.height == height && sameClip(cached.clip, item.clip) &&
        cached.vertices.size() == static_cast<std::size_t>(item.count) &&
        std::memcmp(cached.vertices.data(), vertices, static_cast<std::size_t>(item.count) * sizeof(RenderVertex)) == 0;
    if (same && cached.recorded) {
      for (const Piece& p : cached.spans) span(raster, k, p.row, p.first, p.end, p.color, p.alpha);
      continue;
    }
    if (same) {
      cached.spans.clear();
      recording_ = &cached.spans;
      spansOf(raster, k);
      recording_ = nullptr;
      cached.recorded = true;
      continue;
    }
    cached.vertices.assign(vertices, vertices + item.count);
    cached.clip = item.clip;
    cached.width = width;
    cached.height = height;
    cached.recorded = false;
    spansOf(raster, k);
  }
  if (front_.keeping) keepFront(0, width, height);
  // The clear colour beneath everything still open.
  raster.clearClip();
  const std::uint32_t clearColor = raster.pack(clear_[0], clear_[1], clear_[2]);
  for (int row = 0; row < height; ++row) {
    coverage_.visit(row, 0, width, true, [&](int a, int b) { writeOpaque(raster, row, a, b, clearColor, false); });
  }
  // Short translucent pieces over what lies beneath them, back to front.
  for (auto it = blendAfter_.rbegin(); it != blendAfter_.rend(); ++it)
    raster.fillRow(it->row, it->first, it->end, it->color, it->alpha);
  // What lies in barrier boxes, in draw order, with the barriers.
  for (auto it = replay_.rbegin(); it != replay_.rend(); ++it) {
    if (it->kind == Replay::Barrier) {
      painter.drawBarrier(it->first);
    } else {
      raster.fillRow(it->row, it->first, it->end, it->color, it->alpha);
    }
  }
  vertices_.clear();
  items_.clear();
  boxes_.clear();
  replay_.clear();
  blendAfter_.clear();
  begun_ = false;
  return raster.pixelsWritten() - pixelsBefore;
}

bool DeferredFrame::alike(int k, int width, int height) const {
  if (static_cast<std::size_t>(k) >= cache_.size()) return false;
  const Item& item = items_[static_cast<std::size_t>(k)];
  const CachedItem& cached = cache_[static_cast<std::size_t>(k)];
  if (item.count == 0) return cached.barrier == item.first;
  return cached.barrier < 0 && item.count <= kCachedVertices && cached.width == width && cached.height == height &&
         sameClip(cached.clip, item.clip) && cached.vertices.size() == static_cast<std::size_t>(item.count) &&
         std::memcmp(cached.vertices.data(), vertices_.data() + item.first,
                     static_cast<std::size_t>(item.count) * sizeof(RenderVertex)) == 0;
}

bool DeferredFrame::frontHolds(int first, int width, int height) const {
  if (!front_.valid || front_.first != first || front_.items != static_cast<int>(items_.size()) ||
      front_.width != width || front_.height != height || front_.boxes.size() != boxes_.size())
    return false;
  // A front item's spans are split where they lie in the box of a barrier drawn before
  // it: a box that changed must stay clear of every front item after it.
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const Box& now = boxes_[i];
    const Box& then = front_.boxes[i];
    if (now.left == then.left && now.top == then.top && now.right == then.right && now.bottom == then.bottom &&
        now.item == then.item)
      continue;
    if (now.item != then.item) return false;
    for (int k = std::max(first, now.item + 1); k < front_.items; ++k) {
      const Box& r = front_.reach[static_cast<std::size_t>(k - first)];
      for (const Box* b : {&now, &then}) {
        if (b->left < r.right && b->right > r.left && b->top < r.bottom && b->bottom > r.top) return false;
      }
    }
  }
  return true;
}

void DeferredFrame::keepFront(int first, int width, int height) {
  Front& f = front_;
  f.keeping = false;
  f.valid = true;
  f.first = first;
  f.items = static_cast<int>(items_.size());
  f.width = width;
  f.height = height;
  f.boxes = boxes_;
  f.reach.clear();
  for (int k = first; k < f.items; ++k) {
    const Item& item = items_[static_cast<std::size_t>(k)];
    Box r{k, 0, 0, 0, 0};
    if (item.count > 0) {
      float minX = vertices_[static_cast<std::size_t>(item.first)].x;
      float maxX = minX;
      float minY = vertices_[static_cast<std::size_t>(item.first)].y;
      float maxY = minY;
      for (int i = item.first + 1; i < item.first + item.count; ++i) {
        const RenderVertex& v = vertices_[static_cast<std::size_t>(i)];
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
      }
      // Pixels whose centres the vertices' bounds hold, a pixel spare each way (and the
      // whole canvas for bounds that are not numbers).
      const auto low = [](float v, int whole) { return v > -1.0f ? std::min(static_cast<int>(v) - 1, whole) : -1; };
      const auto high = [](float v, int whole) {
        return v < static_cast<float>(whole) ? std::max(static_cast<int>(v) + 2, 0) : whole + 1;
      };
      r.left = low(minX, width);
      r.right = high(maxX, width);
      r.top = low(minY, height);
      r.bottom = high(maxY, height);
    }
    f.reach.push_back(r);
  }
  f.coverage.reset(height);
  if (f.layers.size() < static_cast<std::size_t>(height)) f.layers.resize(static_cast<std::size_t>(height));
  reserveRows(f.layers, f.layersPerRow);
  f.rows.clear();
  for (int row = 0; row < height; ++row) {
    std::vector<Layer>& layers = f.layers[static_cast<std::size_t>(row)];
    layers.clear();
    if (coverage_.rowOpen(row) && layers_[static_cast<std::size_t>(row)].empty()) continue;
    f.rows.push_back(row);
    f.coverage.copyRow(coverage_, row);
    layers = layers_[static_cast<std::size_t>(row)];
  }
  f.replay = replay_;
  frontBlendAfter_ = blendAfter_;
}

void DeferredFrame::restoreFront(PixelRasterizer& raster) {
  for (const int row : front_.rows) {
    coverage_.copyRow(front_.coverage, row);
    layers_[static_cast<std::size_t>(row)] = front_.layers[static_cast<std::size_t>(row)];
  }
  for (const Deferred& w : front_.writes) raster.fillRow(w.row, w.first, w.end, w.color, w.alpha);
  replay_ = front_.replay;
  blendAfter_ = frontBlendAfter_;
}

namespace {
bool samePoint(const RenderVertex& a, const RenderVertex& b) { return a.x == b.x && a.y == b.y; }
bool sameColor(const RenderVertex& a, const RenderVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
float turn(const RenderVertex& o, const RenderVertex& a, const RenderVertex& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

int DeferredFrame::closedFanStart(int last, int first) {
  // Triangles (c, q0, q1), (c, q1, q2) ... (c, qn-1, q0) of one colour: a disc, a
  // rounded panel. Walk back while each triangle starts where the next one's began.
  const RenderVertex& centre = vertices_[static_cast<std::size_t>(last)];
  int start = last;
  while (start - 3 >= first) {
    const RenderVertex* before = &vertices_[static_cast<std::size_t>(start - 3)];
    const RenderVertex* after = &vertices_[static_cast<std::size_t>(start)];
    if (!samePoint(before[0], centre) || !sameColor(before[0], centre) || !samePoint(before[2], after[1])) break;
    start -= 3;
  }
  const int triangles = (last - start) / 3 + 1;
  if (triangles < 3 ||
      !samePoint(vertices_[static_cast<std::size_t>(start) + 1], vertices_[static_cast<std::size_t>(last) + 2]))
    return last;
  corners_.clear();
  for (int t = start; t <= last; t += 3) corners_.push_back(&vertices_[static_cast<std::size_t>(t) + 1]);
  // One polygon, once round, convex, with the centre inside: then every row crosses
  // its outline twice and the fan covers exactly its pixels, each once.
  const std::size_t n = corners_.size();
  float side = 0.0f;
  int ySigns = 0;
  float lastDy = 0.0f;
  // Corners i, i + 1 and i + 2 round the polygon (no division for the wrap).
  std::size_t j = 1;
  std::size_t k = 2;
  for (std::size_t i = 0; i < n; ++i, j = j + 1 == n ? 0 : j + 1, k = k + 1 == n ? 0 : k + 1) {
    const RenderVertex& a = *corners_[i];
    const RenderVertex& b = *corners_[j];
    const RenderVertex& c = *corners_[k];
    const float inside = turn(a, b, centre);
    const float bend = turn(a, b, c);
    if (inside == 0.0f || !(inside * bend >= 0.0f)) return last;
    if (side == 0.0f) side = inside;
    if (side * inside < 0.0f) return last;
    const float dy = b.y - a.y;
    if (dy != 0.0f) {
      if (lastDy != 0.0f && (dy > 0.0f) != (lastDy > 0.0f)) ++ySigns;
      lastDy = dy;
    }
  }
  // The closing change of direction, from the last sloped side back to the first.
  for (std::size_t i = 0; i < n; ++i) {
    const float dy = corners_[i + 1 == n ? 0 : i + 1]->y - corners_[i]->y;
    if (dy != 0.0f) {
      if ((dy > 0.0f) != (lastDy > 0.0f)) ++ySigns;
      break;
    }
  }
  return ySigns == 2 ? start : last;
}

void DeferredFrame::spansOf(PixelRasterizer& raster, int k) {
  const Item& item = items_[static_cast<std::size_t>(k)];
  for (int t = item.first + item.count - 3; t >= item.first; t -= 3) {
    const RenderVertex* v = &vertices_[static_cast<std::size_t>(t)];
    const std::uint32_t alpha = v->a;
    if (t - 3 >= item.first && uprightRectangle(raster, v - 3, k)) {
      t -= 3;
      continue;
    }
    const int fanStart = closedFanStart(t, item.first);
    if (alpha == 0) {
      t = fanStart;
      continue;
    }
    const std::uint32_t color = raster.pack(v->r, v->g, v->b);
    const auto emit = [&](int row, int first, int end) { join(raster, k, row, first, end, color, alpha); };
    if (fanStart == t) {
      raster.forEachSpan(v, emit);
      continue;
    }
    // A whole polygon is one span a row already: it joins only a span waiting there.
    const auto emitWhole = [&](int row, int first, int end) {
      const Joined& waiting = joined_[static_cast<std::size_t>(row)];
      if (waiting.end > waiting.first) {
        join(raster, k, row, first, end, color, alpha);
      } else {
        span(raster, k, row, first, end, color, alpha);
      }
    };
    raster.forEachConvexSpan(corners_.data(), static_cast<int>(corners_.size()), emitWhole);
    t = fanStart;
  }
  flushJoined(raster, k);
}

bool DeferredFrame::uprightRectangle(PixelRasterizer& raster, const RenderVertex* v, int item) {
  // Two triangles of one colour on the corners of an upright rectangle, each missing the
  // corner opposite the other's missing one: split along one diagonal, they cover the
  // pixels whose centres lie in the rectangle, rows and columns cut where its sides are.
  // Two x and two y values among the six corners, found with an early way out (a disc's
  // fan has a third at its second or third corner).
  const float xa = v[0].x;
  const float ya = v[0].y;
  float xb = xa;
  float yb = ya;
  for (int i = 1; i < 6; ++i) {
    const float x = v[i].x;
    const float y = v[i].y;
    if (x != xa) {
      if (xb == xa) {
        xb = x;
      } else if (x != xb) {
        return false;
      }
    }
    if (y != ya) {
      if (yb == ya) {
        yb = y;
      } else if (y != yb) {
        return false;
      }
    }
  }
  const float x0 = std::min(xa, xb);
  const float x1 = std::max(xa, xb);
  const float y0 = std::min(ya, yb);
  const float y1 = std::max(ya, yb);
  int missing[2] = {0, 0};
  for (int half = 0; half < 2; ++half) {
    int seen = 0;
    for (int i = 0; i < 3; ++i) {
      const RenderVertex& p = v[half * 3 + i];
      if (!sameColor(p, v[0])) return false;
      const bool left = p.x == x0;
      const bool top = p.y == y0;
      if ((!left && p.x != x1) || (!top && p.y != y1)) return false;
      seen |= 1 << ((left ? 0 : 1) + (top ? 0 : 2));
    }
    if (seen != 7 && seen != 11 && seen != 13 && seen != 14) return false;  // three corners
    missing[half] = seen ^ 15;
  }
  // Opposite corners: bits 1 and 8, or 2 and 4.
  if ((missing[0] | missing[1]) != 9 && (missing[0] | missing[1]) != 6) return false;
  if (!(x1 > x0) || !(y1 > y0)) return false;
  // The diagonal is worked out per row with rounding: it must not reach past a pixel
  // centre beyond a side. Within these bounds its error is far below the margin.
  constexpr float kBound = 8192.0f;
  constexpr float kMargin = 1.0f / 64.0f;
  if (!(x0 > -kBound) || !(x1 < kBound) || !(y0 > -kBound) || !(y1 < kBound)) return false;
  const auto nearCentre = [](float x) {
    const float d = x - 0.5f - std::floor(x - 0.5f);
    return d < kMargin || d > 1.0f - kMargin;
  };
  if (nearCentre(x0) || nearCentre(x1)) return false;
  const int first = std::max(raster.clipLeft(), PixelRasterizer::firstCentreAtOrAfter(x0));
  const int end = std::min(raster.clipRight(), PixelRasterizer::firstCentreAtOrAfter(x1));
  const int rowFirst = std::max(raster.clipTop(), PixelRasterizer::firstCentreAtOrAfter(y0));
  const int rowEnd = std::min(raster.clipBottom(), PixelRasterizer::firstCentreAtOrAfter(y1));
  const std::uint32_t alpha = v[0].a;
  if (alpha == 0 || first >= end) return true;
  const std::uint32_t color = raster.pack(v[0].r, v[0].g, v[0].b);
  for (int row = rowFirst; row < rowEnd; ++row) join(raster, item, row, first, end, color, alpha);
  return true;
}

void DeferredFrame::join(PixelRasterizer& raster, int item, int row, int first, int end, std::uint32_t color,
                         std::uint32_t alpha) {
  Joined& j = joined_[static_cast<std::size_t>(row)];
  if (j.end > j.first) {
    if (j.color == color && j.alpha == alpha) {
      // Side by side: pieces of one shape (the triangles of a quad, the quads of a strip).
      if (j.end == first) {
        j.end = end;
        return;
      }
      if (end == j.first) {
        j.first = first;
        return;
      }
      // Opaque pieces of one colour may overlap: the pixels come out the same.
      if (alpha == 255 && first <= j.end && end >= j.first) {
        j.first = std::min(j.first, first);
        j.end = std::max(j.end, end);
        return;
      }
    }
    span(raster, item, row, j.first, j.end, j.color, j.alpha);
  } else {
    joinedRows_.push_back(row);
  }
  j = Joined{first, end, color, alpha};
}

void DeferredFrame::flushJoined(PixelRasterizer& raster, int item) {
  for (const int row : joinedRows_) {
    Joined& j = joined_[static_cast<std::size_t>(row)];
    span(raster, item, row, j.first, j.end, j.color, j.alpha);
    j = Joined{};
  }
  joinedRows_.clear();
}

void DeferredFrame::spanInBoxes(PixelRasterizer& raster, int item, int row, int first, int end, std::uint32_t color,
                                std::uint32_t alpha) {
  // The parts inside boxes of barriers drawn before this item go to the replay.
  boxSpans_.clear();
  for (const Box& box : boxes_) {
    if (box.item >= item || row < box.top || row >= box.bottom) continue;
    const int a = std::max(first, box.left);
    const int b = std::min(end, box.right);
    if (a < b) boxSpans_.push_back({a, b});
  }
  std::sort(boxSpans_.begin(), boxSpans_.end());
  int x = first;
  for (const auto& [a, b] : boxSpans_) {
    if (b <= x) continue;
    const int from = std::max(a, x);
    if (from > x) open(raster, row, x, from, color, alpha, false);
    open(raster, row, from, b, color, alpha, true);
    x = b;
  }
  if (x < end) open(raster, row, x, end, color, alpha, false);
}

bool DeferredFrame::underLayer(int row, int first, int end) const {
  for (const Layer& l : layers_[static_cast<std::size_t>(row)]) {
    if (l.first < end && l.end > first) return true;
  }
  return false;
}

void DeferredFrame::keepLayer(std::vector<Layer>& layers, const Layer& layer) {
  // The pieces of one shape meet side by side on a row (a fan of triangles, a strip of
  // quads): one layer for them all, as they never overlap.
  if (!layers.empty()) {
    Layer& last = layers.back();
    if (last.color == layer.color && last.alpha == layer.alpha) {
      if (last.end == layer.first) {
        last.end = layer.end;
        return;
      }
      if (layer.end == last.first) {
        last.first = layer.first;
        return;
      }
    }
  }
  layers.push_back(layer);
}

void DeferredFrame::writeUnderLayers(PixelRasterizer& raster, int row, int first, int end, std::uint32_t color,
                                     bool replay) {
  const auto emit = [&](int a, int b, std::uint32_t c) {
    if (replay) {
      replay_.push_back(Deferred{row, a, b, c, 255, Replay::Fill});
    } else {
      if (front_.keeping) front_.writes.push_back(Deferred{row, a, b, c, 255, Replay::Fill});
      raster.fillRow(row, a, b, c, 255);
    }
  };
  std::vector<Layer>& layers = layers_[static_cast<std::size_t>(row)];
  // The layers over the piece, in the order kept; what the piece covers of them is
  // used up (the pixels are taken), so they shrink or go.
  hits_.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    Layer l = layers[i];
    if (l.end > first && l.first < end) {
      hits_.push_back(l);
      if (l.first >= first && l.end <= end) continue;
      if (l.first >= first) {
        l.first = end;
      } else if (l.end <= end) {
        l.end = first;
      }
    }
    layers[kept++] = l;
  }
  layers.resize(kept);
  if (hits_.empty()) {
    emit(first, end, color);
    return;
  }
  // Mostly the layers lie side by side (dust over the ground, a veil around a hole):
  // each piece then has at most one of them over it.
  order_.clear();
  for (std::size_t i = 0; i < hits_.size(); ++i) order_.push_back({hits_[i].first, static_cast<int>(i)});
  std::sort(order_.begin(), order_.end());
  bool sideBySide = true;
  for (std::size_t i = 1; i < order_.size() && sideBySide; ++i)
    sideBySide = hits_[static_cast<std::size_t>(order_[i].second)].first >=
                 hits_[static_cast<std::size_t>(order_[i - 1].second)].end;
  if (sideBySide) {
    int x = first;
    for (const auto& [unused, index] : order_) {
      const Layer& l = hits_[static_cast<std::size_t>(index)];
      const int a = std::max(l.first, first);
      const int b = std::min(l.end, end);
      if (a > x) emit(x, a, color);
      emit(a, b, PixelRasterizer::blend(color, l.color, l.alpha));
      x = b;
    }
    if (x < end) emit(x, end, color);
    return;
  }
  // A few layers over each other (a cloud under a veil): cut the piece where any of them
  // starts or ends, and fold those over each part.
  if (hits_.size() <= kFoldedOverlaps) {
    cuts_.clear();
    cuts_.push_back(first);
    cuts_.push_back(end);
    for (const Layer& l : hits_) {
      if (l.first > first) cuts_.push_back(l.first);
      if (l.end < end) cuts_.push_back(l.end);
    }
    std::sort(cuts_.begin(), cuts_.end());
    cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
    for (std::size_t i = 0; i + 1 < cuts_.size(); ++i) {
      const int a = cuts_[i];
      const int b = cuts_[i + 1];
      std::uint32_t c = color;
      // Kept front first: the last kept was drawn first.
      for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (it->first <= a && it->end >= b) c = PixelRasterizer::blend(c, it->color, it->alpha);
      }
      emit(a, b, c);
    }
    return;
  }
  // Many (a thick cloud of dust): the colour beneath, then each layer over it in the
  // order drawn.
  if (replay) {
    for (const Layer& l : hits_) {
      replay_.push_back(Deferred{row, std::max(l.first, first), std::min(l.end, end), l.color, l.alpha, Replay::Blend});
    }
    replay_.push_back(Deferred{row, first, end, color, 255, Replay::Fill});
    return;
  }
  raster.fillRow(row, first, end, color, 255);
  if (front_.keeping) front_.writes.push_back(Deferred{row, first, end, color, 255, Replay::Fill});
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    raster.fillRow(row, std::max(it->first, first), std::min(it->end, end), it->color, it->alpha);
    if (front_.keeping)
      front_.writes.push_back(
          Deferred{row, std::max(it->first, first), std::min(it->end, end), it->color, it->alpha, Replay::Blend});
  }
}
