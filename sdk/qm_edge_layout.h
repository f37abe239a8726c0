#pragma once

// The placement arithmetic of the SDK's views, in canvas units, with the view's and the
// parent's pivots at their centres.

#include "engine/core/math.h"
#include "sdk/qm_ad_parame.h"

// Local position of a view of `viewSize` (before scaling) inside a parent of
// `parentSize`, scaled by param.scale, keeping the record's edge distances: top wins
// over bottom, left over right; a negative edge is unset, and an axis without a set
// edge is centred. An edge of 0 puts the view flush against that edge.
Vec2 qmEdgeLayoutPosition(Vec2 viewSize, Vec2 parentSize, const QmAdParame& param);

// Scale ratio of the native-ad views from the screen size in pixels: 0.7 x (width / 1920)
// on a landscape screen, width / 1080 otherwise, both divisions whole-number. 0 on
// screens narrower than 1920 (landscape) or 1080 (portrait) pixels.
float qmNativeAdRatio(int screenWidth, int screenHeight);

// The view's scale for a ratio: the ratio when above 0, else 1.
inline float qmNativeAdScale(float ratio) { return ratio > 0.0f ? ratio : 1.0f; }

// Local y of the native banner: -(canvasHeight / 2 - ratio x viewHeight / 2), its bottom
// edge on the canvas's bottom edge when the ratio is its scale.
inline float qmNativeBannerY(float canvasHeight, float viewHeight, float ratio) {
  return -(canvasHeight * 0.5f - ratio * viewHeight * 0.5f);
}
