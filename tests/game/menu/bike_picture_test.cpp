/*
 * Checks how a picture made of shapes is read from scene JSON. The text goes through
 * loadSceneFromText, the engine adopts the objects it built, and the BikePicture is then fetched
 * by object name to inspect its shapes. A shape that cannot be drawn must fail the whole load,
 * with an error that names the file and the reason.
 */
#include "game/menu/bike_picture.h"

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/scene_loader.h"

namespace {

// The shapes text is spliced in as it is, so it must be a complete JSON value; this also lets a
// test pass elements of the wrong type, such as [3].
std::string sceneWith(const std::string& shapes) {
  return R"({"objects": [{"id": "c", "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
    "children": [{"id": "p", "name": "Picture", "rect": {"sizeDelta": [280, 285]},
      "components": [{"type": "BikePicture", "boxMin": [-1.4, -0.95], "boxSize": [2.8, 2.85],
                      "shapes": )" +
         shapes + "}]}]}]}";
}

class BikePictureTest : public ::testing::Test {
 protected:
  // Registration is done here, before a test body can load a scene that refers to components by
  // type name.
  BikePictureTest() { registerAllTypes(); }
  Engine engine;
};

TEST_F(BikePictureTest, ReadsPolygonsLinesAndSpokedWheels) {
  SceneBuild build = loadSceneFromText("picture.json", sceneWith(R"([
      {"polygon": [[0, 0], [1, 0], [1, 1]], "color": "#FF0000", "outline": "#000000", "outlineWidth": 0.03},
      {"line": [[0, 0], [0.5, 0.5]], "width": 0.08, "color": "#888888"},
      {"circle": [-0.85, -0.45], "radius": 0.4, "spokes": 6, "spokeColor": "#CCCCCC", "spokeWidth": 0.03}])"));
  ASSERT_EQ(build.error, "");
  engine.adopt(build.objects);
  auto* picture = GameObject::find("Picture")->getComponent<BikePicture>();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->shapes.size(), 3u);
  EXPECT_EQ(picture->shapes[0].kind, BikeShape::Kind::Polygon);
  EXPECT_FLOAT_EQ(picture->shapes[0].outlineWidth, 0.03f);
  EXPECT_EQ(picture->shapes[1].kind, BikeShape::Kind::Line);
  EXPECT_FLOAT_EQ(picture->shapes[1].width, 0.08f);
  EXPECT_EQ(picture->shapes[2].kind, BikeShape::Kind::Circle);
  EXPECT_EQ(picture->shapes[2].spokes, 6);
  // The scene text does not mention raycastTarget, so false is what a BikePicture gets without
  // being told.
  EXPECT_FALSE(picture->raycastTarget);
}

TEST_F(BikePictureTest, RefusesShapesItCannotDraw) {
  // The counts lie one step outside the limits: 2 points for a polygon, 1 for a line and 65
  // spokes. The second string need only be part of the error.
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"polygon": [[0, 0], [1, 0]]}])", "polygon: needs 3 points or more"},
      {R"([{"line": [[0, 0]]}])", "line: needs 2 points or more"},
      {R"([{"circle": [0, 0], "spokes": 65}])", "spokes: must be 0 to 64"},
      {R"([{"square": 1}])", "a shape needs \"polygon\", \"line\" or \"circle\""},
      {R"([3])", "expected a shape object"},
      {R"([{"circle": [0, 0], "color": "red"}])", "color"},
  };
  for (const auto& [shapes, reason] : cases) {
    SceneBuild build = loadSceneFromText("picture.json", sceneWith(shapes));
    EXPECT_NE(build.error.find(reason), std::string::npos) << shapes << " -> " << build.error;
    EXPECT_NE(build.error.find("picture.json"), std::string::npos) << build.error;
    EXPECT_TRUE(build.objects.empty());
  }
}

}  // namespace
