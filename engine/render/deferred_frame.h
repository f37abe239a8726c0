#pragma once

// A software target's frame drawn in one go at its end, each pixel written about once.
//
// Flat-coloured triangles are recorded in draw order, with the clip of their batch;
// anything else (text, triangles of blended vertex colours) is recorded as a barrier:
// a draw the frame cannot look into, made by the renderer at its place in the order
// within a box of pixels it stays inside. resolve() then walks the triangles from the
// front to the back, keeping per row which pixels are already taken (SpanCoverage):
//   - an opaque span writes only the pixels still open, and takes them;
//   - a translucent span over open pixels is kept per row and folded into the colour
//     of whatever opaque span (or the clear colour) later turns up beneath it, so a
//     pixel under translucent layers is still written once, already blended; a short
//     piece with no layer in front of it (a speck of dust) is instead blended over the
//     finished pixels, back to front, before the replay: cheaper than keeping it;
//   - a span drawn after a barrier inside that barrier's box is kept for a replay in
//     draw order after the direct writes, interleaved with the barriers themselves.
// The result is exactly the painter's result, rounding included: every pixel gets the
// last opaque colour drawn over it, then each translucent colour over it in order,
// with the same blend as PixelRasterizer's. Storage is kept between frames.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/pixel_rasterizer.h"
#include "engine/render/renderer.h"
#include "engine/render/span_coverage.h"

class DeferredFrame {
 public:
  // A pixel rectangle; `on` false for no clip.
  struct Clip {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool on = false;
  };
  // Draws barrier `index` (as numbered by addBarrier) into the target.
  class BarrierPainter {
   public:
    virtual void drawBarrier(int index) = 0;

   protected:
    ~BarrierPainter() = default;
  };

  // A new frame that starts cleared to `clear` (r, g, b of an opaque colour).
  void begin(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  // Flat-coloured triangles (each in the colour of its first vertex) under `clip`.
  void addTriangles(const RenderVertex* vertices, int count, const Clip& clip);
  // A draw made by the painter at this point of the order, touching only pixels inside
  // the box; returns its index for drawBarrier().
  int addBarrier(int x, int y, int w, int h);
  bool empty() const { return items_.empty() && !begun_; }

  // Draws the frame into `raster`'s target and forgets it; returns the pixels written
  // by the frame's own fills and blends (barriers count their own).
  std::int64_t resolve(PixelRasterizer& raster, BarrierPainter& painter);

 private:
  struct Item {
    int first = 0;  // first vertex, or barrier index
    int count = 0;  // vertices; 0 for a barrier
    Clip clip;
  };
  struct Box {
    int item;
    int left, top, right, bottom;  // right and bottom exclusive
  };
  // A translucent span waiting for the opaque colour beneath it.
  struct Layer {
    int first, end;
    std::uint32_t color;
    std::uint32_t alpha;
  };
  enum class Replay : std::uint8_t { Fill, Blend, Barrier };
  struct Deferred {
    int row;
    int first, end;
    std::uint32_t color;
    std::uint32_t alpha;
    Replay kind;
  };

  // The span waiting on a row to be joined by the next piece of its shape (none when
  // first == end).
  struct Joined {
    int first = 0;
    int end = 0;
    std::uint32_t color = 0;
    std::uint32_t alpha = 0;
  };

  // A span as span() was given it.
  struct Piece {
    int row, first, end;
    std::uint32_t color;
    std::uint32_t alpha;
  };
  // A batch of the frame before at the same place in the order, and the spans it made
  // (once it came twice alike).
  struct CachedItem {
    std::vector<RenderVertex> vertices;
    Clip clip;
    int width = 0;
    int height = 0;
    bool recorded = false;
    int barrier = -1;  // the barrier's index when the item was one
    std::vector<Piece> spans;
  };
  // What resolving the front items that came alike the frame before left: the pixels
  // they took, the layers they keep, their blends and replay. The same items over the
  // same barriers leave the same, so the next frame like it starts from here.
  struct Front {
    bool valid = false;
    int first = 0;  // the hindmost item of the front
    int items = 0;
    int width = 0;
    int height = 0;
    std::vector<Box> boxes;  // every barrier's box when it was made
    std::vector<Box> reach;  // per front item: where its spans lie
    std::vector<int> rows;   // the rows with pixels taken or layers kept
    SpanCoverage coverage;
    std::vector<std::vector<Layer>> layers;
    std::size_t layersPerRow = 64;
    std::vector<Deferred> replay;
    std::vector<Deferred> writes;  // the opaque pixels written straight away
    bool keeping = false;          // writes are noted while the front is resolved
  };

  // True when item `k` is as it was the frame before (a batch of the same vertices,
  // clip and canvas; a barrier of the same index).
  bool alike(int k, int width, int height) const;
  // True when the front kept from `first` on holds for this frame: the same items, and
  // no barrier box that changed lies under a front item drawn after it.
  bool frontHolds(int first, int width, int height) const;
  void keepFront(int first, int width, int height);
  void restoreFront(PixelRasterizer& raster);

  // When the triangles at `v` and `v + 3` fill an upright rectangle, hands on its spans
  // (of item `item`) row by row without stepping through them, and returns true.
  bool uprightRectangle(PixelRasterizer& raster, const RenderVertex* v, int item);
  // Steps through the triangles of item `k` (under the raster's clip) and hands their
  // spans on, joined.
  void spansOf(PixelRasterizer& raster, int k);
  // The first triangle of a closed convex fan of one colour ending with the triangle at
  // vertex `last` (its corners in corners_), or `last` when there is none.
  int closedFanStart(int last, int first);
  // A span of item `item` joined to the one waiting on its row when they meet in one
  // colour (then drawn as one piece); otherwise the waiting one is drawn and this one
  // waits. Only spans of one item with nothing else on the row between them join, so
  // the order of what the row gets is kept.
  void join(PixelRasterizer& raster, int item, int row, int first, int end, std::uint32_t color, std::uint32_t alpha);
  // Draws the spans still waiting (at the end of an item).
  void flushJoined(PixelRasterizer& raster, int item);
  // One span of item `item`: split where it lies in a box of an earlier barrier.
  void span(PixelRasterizer& raster, int item, int row, int first, int end, std::uint32_t color, std::uint32_t alpha);
  // span() on a row that holds boxes of barriers.
  void spanInBoxes(PixelRasterizer& raster, int item, int row, int first, int end, std::uint32_t color,
                   std::uint32_t alpha);
  // Open pixels of one piece, direct (no earlier barrier there) or for the replay.
  void open(PixelRasterizer& raster, int row, int first, int end, std::uint32_t color, std::uint32_t alpha,
            bool replay);
  // True when a layer kept on `row` (drawn in front) overlaps [first, end).
  bool underLayer(int row, int first, int end) const;
  // Keeps a translucent piece over open pixels for the opaque colour beneath it.
  static void keepLayer(std::vector<Layer>& layers, const Layer& layer);
  // writeOpaque() on a row with layers kept.
  void writeUnderLayers(PixelRasterizer& raster, int row, int first, int end, std::uint32_t color, bool replay);
  // An opaque piece with the layers kept above it folded in.
  void writeOpaque(PixelRasterizer& raster, int row, int first, int end, std::uint32_t color, bool replay);

  bool begun_ = false;
  std::uint8_t clear_[3] = {0, 0, 0};
  std::vector<RenderVertex> vertices_;
  std::vector<Item> items_;
  std::vector<Box> boxes_;
  std::vector<int> firstBoxItem_;  // per row: the first barrier item whose box holds the row
  std::vector<std::vector<Layer>> layers_;
  std::size_t layersPerRow_ = 64;
  std::vector<Deferred> replay_;
  // Short translucent pieces over open pixels with no layer in front of them, in the
  // order met (front first), blended after the opaque writes and the clear.
  // Small, as a frame may have thousands: pixel coordinates of a target of at most
  // 65535 x 65535 pixels (smallTarget_; larger ones keep every piece as a layer).
  struct BlendPiece {
    std::uint16_t row;
    std::uint16_t first;
    std::uint16_t end;
    std::uint8_t alpha;
    std::uint32_t color;
  };
  std::vector<BlendPiece> blendAfter_;
  std::vector<BlendPiece> frontBlendAfter_;  // the kept front's
  bool smallTarget_ = true;
  std::vector<CachedItem> cache_;  // by place in the order
  Front front_;
  std::vector<Piece>* recording_ = nullptr;    // where span() notes what it is given
  std::vector<Joined> joined_;                 // per row
  std::vector<int> joinedRows_;                // the rows with a span waiting
  std::vector<const RenderVertex*> corners_;   // the corners of a fan being drawn
  std::vector<Layer> hits_;                    // scratch: the layers over an opaque piece
  std::vector<int> cuts_;                      // scratch: where layers start and end over a piece
  std::vector<std::pair<int, int>> order_;     // scratch: layers over a piece by their left end
  std::vector<std::pair<int, int>> boxSpans_;  // scratch: a span's parts in barrier boxes
  SpanCoverage coverage_;
};
