/*
 * Starts the tweens that slide a screen's background in or out. A null image is skipped, and x and
 * z go to 0 along with y.
 */
#include "game/common/screen_slide.h"

#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace {
constexpr float kShownY = 1.0f;
constexpr float kHiddenY = -1100.0f;
}  // namespace

void ScreenSlide::in(Image* bk, float seconds) {
  if (bk != nullptr) Tween::moveLocal(bk->transform(), {0.0f, kShownY, 0.0f}, seconds);
}

void ScreenSlide::out(Image* bk, float seconds) {
  if (bk != nullptr) Tween::moveLocal(bk->transform(), {0.0f, kHiddenY, 0.0f}, seconds);
}
