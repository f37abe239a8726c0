#include "engine/render/deferred_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 128;

RenderVertex vertex(float x, float y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  RenderVertex v;
  v.x = x;
  v.y = y;
  v.r = r;
  v.g = g;
  v.b = b;
  v.a = a;
  return v;
}

// One draw of a frame: triangles under a clip, or a barrier that paints a box.
struct Draw {
  std::vector<RenderVertex> triangles;
  DeferredFrame::Clip clip;
  bool barrier = false;
  int x = 0, y = 0, w = 0, h = 0;  // the barrier's box; it blends a grey over it
};

struct Target {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize, 0xdeadbeefu);
  PixelRasterizer raster{pixels.data(), kSize, kSize, kSize * 4, PixelLayout{}};

  void paintBox(const Draw& d) {
    for (int row = std::max(d.y, 0); row < std::min(d.y + d.h, kSize); ++row) {
      raster.setClip(0, 0, kSize, kSize);
      raster.fillRow(row, std::max(d.x, 0), std::min(d.x + d.w, kSize), raster.pack(90, 90, 90), 140);
    }
  }
};

// What the frame must come to: every draw at once, in order, over the clear colour.
std::vector<std::uint32_t> painted(const std::vector<Draw>& draws) {
  Target t;
  t.raster.fillPixels(t.pixels.data(), kSize * kSize, t.raster.pack(10, 20, 30));
  for (const Draw& d : draws) {
    if (d.barrier) {
      t.paintBox(d);
      continue;
    }
    if (d.clip.on) {
      t.raster.setClip(d.clip.x, d.clip.y, d.clip.w, d.clip.h);
    } else {
      t.raster.clearClip();
    }
    for (std::size_t i = 0; i + 2 < d.triangles.size(); i += 3) t.raster.fillTriangle(&d.triangles[i]);
  }
  return t.pixels;
}

struct Resolved {
  std::vector<std::uint32_t> pixels;
  std::int64_t written = 0;
};

Resolved resolved(DeferredFrame& frame, const std::vector<Draw>& draws) {
  struct Painter final : DeferredFrame::BarrierPainter {
    Target* target = nullptr;
    std::vector<const Draw*> barriers;
    void drawBarrier(int index) override { target->paintBox(*barriers[static_cast<std::size_t>(index)]); }
  };
  Target t;
  Painter painter;
  painter.target = &t;
  frame.begin(10, 20, 30);
  for (const Draw& d : draws) {
    if (d.barrier) {
      EXPECT_EQ(frame.addBarrier(d.x, d.y, d.w, d.h), static_cast<int>(painter.barriers.size()));
      painter.barriers.push_back(&d);
    } else {
      frame.addTriangles(d.triangles.data(), static_cast<int>(d.triangles.size()), d.clip);
    }
  }
  Resolved r;
  r.written = frame.resolve(t.raster, painter);
  r.pixels = t.pixels;
  return r;
}

// Random frames of opaque and translucent triangles, clips and barriers come out
// exactly as drawn one after another, and no pixel is written twice without a
// barrier or a blend asking for it.
TEST(DeferredFrameTest, FramesComeOutAsDrawnInOrder) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-10.0f, kSize + 10.0f);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> kind(0, 12);
  DeferredFrame frame;  // one frame object for every case: storage is reused
  for (int frameCase = 0; frameCase < 400; ++frameCase) {
    std::vector<Draw> draws;
    const int drawCount = 1 + frameCase % 12;
    for (int i = 0; i < drawCount; ++i) {
      Draw d;
      const int k = kind(random);
      if (k == 0) {
        d.barrier = true;
        d.x = static_cast<int>(coordinate(random));
        d.y = static_cast<int>(coordinate(random));
        d.w = 1 + byte(random) % 30;
        d.h = 1 + byte(random) % 30;
        draws.push_back(d);
        continue;
      }
      if (k == 1) d.clip = {byte(random) % 32, byte(random) % 32, 8 + byte(random) % 40, 8 + byte(random) % 40, true};
      if (k == 2 || k == 3) {
        // A disc as the context draws one: a closed fan from its centre, drawn as one
        // polygon; odd segment counts and off-centre points make rows end between centres.
        const float cx = coordinate(random);
        const float cy = coordinate(random);
        const float radius = 0.5f + static_cast<float>(byte(random)) / 8.0f;
        const int segments = 3 + byte(random) % 30;
        const auto a = static_cast<std::uint8_t>(k == 2 ? 255 : byte(random));
        const auto grey = static_cast<std::uint8_t>(byte(random));
        const auto at = [&](int step) {
          if (step == segments) step = 0;
          const float angle = 6.2831853f * static_cast<float>(step) / static_cast<float>(segments);
          return vertex(cx + radius * std::cos(angle), cy - radius * std::sin(angle), grey, 40, 200, a);
        };
        for (int step = 0; step < segments; ++step) {
          d.triangles.push_back(vertex(cx, cy, grey, 40, 200, a));
          d.triangles.push_back(at(step));
          d.triangles.push_back(at(step + 1));
        }
        draws.push_back(d);
        continue;
      }
      if (k == 10) {
        // A band of quads of one colour side by side (a ground strip, a ring): its pieces
        // meet on each row and are drawn as one span there.
        const auto a = static_cast<std::uint8_t>(byte(random) % 2 == 0 ? 255 : byte(random));
        const auto grey = static_cast<std::uint8_t>(byte(random));
        const int quads = 2 + byte(random) % 8;
        float x = coordinate(random);
        float top = coordinate(random);
        float bottom = coordinate(random);
        for (int q = 0; q < quads; ++q) {
          const float nextX = x + 1.0f + static_cast<float>(byte(random)) / 16.0f;
          const float nextTop = coordinate(random);
          const float nextBottom = coordinate(random);
          const RenderVertex p0 = vertex(x, top, grey, 90, 30, a);
          const RenderVertex p1 = vertex(nextX, nextTop, grey, 90, 30, a);
          const RenderVertex p2 = vertex(nextX, nextBottom, grey, 90, 30, a);
          const RenderVertex p3 = vertex(x, bottom, grey, 90, 30, a);
          d.triangles.insert(d.triangles.end(), {p0, p1, p2, p0, p2, p3});
          x = nextX;
          top = nextTop;
          bottom = nextBottom;
        }
        draws.push_back(d);
        continue;
      }
      if (k == 12) {
        // Upright rectangles of one colour side by side (blocks of a strip, sky bands),
        // split along either diagonal, their sides on pixel centres, near them or
        // anywhere; now and then two halves that do not make the rectangle.
        const auto a = static_cast<std::uint8_t>(byte(random) % 2 == 0 ? 255 : byte(random));
        const auto grey = static_cast<std::uint8_t>(byte(random));
        const auto place = [&](float at) {
          switch (byte(random) % 4) {
            case 0: return std::floor(at) + 0.5f;
            case 1: return std::floor(at) + 0.5f + (byte(random) % 2 == 0 ? 1e-5f : -1e-5f);
            case 2: return std::floor(at);
            default: return at;
          }
        };
        float x = place(coordinate(random));
        const int rectangles = 1 + byte(random) % 4;
        for (int q = 0; q < rectangles; ++q) {
          const float nextX = place(x + 0.3f + static_cast<float>(byte(random)) / 12.0f);
          float top = place(coordinate(random));
          float bottom = place(coordinate(random));
          if (bottom < top) std::swap(top, bottom);
          const RenderVertex tl = vertex(x, top, grey, 200, 90, a);
          const RenderVertex tr = vertex(nextX, top, grey, 200, 90, a);
          const RenderVertex br = vertex(nextX, bottom, grey, 200, 90, a);
          const RenderVertex bl = vertex(x, bottom, grey, 200, 90, a);
          switch (byte(random) % 5) {
            case 0: d.triangles.insert(d.triangles.end(), {tl, tr, br, tl, br, bl}); break;
            case 1: d.triangles.insert(d.triangles.end(), {tr, br, bl, bl, tl, tr}); break;
            case 2: d.triangles.insert(d.triangles.end(), {bl, tl, tr, br, bl, tr}); break;
            case 3: d.triangles.insert(d.triangles.end(), {tl, tr, br, tr, br, bl}); break;  // overlapping halves
            default: d.triangles.insert(d.triangles.end(), {tl, tr, br, tl, tr, br}); break;  // one half twice
          }
          x = nextX;
        }
        draws.push_back(d);
        continue;
      }
      // Triangles of one colour (k == 11) may overlap: opaque ones cover once, translucent
      // ones blend once for each.
      const bool oneColour = k == 11;
      const int oneAlpha = byte(random) % 2 == 0 ? 255 : byte(random);
      const auto oneGrey = static_cast<std::uint8_t>(byte(random));
      const int triangles = 1 + byte(random) % 6;
      for (int t = 0; t < triangles; ++t) {
        if (oneColour) {
          for (int corner = 0; corner < 3; ++corner)
            d.triangles.push_back(vertex(coordinate(random), coordinate(random), oneGrey, oneGrey, 70,
                                         static_cast<std::uint8_t>(oneAlpha)));
          continue;
        }
        // Opaque, translucent, or invisible (alpha 0).
        const int a = k <= 5 ? 255 : k == 9 ? 0 : byte(random);
        const auto r = static_cast<std::uint8_t>(byte(random));
        const auto g = static_cast<std::uint8_t>(byte(random));
        const auto b = static_cast<std::uint8_t>(byte(random));
        for (int corner = 0; corner < 3; ++corner)
          d.triangles.push_back(vertex(coordinate(random), coordinate(random), r, g, b, static_cast<std::uint8_t>(a)));
      }
      draws.push_back(d);
    }
    const std::vector<std::uint32_t> expected = painted(draws);
    // The same frame again and again (a batch like the frame before's gives its kept
    // spans from the third time on, and the batches in front of all that changed give
    // what they left), then with one batch moved by a pixel, then with a barrier's box
    // moved and grown (a counter's text), each twice.
    for (int again = 0; again < 3; ++again) {
      const Resolved got = resolved(frame, draws);
      ASSERT_EQ(got.pixels, expected) << "frame case " << frameCase << ", time " << again;
    }
    Draw& moved = draws[static_cast<std::size_t>(frameCase) % draws.size()];
    for (RenderVertex& v : moved.triangles) v.x += 1.0f;
    for (int again = 0; again < 2; ++again) {
      ASSERT_EQ(resolved(frame, draws).pixels, painted(draws))
          << "frame case " << frameCase << ", one batch moved, time " << again;
    }
    for (std::size_t i = 0; i < draws.size(); ++i) {
      Draw& barrier = draws[(i + static_cast<std::size_t>(frameCase)) % draws.size()];
      if (!barrier.barrier) continue;
      barrier.x += 5;
      barrier.w += 3;
      break;
    }
    for (int again = 0; again < 2; ++again) {
      ASSERT_EQ(resolved(frame, draws).pixels, painted(draws))
          << "frame case " << frameCase << ", a box moved, time " << again;
    }
  }
}

// A screen under a translucent veil (a tutorial mask) and clouds is written once per
// pixel, the veil and clouds folded into the colour beneath; the clear colour only
// where nothing covers it. A speck of dust in front of everything (a short piece, no
// layer over it) is blended over the finished pixels instead: its pixels twice.
TEST(DeferredFrameTest, LayersAreFoldedIntoOneWritePerPixel) {
  const auto quad = [](float x0, float y0, float x1, float y1, std::uint8_t grey, std::uint8_t alpha) {
    Draw d;
    const RenderVertex a = vertex(x0, y0, grey, grey, grey, alpha);
    const RenderVertex b = vertex(x1, y0, grey, grey, grey, alpha);
    const RenderVertex c = vertex(x1, y1, grey, grey, grey, alpha);
    const RenderVertex e = vertex(x0, y1, grey, grey, grey, alpha);
    d.triangles = {a, b, c, a, c, e};
    return d;
  };
  const std::vector<Draw> draws = {
      quad(0, 0, kSize, kSize / 2, 200, 255),          // sky
      quad(0, kSize / 2, kSize, kSize, 100, 255),      // ground
      quad(8, 8, 56, 16, 255, 180),                    // a cloud
      quad(0, 0, kSize, kSize, 0, 150),                // the veil
      quad(40, 80, 80, 112, 40, 255),                  // a button over the veil
      quad(100, 20, 106, 26, 120, 200),                // dust
  };
  DeferredFrame frame;
  const Resolved got = resolved(frame, draws);
  EXPECT_EQ(got.pixels, painted(draws));
  EXPECT_EQ(got.written, kSize * kSize + 6 * 6);

  // Many translucent layers over each other and over one long opaque piece (a trail of
  // dust under a veil): up to a few dozen are still folded into one write per pixel;
  // past that the piece is filled and each layer blended over it, with the same result.
  for (const int layers : {20, 30, 60}) {
    std::vector<Draw> thick = {quad(0, 0, kSize, kSize, 100, 255)};
    for (int i = 0; i < layers; ++i) {
      const float left = static_cast<float>(i % 7);
      thick.push_back(quad(left, 40, left + 40 + static_cast<float>(i % 5) * 10, 48,
                           static_cast<std::uint8_t>(30 + i * 3), static_cast<std::uint8_t>(60 + i)));
    }
    thick.push_back(quad(0, 0, kSize, kSize, 0, 150));  // the veil
    const Resolved folded = resolved(frame, thick);
    EXPECT_EQ(folded.pixels, painted(thick)) << layers << " layers";
    if (layers <= 30) {
      EXPECT_EQ(folded.written, kSize * kSize) << layers << " layers";
    }
  }
}

}  // namespace
