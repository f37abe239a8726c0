#pragma once

// A horizontal carousel that snaps: it sits on the content object of a scroll view
// (the viewport is its parent, the scroll view its grandparent) and, when the row comes
// to rest, glides so that one child of the content sits centred in a viewport one cell
// wide. The element in focus is drawn at `focusedElementScale`, its neighbours shrink
// with their distance from the centre down to `unfocusedElementsScale`, and the arrow
// buttons and end markers tell whether there is more to either side. It knows nothing
// of what its elements are.
//
// Positions are the content's local position in the viewport, canvas units. The snap
// positions start at -615 and step by one cell width (without the spacing), and a
// snap after a drag puts the content at local y 265: the scene's layout is made for
// these (see the menu scene's carousel). Expects at least two elements.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class GameObject;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;

class ScrollRectSnapController : public Behaviour {
 public:
  static constexpr float kFirstSnapX = -615.0f;
  static constexpr float kSnapY = 265.0f;
  static constexpr float kButtonWaitSeconds = 0.4f;
  static constexpr float kSnapSpeedLimit = 100.0f;  // canvas units per second

  std::vector<float> snapPositions;
  float cellSizeX = 0.0f;
  float cellSizeY = 0.0f;
  float spacing = 0.0f;
  float currentCharCheckTemp = 0.0f;  // half the cell pitch
  Vec3 newLerpPosition{};
  bool lerping = false;
  float lerpingSpeed = 0.2f;  // fraction of the remaining distance per frame
  bool holdingRect = false;
  float focusedElementScale = 1.0f;
  float unfocusedElementsScale = 0.8f;
  std::vector<Ref<GameObject>> listOfCharacters;
  bool horizontalList = true;
  bool useButtons = false;
  Ref<GameObject> backwardButton;
  Ref<GameObject> forwardButton;
  bool useIndicators = false;
  Ref<GameObject> indicatorStart;
  Ref<GameObject> indicatorEnd;
  bool buttonPressed = false;
  int currentCharacter = 0;
  Ref<GridLayoutGroup> girdLayoutGroup;

  void BackwardButtonPressed();
  void ForwardButtonPressed();
  void SetLerpPositionToClosestSnapPoint();
  void SetCurrentCharacter();
  void SetButtonActive(GameObject* button);
  void SetButtonInactive(GameObject* button);
  void SetIndicatorActive(GameObject* indicator);
  void SetIndicatorInactive(GameObject* indicator);

  // The creation steps (run when the component is created): cell size and spacing
  // from or to the grid, the scroll view one cell in size and horizontal, the elements
  // and their snap positions, the content's start position. Running them again redoes
  // the same from the current fields.
  void setUpCarousel();

  // Puts element `index` in the middle at once, as if the row had come to rest there.
  void jumpTo(int index);
  // Glides to element `index` as an arrow does, without locking the arrows.
  void glideTo(int index);
  // Whether the row stands still with element `currentCharacter` in the middle.
  bool atRest() const;

  // The index whose window holds `x`, or -1: S - half - 1 < x <= S + half.
  int windowIndex(float x) const;
  // The scale of an element `distance` units from the centre.
  float scaleAt(float distance) const;

 protected:
  void awake() override;
  void update() override;

 private:
  RectTransform* content() const;
  ScrollRect* scrollView() const;
  void readPointer();
  void focus();
  void scaleElements();
  void snapMotion();
  void arrowsAndMarkers();
  void setScale(int index, float distance);
  void moveTo(int index);
  Routine buttonWait();
};
