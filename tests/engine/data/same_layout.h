#pragma once

// Builds scene data twice, once holding the rectangles' layout until every field is
// bound and once laying out at every field, and checks that both give the same objects
// with bit for bit the same transforms.

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/scene_builder.h"
#include "engine/ui/rect_transform.h"

namespace data_test {

inline std::string bitsOf(Vec2 v) {
  return std::to_string(std::bit_cast<std::uint32_t>(v.x)) + "," + std::to_string(std::bit_cast<std::uint32_t>(v.y));
}

inline std::string bitsOf(Vec3 v) {
  return bitsOf(Vec2{v.x, v.y}) + "," + std::to_string(std::bit_cast<std::uint32_t>(v.z));
}

// Everything a transform keeps, as bit patterns.
inline std::string layoutOf(const GameObject& o) {
  const Transform* t = o.transform();
  std::string s = o.name() + " position " + bitsOf(t->localPosition()) + " rotation " +
                  std::to_string(std::bit_cast<std::uint32_t>(t->localRotation())) + " scale " + bitsOf(t->localScale());
  if (const RectTransform* r = RectTransform::of(t)) {
    const Rect rect = r->rect();
    s += " anchors " + bitsOf(r->anchorMin()) + " " + bitsOf(r->anchorMax()) + " pivot " + bitsOf(r->pivot()) +
         " anchored " + bitsOf(r->anchoredPosition()) + " sizeDelta " + bitsOf(r->sizeDelta()) + " rect " +
         bitsOf(Vec2{rect.x, rect.y}) + " " + bitsOf(rect.size());
  }
  return s;
}

// `build` run with the layout held and laid out at every field; returns the number of
// objects compared.
inline std::size_t expectSameLayoutEitherWay(const std::string& what, const std::function<SceneBuild()>& build) {
  holdLayoutsWhileBuilding = false;
  const SceneBuild eager = build();
  holdLayoutsWhileBuilding = true;
  const SceneBuild held = build();
  EXPECT_EQ(eager.error, "") << what;
  EXPECT_EQ(held.error, "") << what;
  EXPECT_EQ(eager.objects.size(), held.objects.size()) << what;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < eager.objects.size() && i < held.objects.size(); ++i) {
    const std::string a = layoutOf(*eager.objects[i]);
    const std::string b = layoutOf(*held.objects[i]);
    if (a != b && ++differing <= 3) ADD_FAILURE() << what << ": object " << i << "\n  at every field: " << a << "\n  held: " << b;
  }
  EXPECT_EQ(differing, 0u) << what;
  return held.objects.size();
}

}  // namespace data_test
