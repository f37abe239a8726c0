/*
 * Turns a list of children into a carousel that comes to rest with one element in focus.
 * setUpCarousel computes a snap position for each child; after that, each update reads the
 * pointer, picks the focused element, scales it and its neighbours, glides towards the target and
 * refreshes the arrows. Buttons and other code only set newLerpPosition and lerping, and
 * snapMotion does the moving. The content moves towards negative x as the index grows.
 * currentCharacter must stay a valid index into snapPositions, which the scaling step reads
 * unchecked.
 */
#include "game/menu/scroll_rect_snap_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace {

// The primary pointer is the held (or just released) pointer with the lowest id.
const Pointer* primaryPointer() {
  const Pointer* primary = nullptr;
  for (int i = 0; i < Input::pointerCount(); ++i) {
    const Pointer& p = Input::pointer(i);
    if (primary == nullptr || p.id < primary->id) primary = &p;
  }
  return primary;
}

}  // namespace

RectTransform* ScrollRectSnapController::content() const { return rectTransform(); }

// The ScrollRect is expected two levels up: this object is the content, its parent the viewport
// and its grandparent the view. Callers accept nullptr.
ScrollRect* ScrollRectSnapController::scrollView() const {
  Transform* viewport = transform()->parent();
  Transform* view = viewport != nullptr ? viewport->parent() : nullptr;
  return view != nullptr ? view->gameObject()->getComponent<ScrollRect>() : nullptr;
}

void ScrollRectSnapController::awake() { setUpCarousel(); }

void ScrollRectSnapController::setUpCarousel() {
  lerping = false;
  buttonPressed = false;
  girdLayoutGroup = gameObject()->getComponent<GridLayoutGroup>();
  GridLayoutGroup* grid = girdLayoutGroup.get();
  if (grid != nullptr) {
    // A cell size set on the grid wins over this component's fields; a grid with none receives
    // them.
    if (grid->cellSize.x != 0.0f || grid->cellSize.y != 0.0f) {
      cellSizeX = grid->cellSize.x;
      cellSizeY = grid->cellSize.y;
    } else {
      grid->cellSize = {cellSizeX, cellSizeY};
    }
  }
  ScrollRect* view = scrollView();
  if (view != nullptr) {
    if (RectTransform* viewRect = view->rectTransform()) viewRect->setSize({cellSizeX, cellSizeY});
  }
  if (horizontalList) {
    if (view != nullptr) {
      view->horizontal = true;
      view->vertical = false;
    }
    if (grid != nullptr) {
      if (grid->spacing.x == 0.0f && grid->spacing.y == 0.0f) {
        grid->spacing = {spacing, 0.0f};
      } else if (grid->spacing.x != 0.0f) {
        spacing = grid->spacing.x;
      }
      grid->constraint = GridConstraint::FixedRowCount;
      grid->constraintCount = 1;
    }
    // Half the distance between neighbouring elements: with cells of 300 and a spacing of 20 it is
    // 160. windowIndex and scaleAt both rest on it.
    currentCharCheckTemp = (cellSizeX + spacing) * 0.5f;
  }
  // Emptied first so that another set-up does not add the children twice.
  snapPositions.clear();
  listOfCharacters.clear();
  Transform* own = transform();
  for (int i = 0; i < own->childCount(); ++i) listOfCharacters.emplace_back(own->child(i)->gameObject());
  if (horizontalList) {
    if (RectTransform* rect = content()) {
      const Vec2 anchored = rect->anchoredPosition();
      rect->setAnchoredPosition({rect->size().x - 2.0f * spacing, anchored.y});
    }
    for (std::size_t i = 0; i < listOfCharacters.size(); ++i) {
      snapPositions.push_back(kFirstSnapX - static_cast<float>(i) * cellSizeX);
    }
  }
  if (grid != nullptr) grid->layout();
}

// Returns the first snap point whose window holds x, or -1 when none does. With snap points 0 and
// -300 and a half pitch of 150, x = -150.5 lies in both windows, and the lower index, 0, is
// returned.
int ScrollRectSnapController::windowIndex(float x) const {
  for (std::size_t i = 0; i < snapPositions.size(); ++i) {
    const float s = snapPositions[i];
    if (s - currentCharCheckTemp - 1.0f < x && x <= s + currentCharCheckTemp) return static_cast<int>(i);
  }
  return -1;
}

// The scale falls in a straight line from the focused value at distance 0 to the unfocused one at
// a full pitch. With 1.2 and 0.8 and a pitch of 300, a distance of 150 gives |0.2 - 1.2| = 1.0. At
// 600 the raw value is 0.4, which is out of range, so 0.8 is returned.
float ScrollRectSnapController::scaleAt(float distance) const {
  const float pitch = 2.0f * currentCharCheckTemp;
  const float f = focusedElementScale;
  const float u = unfocusedElementsScale;
  const float raw = std::fabs(distance * (f - u) / std::fabs(pitch) - f);
  return u < raw && raw <= f ? raw : u;
}

void ScrollRectSnapController::BackwardButtonPressed() {
  Log::info("向左滑动");
  if (horizontalList && currentCharacter >= 1 && !buttonPressed) moveTo(currentCharacter - 1);
}

void ScrollRectSnapController::ForwardButtonPressed() {
  Log::info("向右滑动");
  if (horizontalList && currentCharacter < static_cast<int>(snapPositions.size()) - 1 && !buttonPressed) {
    moveTo(currentCharacter + 1);
  }
}

// The index must be valid; both callers check it. While buttonPressed is set, further presses are
// ignored and a held pointer cannot take over the glide. During the glide focus() resets
// currentCharacter to the element being passed.
void ScrollRectSnapController::moveTo(int index) {
  buttonPressed = true;
  currentCharacter = index;
  newLerpPosition = {snapPositions[static_cast<std::size_t>(index)], transform()->localPosition().y, 0.0f};
  lerping = true;
  startCoroutine(buttonWait());
}

// Clears the scroll velocity as well, so that leftover momentum does not carry the content away
// from the new position.
void ScrollRectSnapController::jumpTo(int index) {
  if (index < 0 || index >= static_cast<int>(snapPositions.size())) return;
  currentCharacter = index;
  const Vec3 at{snapPositions[static_cast<std::size_t>(index)], transform()->localPosition().y, 0.0f};
  transform()->setLocalPosition(at);
  newLerpPosition = at;
  lerping = false;
  if (ScrollRect* view = scrollView()) view->velocity = {};
}

// Unlike moveTo, this does not lock the buttons or the pointer, so a touch can interrupt the
// glide.
void ScrollRectSnapController::glideTo(int index) {
  if (index < 0 || index >= static_cast<int>(snapPositions.size())) return;
  currentCharacter = index;
  newLerpPosition = {snapPositions[static_cast<std::size_t>(index)], transform()->localPosition().y, 0.0f};
  lerping = true;
}

bool ScrollRectSnapController::atRest() const {
  if (lerping || holdingRect || currentCharacter < 0 || currentCharacter >= static_cast<int>(snapPositions.size()))
    return false;
  return std::fabs(transform()->localPosition().x - snapPositions[static_cast<std::size_t>(currentCharacter)]) < 1.0f;
}

Routine ScrollRectSnapController::buttonWait() {
  co_await WaitForSeconds{kButtonWaitSeconds};
  buttonPressed = false;
}

void ScrollRectSnapController::SetLerpPositionToClosestSnapPoint() {
  const int i = windowIndex(transform()->localPosition().x);
  if (i < 0) return;
  // Uses the fixed height kSnapY, whereas moveTo and glideTo keep the current height.
  newLerpPosition = {snapPositions[static_cast<std::size_t>(i)], kSnapY, 0.0f};
  lerping = true;
  currentCharacter = i;
}

void ScrollRectSnapController::SetCurrentCharacter() {
  const int i = windowIndex(transform()->localPosition().x);
  if (i >= 0) currentCharacter = i;
}

void ScrollRectSnapController::SetButtonActive(GameObject* button) {
  if (!useButtons || button == nullptr) return;
  if (auto* image = button->getComponent<Image>()) image->color = {1.0f, 1.0f, 1.0f, 1.0f};
  if (auto* b = button->getComponent<Button>()) b->setInteractable(true);
}

void ScrollRectSnapController::SetButtonInactive(GameObject* button) {
  if (!useButtons || button == nullptr) return;
  if (auto* image = button->getComponent<Image>()) image->color = {1.0f, 1.0f, 1.0f, 0.3f};
  if (auto* b = button->getComponent<Button>()) b->setInteractable(false);
}

// Hides the marker: this is called while the list goes on in that direction, and the marker shows
// only at its end.
void ScrollRectSnapController::SetIndicatorActive(GameObject* indicator) {
  if (useIndicators && indicator != nullptr) indicator->setActive(false);
}

void ScrollRectSnapController::SetIndicatorInactive(GameObject* indicator) {
  if (useIndicators && indicator != nullptr) indicator->setActive(true);
}

void ScrollRectSnapController::update() {
  // Later steps read front(), back() and the current element, which need at least one snap point.
  if (snapPositions.empty()) return;
  readPointer();
  if (!horizontalList) {
    snapMotion();
    return;
  }
  // The order matters: focus() chooses the element that scaleElements() works around, and the
  // arrows are set from the position after this frame's motion.
  focus();
  scaleElements();
  snapMotion();
  arrowsAndMarkers();
}

void ScrollRectSnapController::readPointer() {
  const Pointer* pointer = primaryPointer();
  if (pointer == nullptr) return;
  if (pointer->phase != PointerPhase::Ended && !buttonPressed) {
    holdingRect = true;
    SetCurrentCharacter();
    // Making the current position the target stops a running glide, as snapMotion then finds no
    // distance left.
    newLerpPosition = transform()->localPosition();
  }
  if (pointer->phase == PointerPhase::Ended) holdingRect = false;
}

void ScrollRectSnapController::focus() {
  if (lerping || holdingRect) {
    SetCurrentCharacter();
    return;
  }
  ScrollRect* view = scrollView();
  const float speed = view != nullptr ? std::fabs(view->velocity.x) : 0.0f;
  // Fast content is left to coast, and only slow content is pulled to a snap point. At rest this
  // sets lerping every frame, and snapMotion clears it again in the same update.
  if (speed < kSnapSpeedLimit)
    SetLerpPositionToClosestSnapPoint();
  else
    SetCurrentCharacter();
}

void ScrollRectSnapController::setScale(int index, float distance) {
  if (index < 0 || index >= static_cast<int>(listOfCharacters.size())) return;
  GameObject* element = listOfCharacters[static_cast<std::size_t>(index)].get();
  if (element == nullptr) return;
  const float s = scaleAt(distance);
  element->transform()->setLocalScale({s, s, 1.0f});
}

// Only the focused element and its two neighbours are rescaled; the others keep their last scale.
// With a pitch of 300, a snap point of 0 and x = -100, the offset is 100: the focused element is
// 100 away, the next one 200 and the previous one 400.
void ScrollRectSnapController::scaleElements() {
  const float pitch = 2.0f * currentCharCheckTemp;
  const float x = transform()->localPosition().x;
  const float offset = snapPositions[static_cast<std::size_t>(currentCharacter)] - x;
  const int last = static_cast<int>(listOfCharacters.size()) - 1;
  setScale(currentCharacter, std::fabs(offset));
  if (currentCharacter < last) setScale(currentCharacter + 1, std::fabs(offset - pitch));
  if (currentCharacter > 0) setScale(currentCharacter - 1, std::fabs(offset + pitch));
}

void ScrollRectSnapController::snapMotion() {
  if (!lerping) return;
  Transform* own = transform();
  const Vec3 from = own->localPosition();
  const Vec3 to = newLerpPosition;
  // Each frame covers the share lerpingSpeed of the remaining distance: at 0.2, a move from 0 to
  // -300 goes to -60 and then -108. The steps shrink, so the last unit is closed by setting the
  // target itself. The pace depends on the frame rate.
  const Vec3 at{from.x + (to.x - from.x) * lerpingSpeed, from.y + (to.y - from.y) * lerpingSpeed,
                from.z + (to.z - from.z) * lerpingSpeed};
  const float dx = at.x - to.x;
  const float dy = at.y - to.y;
  const float dz = at.z - to.z;
  if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1.0f) {
    own->setLocalPosition(to);
    if (ScrollRect* view = scrollView()) view->velocity = {};
    lerping = false;
  } else {
    own->setLocalPosition(at);
  }
}

void ScrollRectSnapController::arrowsAndMarkers() {
  const float x = transform()->localPosition().x;
  // Half the spacing serves as tolerance: with a last snap point of -600 and a spacing of 20, the
  // forward arrow works while x is above -590. The backward test mirrors this at the first snap
  // point.
  if (x > snapPositions.back() + spacing * 0.5f) {
    SetButtonActive(forwardButton.get());
    SetIndicatorActive(indicatorEnd.get());
  } else {
    SetButtonInactive(forwardButton.get());
    SetIndicatorInactive(indicatorEnd.get());
  }
  if (x < snapPositions.front() - spacing * 0.5f) {
    SetButtonActive(backwardButton.get());
    SetIndicatorActive(indicatorStart.get());
  } else {
    SetButtonInactive(backwardButton.get());
    SetIndicatorInactive(indicatorStart.get());
  }
}
