/*
 * Drives the tutorial overlay: it stores the target and shape type, gives the overlay image the
 * matching material, and passes the target on to the circle or rectangle shape. The stored target
 * also decides which touches the overlay takes. GuidePanel starts a circle guide on its button,
 * and LevelOneInputPanel prepares the first run of level one.
 */
#include "game/guide/guide_controller.h"
#include "game/common/object_refs.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/state/global_values_manager.h"

namespace {
constexpr float kPanelGuideSeconds = 1.0f;

}  // namespace

void GuideController::awake() {
  mask = getComponent<Image>();
  if (!mask) Log::error("mask 初始化失败!");
  circleGuide = getComponent<CircleGuide>();
}

GuideBase* GuideController::shapeFor(GuideType type) const {
  if (type == GuideType::Rect) return rectGuide.get();
  if (type == GuideType::Circle) return circleGuide.get();
  return nullptr;
}

// Any type other than Rect counts as a circle here. The casts are needed because the two shape
// pointers have no common type for the conditional operator.
Vec3 GuideController::Center() const {
  const GuideBase* shape = guideType != GuideType::Rect ? static_cast<GuideBase*>(circleGuide.get())
                                                        : static_cast<GuideBase*>(rectGuide.get());
  return shape != nullptr ? shape->Center() : Vec3{};
}

void GuideController::Guide(RectTransform* targetRect, GuideType type) {
  // Stored before the overlay test, so the touch filter follows the new target even when there is
  // no image to give a material.
  target = targetRect;
  guideType = type;
  Image* overlay = mask.get();
  if (overlay == nullptr) return;
  if (type == GuideType::Circle) overlay->material = circleMat;
  if (type == GuideType::Rect) overlay->material = rectMat;
}

void GuideController::Guide(Canvas* canvas, RectTransform* targetRect, GuideType type, TranslateType translateType,
                            float time) {
  const GameObject* targetObject = targetRect != nullptr ? targetRect->gameObject() : nullptr;
  Log::info("target" + (targetObject != nullptr ? targetObject->name() + " (RectTransform)" : std::string("null")));
  // Must run before the shape's own Guide, which fetches the overlay's material and would
  // otherwise write the hole into the previous one.
  Guide(targetRect, type);
  if (GuideBase* shape = shapeFor(type)) shape->Guide(canvas, targetRect, translateType, time);
}

void GuideController::Guide(Canvas* canvas, RectTransform* targetRect, GuideType type, float scale, float time,
                            TranslateType translateType, float moveTime) {
  Guide(targetRect, type);
  if (GuideBase* shape = shapeFor(type)) shape->Guide(canvas, targetRect, scale, time, translateType, moveTime);
}

bool GuideController::isRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) {
  (void)eventCamera;  // the overlay's test does not depend on the camera
  const RectTransform* rect = target.get();
  // A target that has been destroyed also ends here, so the overlay does not go on blocking the
  // screen for a button that is gone.
  if (rect == nullptr) return false;
  // Negated because true means that the overlay takes the touch: a point inside the target gives
  // false and falls through to the button beneath.
  return !RectTransformUtility::rectangleContainsScreenPoint(rect, screenPoint, nullptr);
}

void GuidePanel::start() {
  guideController = getComponent<GuideController>();
  GuideController* controller = guideController.get();
  GameObject* button = showBtn.get();
  if (controller == nullptr) return;
  // A missing button still leads to a Guide call, with a null target, and the filter then lets
  // every touch pass.
  RectTransform* rect = button != nullptr ? button->rectTransform() : nullptr;
  controller->Guide(canvas.get(), rect, GuideType::Circle, TranslateType::Direct, kPanelGuideSeconds);
}

void LevelOneInputPanel::start() {
  if (!GlobalValuesManager::firstTimePlayLevelOne) return;
  setActive(BrakingBtn, false);
  setActive(RotatingCCWBtn, false);
  setActive(RotatingCWBtn, false);
  setActive(GuidePanel, true);
  // Cleared as soon as the guide is shown, so a later start returns at the top and leaves the
  // buttons as the scene set them.
  GlobalValuesManager::firstTimePlayLevelOne = false;
}
