#include "engine/render/ui_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/ui_draw_context.h"
#include "engine/render/ui_material_program.h"
#include "engine/platform/resources.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace {

// 960 x 540 pixels with a 1920 x 1080 canvas: one canvas unit is half a pixel.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

// Screen y grows upwards while the buffer starts with the top row, hence the flip: y 270 lies in
// row 540 - 1 - 270 = 269. Coordinates are cut to whole pixels and must lie inside the image,
// since nothing checks them here. Alpha is dropped.
Pixel atScreen(const std::vector<std::uint8_t>& rgba, float x, float y) {
  const std::size_t row = static_cast<std::size_t>(kHeight - 1 - static_cast<int>(y));
  const std::size_t i = (row * kWidth + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// Also the colour of pixels that nothing has drawn on, so it stands for "not drawn" below.
constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kBlue{0, 0, 255};

// A widget the painter has never heard of: a cross of two bars in its colour.
class Cross : public Graphic {
 public:
  // Lets a test tell a widget that was skipped from one that was asked to draw but left nothing
  // visible.
  int draws = 0;
  void drawUi(UiDrawContext& context) override {
    ++draws;
    const ScreenBox b = UiDrawContext::box(*rectTransform());
    const Vec2 c = b.center();
    context.fillBox({b.left, c.y - 2.0f, b.right, c.y + 2.0f}, drawColor());
    context.fillBox({c.x - 2.0f, b.bottom, c.x + 2.0f, b.top}, drawColor());
  }
};

// A material program of a test: fills the left half of the graphic in "_Tone" grey.
class LeftHalfProgram : public UiMaterialProgram {
 public:
  void draw(UiDrawContext& context, const Graphic& graphic, const Material& m) const override {
    ScreenBox b = UiDrawContext::box(*graphic.rectTransform());
    // The centre is taken from the full box before the right edge moves: a box from 380 to 580 px
    // shrinks to 380 to 480.
    b.right = b.center().x;
    const float tone = m.getFloat("_Tone");
    context.fillBox(b, {tone, tone, tone, 1.0f});
  }
};

class UiPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render_ = RenderSystem::createHeadless(kWidth, kHeight);
    ASSERT_NE(render_, nullptr);
    engine_.addSubsystem(render_.get());
    canvas_ = uitest::makeCanvas({kWidth, kHeight});
  }
  // The engine was given a raw pointer, and render_ is destroyed before engine_ because it is
  // declared after it, so the renderer has to be unregistered first.
  void TearDown() override { engine_.removeSubsystem(render_.get()); }

  // Returns the shared buffer by reference, so pixels must be read before the next call overwrites
  // them. A failed capture is recorded as a test failure, but the test goes on.
  const std::vector<std::uint8_t>& capture() {
    EXPECT_TRUE(render_->capture(rgba_));
    return rgba_;
  }

  Engine engine_;
  std::unique_ptr<RenderSystem> render_;
  Canvas* canvas_ = nullptr;
  std::vector<std::uint8_t> rgba_;
};

TEST_F(UiPainterTest, NewWidgetDrawsInHierarchyOrderAndIsClipped) {
  // Screen centre is (480, 270). The cross is 200 x 200 units (100 px), at the centre.
  RectTransform* crossRect = uitest::makeRect("Cross", canvas_->transform(), {0, 0}, {200, 200});
  auto* cross = crossRect->gameObject()->addComponent<Cross>();
  cross->color = Color::fromRgba8(255, 0, 0);
  // A later sibling covers it; a masked one outside its mask draws nothing.
  RectTransform* cover = uitest::makeRect("Cover", canvas_->transform(), {60, 0}, {40, 40});
  // 60 units to the right are 30 px and 40 units are 20 px, so the cover hides x 500 to 520 of the
  // horizontal bar.
  cover->gameObject()->addComponent<Image>()->color = Color::fromRgba8(0, 0, 255);
  RectTransform* viewport = uitest::makeRect("Viewport", canvas_->transform(), {-300, 0}, {100, 100});
  viewport->gameObject()->addComponent<RectMask2D>();
  RectTransform* clipped = uitest::makeRect("Clipped", viewport, {0, 0}, {400, 400});
  clipped->gameObject()->addComponent<Cross>()->color = Color::fromRgba8(255, 0, 0);

  const auto& img = capture();
  // The bars are 4 px thick and reach 50 px from the centre, so an offset of 40 still hits them.
  EXPECT_EQ(atScreen(img, 480, 270 + 40), kRed);   // vertical bar
  EXPECT_EQ(atScreen(img, 480 + 40, 270), kRed);   // horizontal bar
  EXPECT_EQ(atScreen(img, 480 + 30, 270), kBlue);  // under the later sibling
  // Inside the widget's box but off both bars: this stays black only if the widget's own shape is
  // drawn and not a filled rectangle.
  EXPECT_EQ(atScreen(img, 480 + 40, 270 + 40), kBlack);
  // Clipped cross: centre (330, 270), mask 50 px wide; its bars reach 100 px out.
  EXPECT_EQ(atScreen(img, 330, 270 + 20), kRed);
  EXPECT_EQ(atScreen(img, 330, 270 + 40), kBlack);
  EXPECT_EQ(atScreen(img, 330 + 40, 270), kBlack);

  // Disabled or on an inactive object: not drawn, not even asked.
  const int before = cross->draws;
  cross->setEnabled(false);
  EXPECT_EQ(atScreen(capture(), 480, 270 + 40), kBlack);
  // Enabled again, so that only the inactive object can keep the next capture from drawing it.
  cross->setEnabled(true);
  crossRect->gameObject()->setActive(false);
  EXPECT_EQ(atScreen(capture(), 480, 270 + 40), kBlack);
  EXPECT_EQ(cross->draws, before);
}

TEST_F(UiPainterTest, MaterialProgramsReplaceTheShapeByName) {
  // Static storage keeps the program alive after this test, for as long as its name may be looked
  // up.
  static const LeftHalfProgram leftHalf;
  UiMaterialProgram::add("TestLeftHalf", leftHalf);
  RectTransform* rt = uitest::makeRect("Image", canvas_->transform(), {0, 0}, {400, 200});
  auto* image = rt->gameObject()->addComponent<Image>();
  image->color = Color::fromRgba8(0, 0, 255);
  auto material = std::make_shared<Material>();
  material->setFloat("_Tone", 1.0f);
  image->material = material;

  struct Case {
    const char* shader;
    Pixel left;
    Pixel right;
  };
  const Case cases[] = {
      {"TestLeftHalf", {255, 255, 255}, kBlack},
      {"NoSuchProgram", kBlue, kBlue},  // unknown: the plain shape
      {"", kBlue, kBlue},
  };
  for (const Case& c : cases) {
    // The image shares this material through a shared_ptr, so the next capture sees the new shader
    // name without assigning the material again.
    material->shader = c.shader;
    const auto& img = capture();
    // The image is 200 px wide, so 50 px to either side of the centre samples the middle of each
    // half.
    EXPECT_EQ(atScreen(img, 480 - 50, 270), c.left) << c.shader;
    EXPECT_EQ(atScreen(img, 480 + 50, 270), c.right) << c.shader;
  }
}

TEST_F(UiPainterTest, GuideMaskWithParametersOutOfRangeStaysDrawable) {
  registerRenderTypes();
  // Covers the whole screen, so a black pixel can only come from the hole.
  RectTransform* rt = uitest::makeRect("Mask", canvas_->transform(), {0, 0}, {1920, 1080});
  auto* image = rt->gameObject()->addComponent<Image>();
  image->color = Color::white();
  auto material = std::make_shared<Material>();
  material->shader = "GuideMask";
  image->material = material;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr Pixel kWhite{255, 255, 255};
  struct Case {
    const char* what;
    Vec4 center;
    float radius;
    Pixel atCentre;
    Pixel atCorner;
  };
  // White is the mask's own colour, black the background seen through the hole. The radius counts
  // by its size, so -1e30 opens the whole screen just as infinity does, while a NaN radius or a
  // centre that is not finite leaves no hole at all.
  const Case cases[] = {
      {"infinite radius masks nothing", {}, kInf, kBlack, kBlack},
      {"NaN radius is no hole", {}, kNaN, kWhite, kWhite},
      {"NaN centre masks everything", {kNaN, 0, 0, 0}, 100.0f, kWhite, kWhite},
      {"infinite centre masks everything", {kInf, 0, 0, 0}, 100.0f, kWhite, kWhite},
      {"huge negative radius counts as its size", {}, -1e30f, kBlack, kBlack},
  };
  for (const Case& c : cases) {
    material->setVector("_Center", c.center);
    material->setFloat("_Slider", c.radius);
    const auto& img = capture();
    EXPECT_EQ(atScreen(img, 480, 270), c.atCentre) << c.what;
    EXPECT_EQ(atScreen(img, 5, 5), c.atCorner) << c.what;
  }
}

// The painter keeps its walk of the trees between frames. After each kind of change
// to the trees a frame drawn with the kept walk equals one drawn by a new painter,
// which walks them for the first time.
TEST_F(UiPainterTest, KeptWalkFollowsEveryChangeOfTheTrees) {
  auto box = [](const std::string& name, Transform* parent, Vec2 at, Vec2 size, Color c) {
    RectTransform* rt = uitest::makeRect(name, parent, at, size);
    rt->gameObject()->addComponent<Image>()->color = c;
    return rt;
  };
  const Color red = Color::fromRgba8(255, 0, 0);
  const Color green = Color::fromRgba8(0, 255, 0);
  const Color blue = Color::fromRgba8(0, 0, 255, 160);
  RectTransform* a = box("A", canvas_->transform(), {-400, 0}, {300, 300}, red);
  RectTransform* b = box("B", canvas_->transform(), {-300, 50}, {300, 300}, green);
  RectTransform* viewport = box("Viewport", canvas_->transform(), {300, 0}, {200, 200}, blue);
  auto* mask = viewport->gameObject()->addComponent<RectMask2D>();
  RectTransform* inner = box("Inner", viewport, {50, 50}, {400, 100}, red);
  RectTransform* deep = box("Deep", inner, {0, 0}, {100, 400}, green);
  // A second root canvas drawn after the first.
  GameObject* otherGo = GameObject::createWith<RectTransform>("Other");
  auto* other = otherGo->addComponent<Canvas>();
  other->sortingOrder = 5;
  RectTransform* top = box("Top", otherGo->transform(), {-350, -50}, {100, 100}, blue);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"nothing", [] {}},
      {"object off", [&] { a->gameObject()->setActive(false); }},
      {"object on", [&] { a->gameObject()->setActive(true); }},
      {"parent off", [&] { viewport->gameObject()->setActive(false); }},
      {"parent on", [&] { viewport->gameObject()->setActive(true); }},
      {"graphic disabled", [&] { b->gameObject()->getComponent<Image>()->setEnabled(false); }},
      {"graphic enabled", [&] { b->gameObject()->getComponent<Image>()->setEnabled(true); }},
      {"sibling order", [&] { a->setAsLastSibling(); }},
      {"moved", [&] { b->setAnchoredPosition({-200, -100}); }},
      {"mask disabled", [&] { mask->setEnabled(false); }},
      {"mask enabled", [&] { mask->setEnabled(true); }},
      {"re-parented out of the mask", [&] { deep->setParent(canvas_->transform(), true); }},
      {"re-parented into the mask", [&] { a->setParent(inner, true); }},
      {"component added", [&] { deep->gameObject()->addComponent<Cross>()->color = blue; }},
      {"component destroyed", [&] { GameObject::destroy(b->gameObject()->getComponent<Image>()); }},
      {"object destroyed", [&] { GameObject::destroy(inner->gameObject()); }},
      {"new object", [&] { box("New", viewport, {0, -50}, {500, 50}, green); }},
      {"other canvas off", [&] { other->setEnabled(false); }},
      {"other canvas on", [&] { other->setEnabled(true); }},
      {"other canvas under the first", [&] { otherGo->transform()->setParent(canvas_->transform(), false); }},
      {"nested canvas moved out", [&] { otherGo->transform()->setParent(nullptr, false); }},
      {"top moved to the other canvas", [&] { top->setParent(viewport, true); }},
  };
  for (const Change& change : changes) {
    change.apply();
    engine_.runFrames(1, 1.0 / 60.0);  // destruction happens at the end of a frame
    const std::vector<std::uint8_t> kept = capture();
    std::unique_ptr<RenderSystem> fresh = RenderSystem::createHeadless(kWidth, kHeight);
    std::vector<std::uint8_t> walked;
    ASSERT_TRUE(fresh->capture(walked));
    EXPECT_TRUE(kept == walked) << change.what;
  }
}

// A text wholly above or below the canvas is not measured or drawn; one whose lines
// reach into the canvas from outside its rectangle's edge still is, to the pixel:
// moved by whole pixels, it draws the rows that stay on the canvas as it drew them.
TEST_F(UiPainterTest, TextsReachingTheCanvasFromOutsideAreDrawn) {
  if (!Resources::findFont("Fonts/SIMHEI")) GTEST_SKIP() << "no font on this machine";
  RectTransform* rt = uitest::makeRect("Text", canvas_->transform(), {0, 0}, {600, 20});
  auto* text = rt->gameObject()->addComponent<Text>();
  text->font = "Fonts/SIMHEI";
  text->fontSize = 80;  // 40 px, lines about 40 px high
  text->text = "Ag\n<size=40>jQ</size>";
  auto inkRows = [](const std::vector<std::uint8_t>& img, int& first, int& last) {
    first = kHeight;
    last = -1;
    for (int row = 0; row < kHeight; ++row) {
      for (int x = 0; x < kWidth; ++x) {
        if (img[(static_cast<std::size_t>(row) * kWidth + static_cast<std::size_t>(x)) * 4] != 0) {
          first = std::min(first, row);
          last = std::max(last, row);
          break;
        }
      }
    }
  };
  struct Case {
    TextAnchor alignment;
    const char* what;
  };
  const Case cases[] = {{TextAnchor::UpperCenter, "upper"}, {TextAnchor::MiddleCenter, "middle"},
                        {TextAnchor::LowerLeft, "lower"}};
  // A centred block of an odd height starts half a pixel off the grid, and rows round
  // half away from zero, differently above and below the canvas's edge: such a block
  // is moved half a pixel (one canvas unit) onto the grid.
  Renderer& renderer = render_->renderer();
  const int font = renderer.fontId("Fonts/SIMHEI");
  const int total = renderer.measureText(font, 40, false, " ").height + renderer.measureText(font, 20, false, " ").height;
  const float centredOnGrid = total % 2 == 1 ? 1.0f : 0.0f;
  for (const Case& c : cases) {
    text->alignment = c.alignment;
    const float onGrid = c.alignment == TextAnchor::MiddleCenter ? centredOnGrid : 0.0f;
    rt->setAnchoredPosition({0, onGrid});
    const std::vector<std::uint8_t> centred = capture();
    int first = 0;
    int last = 0;
    inkRows(centred, first, last);
    ASSERT_LE(first, last) << c.what;
    // Moves (canvas units: two per pixel) that leave 1 and 10 rows on the canvas at
    // the bottom and at the top, and none.
    const int downTo1 = kHeight - 1 - first;
    const int downTo10 = kHeight - 10 - first;
    const int upTo1 = last;
    const int upTo10 = last - 9;
    const int moves[] = {-downTo1, -downTo10, upTo1, upTo10, -(downTo1 + 1), upTo1 + 1};
    for (int move : moves) {
      rt->setAnchoredPosition({0, onGrid + static_cast<float>(2 * move)});
      const std::vector<std::uint8_t> moved = capture();
      bool same = true;
      int inked = 0;
      for (int row = 0; row < kHeight; ++row) {
        const int from = row + move;  // screen rows grow downwards; a move up is a lower row
        for (int x = 0; x < kWidth; ++x) {
          const std::uint8_t v = moved[(static_cast<std::size_t>(row) * kWidth + static_cast<std::size_t>(x)) * 4];
          const std::uint8_t want =
              from >= 0 && from < kHeight
                  ? centred[(static_cast<std::size_t>(from) * kWidth + static_cast<std::size_t>(x)) * 4]
                  : 0;
          same = same && v == want;
          inked += v != 0 ? 1 : 0;
        }
      }
      EXPECT_TRUE(same) << c.what << " moved " << move << " px";
      const bool offCanvas = move == -(downTo1 + 1) || move == upTo1 + 1;
      EXPECT_EQ(inked == 0, offCanvas) << c.what << " moved " << move << " px";
    }
  }
}

// What an Image draws, drawn without anything kept between frames: its rectangle (or the
// circle in it) through the draw context's own helpers, from the transform as it is now.
class PlainShape : public Graphic {
 public:
  bool circle = false;
  void drawUi(UiDrawContext& context) override {
    const RectTransform& rt = *rectTransform();
    if (!circle) {
      context.fillRect(rt, drawColor());
      return;
    }
    const Rect r = rt.rect();
    const float radius = std::min(r.width, r.height) * 0.5f * UiDrawContext::pixelsPerUnit(rt);
    context.shapes().fillCircle(UiDrawContext::pointInRect(rt, {0.5f, 0.5f}), radius, drawColor(),
                                std::clamp(static_cast<int>(radius * 0.5f), 16, 96));
  }
};

// An image keeps where its rectangle was drawn while nothing moved it. After each kind
// of move, here or above it, it draws the pixels that the same shape drawn afresh does.
TEST_F(UiPainterTest, ImagesFollowEveryMoveOfTheirRectangles) {
  RectTransform* parent = uitest::makeRect("Parent", canvas_->transform(), {-100, 50}, {600, 400});
  RectTransform* box = uitest::makeRect("Box", parent, {50, -30}, {200, 120});
  RectTransform* disc = uitest::makeRect("Disc", parent, {-150, 60}, {90, 140});
  auto* boxImage = box->gameObject()->addComponent<Image>();
  auto* discImage = disc->gameObject()->addComponent<Image>();
  discImage->shape = ImageShape::Circle;
  auto* boxPlain = box->gameObject()->addComponent<PlainShape>();
  auto* discPlain = disc->gameObject()->addComponent<PlainShape>();
  discPlain->circle = true;
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"nothing", [] {}},
      {"parent moved", [&] { parent->setAnchoredPosition({120, -40}); }},
      {"parent resized, child stretched", [&] {
         box->setAnchorMin({0.1f, 0.2f});
         box->setAnchorMax({0.6f, 0.5f});
         parent->setSizeDelta({700, 300});
       }},
      {"own pivot", [&] { disc->setPivot({0.0f, 1.0f}); }},
      {"own size", [&] { disc->setSizeDelta({160, 60}); }},
      {"parent rotated", [&] { parent->setLocalRotation(20.0f); }},
      {"parent scaled", [&] { parent->setLocalScale({1.5f, 0.75f, 1.0f}); }},
      {"screen resized", [&] { Input::setScreenSize({800.0f, 540.0f}); }},
      {"re-parented", [&] { disc->setParent(canvas_->transform(), true); }},
      {"local position", [&] { box->setLocalPosition({10.0f, 20.0f, 0.0f}); }},
  };
  for (const Change& change : changes) {
    change.apply();
    boxImage->setEnabled(true);
    discImage->setEnabled(true);
    boxPlain->setEnabled(false);
    discPlain->setEnabled(false);
    const std::vector<std::uint8_t> kept = capture();
    boxImage->setEnabled(false);
    discImage->setEnabled(false);
    boxPlain->setEnabled(true);
    discPlain->setEnabled(true);
    const std::vector<std::uint8_t> fresh = capture();
    EXPECT_TRUE(kept == fresh) << change.what;
    EXPECT_NE(std::count(kept.begin(), kept.end(), 255), 0) << change.what;
  }
  Input::setScreenSize({kWidth, kHeight});
}

}  // namespace
