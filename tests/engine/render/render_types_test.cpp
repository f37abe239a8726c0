/*
 * Checks that a material asset loaded from JSON carries its shader name, hole shape and named
 * parameters, and that an unknown shape is refused.
 */
#include "engine/render/render_types.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "tests/engine/data/data_test_types.h"

namespace {

TEST(RenderTypesTest, GuideMaskMaterialsLoadTheirHoleAndRefuseUnknownShapes) {
  registerRenderTypes();
  data_test::FixtureRoots roots;
  std::string error;
  const auto rect = AssetDatabase::load<Material>("materials/RectHole", error);
  ASSERT_NE(rect, nullptr) << error;
  EXPECT_EQ(rect->shader, "GuideMask");
  EXPECT_EQ(rect->hole, "Rect");
  EXPECT_EQ(rect->getVector("_Center"), (Vec4{10, -20, 0, 0}));
  EXPECT_FLOAT_EQ(rect->getFloat("_SliderY"), 50.0f);

  // Shape names are case-sensitive, and the message must name the file, the field, the accepted
  // values and the value found.
  EXPECT_EQ(AssetDatabase::load<Material>("materials/LowerCaseHole", error), nullptr);
  EXPECT_EQ(error, "data/materials/LowerCaseHole.json: hole: expected \"Circle\" or \"Rect\", got \"rect\"");
}

}  // namespace
