#include "sdk/qm_edge_layout.h"

Vec2 qmEdgeLayoutPosition(Vec2 viewSize, Vec2 parentSize, const QmAdParame& param) {
  const float s = param.scale;
  // Half sizes after scaling: a 100-high view at scale 2 in a 1920-high parent with top 10 gets y
  // = 960 - 100 - 10 = 850.
  const float halfW = viewSize.x * s * 0.5f;
  const float halfH = viewSize.y * s * 0.5f;
  Vec2 position{0.0f, 0.0f};
  if (param.top >= 0.0f) {
    position.y = parentSize.y * 0.5f - halfH - param.top;
  } else if (param.bottom >= 0.0f) {
    position.y = -(parentSize.y * 0.5f - halfH - param.bottom);
  }
  if (param.left >= 0.0f) {
    position.x = param.left + (halfW - parentSize.x * 0.5f);
  } else if (param.right >= 0.0f) {
    position.x = parentSize.x * 0.5f - halfW - param.right;
  }
  return position;
}

float qmNativeAdRatio(int screenWidth, int screenHeight) {
  constexpr int kLandscapeReferenceWidth = 1920;
  constexpr int kPortraitReferenceWidth = 1080;
  constexpr float kLandscapeShare = 0.7f;
  // Whole multiples of the reference width: the ratio steps, it does not scale smoothly.
  const int landscapeSteps = screenWidth / kLandscapeReferenceWidth;
  const int portraitSteps = screenWidth / kPortraitReferenceWidth;
  if (screenHeight < screenWidth) return kLandscapeShare * static_cast<float>(landscapeSteps);
  return static_cast<float>(portraitSteps);
}
