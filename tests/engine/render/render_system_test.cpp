#include "engine/render/render_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/data/asset.h"
#include "engine/data/data_types.h"
#include "engine/data/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/shape_renderers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_types.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

struct Pixel {
  int r, g, b, a;
  int brightness() const { return r + g + b; }
};

Pixel at(const std::vector<std::uint8_t>& rgba, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Screen point (origin bottom-left) to a pixel of the image (origin top-left).
Pixel atScreen(const std::vector<std::uint8_t>& rgba, Vec2 p) {
  return at(rgba, static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
}

void registerAll() {
  registerDataTypes();
  registerUiTypes();
  registerRenderTypes();
}

// A camera object at `position` looking along +z, clearing to `background`.
Camera* addCamera(Vec3 position, Color background) {
  GameObject* cameraObject = GameObject::create("Camera");
  cameraObject->transform()->setPosition(position);
  auto* camera = cameraObject->addComponent<Camera>();
  camera->backgroundColor = background;
  return camera;
}

TEST(RenderSystemTest, ShowcaseSceneRendersTextShapesAndTheGuideHole) {
  Engine engine;
  registerAll();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  ASSERT_NE(render, nullptr);
  engine.addSubsystem(render.get());

  SceneBuild build = loadSceneFile("UiShowcase");
  ASSERT_TRUE(build.error.empty()) << build.error;
  engine.adopt(build.objects);
  engine.runFrames(3);

  const std::filesystem::path png =
      std::filesystem::temp_directory_path() / ("bikegame_ui_showcase-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(render->savePng(png.string()));
  ASSERT_TRUE(std::filesystem::exists(png));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);

  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(render->capture(rgba));
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < rgba.size(); i += 4 * 37) {
    colours.insert(static_cast<std::uint32_t>(rgba[i] >> 4) << 8 | static_cast<std::uint32_t>(rgba[i + 1] >> 4) << 4 |
                   static_cast<std::uint32_t>(rgba[i + 2] >> 4));
  }
  EXPECT_GT(colours.size(), 20u);

  // The guide hole sits on the start button: inside it the green button shows at full
  // brightness; the same button colour elsewhere would be darkened by the mask.
  GameObject* start = GameObject::find("Canvas/StartButton");
  ASSERT_NE(start, nullptr);
  Vec3 corners[4];
  static_cast<RectTransform*>(start->transform())->getWorldCorners(corners);
  const Vec2 holeCentre = ((corners[0] + corners[2]) * 0.5f).xy();
  const Pixel inHole = atScreen(rgba, holeCentre + Vec2{-60.0f, 20.0f});
  EXPECT_GT(inHole.g, 140);                                      // the button's green, undimmed
  const Pixel masked = atScreen(rgba, {kWidth - 30.0f, 30.0f});  // bottom-right corner, under the mask
  EXPECT_LT(masked.brightness(), inHole.brightness() / 2);
  std::remove(png.string().c_str());
  // The cached material is an Object: release it while the object table still exists.
  AssetDatabase::clearCache();
}

TEST(RenderSystemTest, GuideMaskFollowsItsParameters) {
  Engine engine;
  registerAll();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  engine.addSubsystem(render.get());
  Input::setScreenSize({kWidth, kHeight});
  GameObject* canvasObject = GameObject::createWith<RectTransform>("Canvas");
  canvasObject->addComponent<Canvas>();
  GameObject* overlay = GameObject::createWith<RectTransform>("Mask", canvasObject->transform());
  auto* rt = static_cast<RectTransform*>(overlay->transform());
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({1, 1});
  rt->setSizeDelta({});
  auto* image = overlay->addComponent<Image>();
  image->color = Color::black();
  auto material = std::make_shared<Material>();
  material->shader = "GuideMask";
  material->setVector("_Center", {400.0f, 200.0f, 0.0f, 0.0f});  // canvas units from the centre
  material->setFloat("_Slider", 100.0f);
  image->material = material;

  std::vector<std::uint8_t> rgba;
  struct Case {
    const char* hole;
    Vec2 inside;  // screen pixels (canvas scale 0.5)
    Vec2 outside;
  };
  const Case cases[] = {
      {"Circle", {480 + 200, 270 + 100 + 40}, {480 + 200 + 40, 270 + 100 + 40}},
      {"Rect", {480 + 200 + 60, 270 + 100 + 20}, {480 + 200, 270 + 100 + 40}},
  };
  material->setFloat("_SliderX", 140.0f);
  material->setFloat("_SliderY", 60.0f);
  for (const Case& c : cases) {
    material->hole = c.hole;
    // No camera: the frame is cleared to black, so a white mask shows where it draws.
    image->color = Color::white();
    ASSERT_TRUE(render->capture(rgba));
    EXPECT_LT(atScreen(rgba, c.inside).brightness(), 30) << c.hole;
    EXPECT_GT(atScreen(rgba, c.outside).brightness(), 700) << c.hole;
    image->color = Color::black();
  }
}

TEST(RenderSystemTest, WorldShapesDrawThroughThePerspectiveCamera) {
  Engine engine;
  registerAll();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  engine.addSubsystem(render.get());
  Camera* camera = addCamera({0, 0, -10}, Color::black());

  GameObject* disc = GameObject::create("Disc");
  disc->transform()->setPosition({2, 1, 0});
  auto* circle = disc->addComponent<CircleRenderer>();
  circle->radius = 0.5f;
  circle->color = {1, 0, 0, 1};

  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(render->capture(rgba));
  const Vec3 screen = camera->worldToScreenPoint({2, 1, 0});
  EXPECT_GT(atScreen(rgba, screen.xy()).r, 200);
  EXPECT_LT(atScreen(rgba, {10, 10}).r, 10);

  // Moving the camera away in z zooms out: the disc's edge pulls toward its centre.
  const float ppuNear = camera->pixelsPerUnit(10.0f);
  camera->transform()->setPosition({0, 0, -20});
  EXPECT_NEAR(camera->pixelsPerUnit(20.0f), ppuNear * 0.5f, 1e-3f);
  const Vec3 far = camera->worldToScreenPoint({2, 1, 0});
  EXPECT_LT(far.x - kWidth * 0.5f, screen.x - kWidth * 0.5f);
  const Vec3 back = camera->screenToWorldPoint(far);
  EXPECT_NEAR(back.x, 2.0f, 1e-3f);
  EXPECT_NEAR(back.y, 1.0f, 1e-3f);
}

// A ground of many segments, in two strips that meet, shows no background through it:
// below its surface every pixel of every column is the ground's, at vertices and where
// the strips meet too, with the vertices at fractions of a pixel.
TEST(RenderSystemTest, FilledStripsShowNoSeamsAtVerticesOrWhereTheyMeet) {
  Engine engine;
  registerAll();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  engine.addSubsystem(render.get());
  addCamera({0.0137f, 0.371f, -9.713f}, Color::fromRgba8(0, 0, 255));
  const Color dirt = Color::fromRgba8(200, 120, 40);
  auto strip = [&](float fromX, float toX, float baseY) {
    GameObject* o = GameObject::create("Ground");
    auto* r = o->addComponent<FilledStripRenderer>();
    r->color = dirt;
    r->lineColor = dirt;
    r->baseY = baseY;
    constexpr int kSegments = 97;
    for (int i = 0; i <= kSegments; ++i) {
      const float x = fromX + (toX - fromX) * static_cast<float>(i) / kSegments;
      // Slopes, with a flat run every few segments (a flat segment is an upright
      // rectangle, which a back end may fill by another rule than triangles).
      const float y = i % 5 < 2 ? -1.0f : -1.0f + 0.8f * std::sin(x * 1.7f) + 0.05f * static_cast<float>(i % 3);
      r->points.push_back({x, y});
    }
  };
  strip(-12.0f, 0.0f, -20.0f);
  strip(0.0f, 12.0f, -30.0f);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(render->capture(rgba));
  int seamPixels = 0;
  for (int x = 0; x < kWidth; ++x) {
    int y = 0;
    while (y < kHeight && at(rgba, x, y).b > 200) ++y;  // sky down to the surface
    ASSERT_LT(y, kHeight - 50) << "no ground in column " << x;
    for (; y < kHeight; ++y) seamPixels += at(rgba, x, y).b > 100 ? 1 : 0;
  }
  EXPECT_EQ(seamPixels, 0);
}

// Shapes wholly off screen cost nothing: a ground a hundred times longer sends the
// triangles of its visible part only, and the picture is the same.
TEST(RenderSystemTest, OffScreenShapesSendNoTriangles) {
  Engine engine;
  registerAll();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  engine.addSubsystem(render.get());
  addCamera({0, 0, -10}, Color::black());
  auto* ground = GameObject::create("Ground")->addComponent<FilledStripRenderer>();
  ground->color = {0, 1, 0, 1};
  auto* rope = GameObject::create("Rope")->addComponent<LineStripRenderer>();
  rope->color = {1, 0, 0, 1};
  auto* dust = GameObject::create("Dust")->addComponent<CircleRenderer>();
  dust->transform()->setPosition({500, 0, 0});
  const auto build = [&](int points) {
    ground->points.clear();
    rope->points.clear();
    for (int i = 0; i < points; ++i) {
      const float x = -10.0f + 0.5f * static_cast<float>(i);
      ground->points.push_back({x, -2.0f + 0.3f * std::sin(x)});
      rope->points.push_back({x, 2.0f + 0.3f * std::cos(x)});
    }
  };

  build(60);
  std::vector<std::uint8_t> shortTrack;
  ASSERT_TRUE(render->capture(shortTrack));
  const int shortTriangles = render->renderer().frameStats().triangles;
  build(6000);
  std::vector<std::uint8_t> longTrack;
  ASSERT_TRUE(render->capture(longTrack));
  const FrameStats longStats = render->renderer().frameStats();

  EXPECT_GT(shortTriangles, 100);
  EXPECT_LE(longStats.triangles, shortTriangles + 8);
  EXPECT_EQ(longStats.blendedTriangles, 0);
  EXPECT_EQ(longTrack, shortTrack);
  EXPECT_GT(atScreen(longTrack, {kWidth * 0.5f, 20}).g, 200);
}

// Opaque shapes overwrite, translucent ones blend over them, in the order drawn: a
// rectangle, a triangle fan after it in the same batch, and a translucent square.
TEST(RenderSystemTest, OpaqueShapesOverwriteAndTranslucentOnesBlend) {
  Engine engine;
  registerAll();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  engine.addSubsystem(render.get());
  Camera* camera = addCamera({0, 0, -10}, Color::black());
  const auto square = [](const char* name, Vec2 centre, float half, Color color, int order) {
    auto* p = GameObject::create(name)->addComponent<PolygonRenderer>();
    p->transform()->setPosition({centre.x, centre.y, 0});
    p->points = {{-half, -half}, {-half, half}, {half, half}, {half, -half}};
    p->color = color;
    p->sortingOrder = order;
  };
  square("Red", {-2, 0}, 1.0f, {1, 0, 0, 1}, 0);
  square("Blue", {-2, 0}, 0.5f, {0, 0, 1, 0.5f}, 2);
  auto* disc = GameObject::create("Disc")->addComponent<CircleRenderer>();
  disc->transform()->setPosition({2, 0, 0});
  disc->color = {0, 1, 0, 1};
  disc->sortingOrder = 1;

  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(render->capture(rgba));
  const Pixel red = atScreen(rgba, camera->worldToScreenPoint({-2.8f, 0.8f, 0}).xy());
  const Pixel mixed = atScreen(rgba, camera->worldToScreenPoint({-2, 0, 0}).xy());
  const Pixel green = atScreen(rgba, camera->worldToScreenPoint({2, 0, 0}).xy());
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.b, 0);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  EXPECT_EQ(green.g, 255);
  EXPECT_EQ(render->renderer().frameStats().blendedTriangles, 2);
}

// Drawables are drawn by their order, then in the order they were made, read afresh
// every frame: a shape whose order changes moves over or under another at once.
TEST(RenderSystemTest, DrawOrderIsReadEveryFrame) {
  Engine engine;
  registerAll();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  engine.addSubsystem(render.get());
  Camera* camera = addCamera({0, 0, -10}, Color::black());
  const auto square = [](const char* name, Color color) {
    auto* p = GameObject::create(name)->addComponent<PolygonRenderer>();
    p->points = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    p->color = color;
    return p;
  };
  PolygonRenderer* red = square("Red", {1, 0, 0, 1});
  PolygonRenderer* blue = square("Blue", {0, 0, 1, 1});
  const auto top = [&] {
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(render->capture(rgba));
    return atScreen(rgba, camera->worldToScreenPoint({0, 0, 0}).xy()).r == 255 ? "red" : "blue";
  };
  const struct {
    int red, blue;
    const char* top;
  } cases[] = {{0, 0, "blue"}, {5, 0, "red"}, {-1, 0, "blue"}, {3, 3, "blue"}, {4, 3, "red"}};
  for (const auto& c : cases) {
    red->sortingOrder = c.red;
    blue->sortingOrder = c.blue;
    EXPECT_STREQ(top(), c.top) << "red " << c.red << ", blue " << c.blue;
  }
}

// A headless run that wants only its last frame: nothing is drawn until asked for.
TEST(RenderSystemTest, DrawsOnlyTheFramesAskedFor) {
  Engine engine;
  registerAll();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  engine.addSubsystem(render.get());
  render->setDrawsEveryFrame(false);
  addCamera({0, 0, -10}, Color::black());
  auto* disc = GameObject::create("Disc")->addComponent<CircleRenderer>();
  disc->color = {1, 0, 0, 1};

  const auto screenshot =
      (std::filesystem::temp_directory_path() / ("bikegame_captured-" + std::to_string(getpid()) + ".png")).string();
  engine.runFrames(3);
  EXPECT_EQ(render->renderer().frameStats().triangles, 0);
  EXPECT_FALSE(render->saveCapturedPng(screenshot));
  render->captureNextFrame();
  engine.runFrames(1);
  EXPECT_GT(render->renderer().frameStats().triangles, 0);
  engine.runFrames(1);
  EXPECT_TRUE(render->saveCapturedPng(screenshot));
  EXPECT_GT(std::filesystem::file_size(screenshot), 100u);
  std::filesystem::remove(screenshot);
}

}  // namespace
