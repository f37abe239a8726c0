#pragma once

// Pointer events of the event system, and the interfaces components implement to
// receive them. A component receives an event only while it is active and enabled.
//
// For each pointer (mouse or touch, each with its own id) the event system finds the
// top-most raycast target under it and then, walking up from that object, the first
// object with a handler of each kind:
//   press:   IPointerDownHandler (else the IPointerClickHandler object) gets onPointerDown;
//   release: that same object gets onPointerUp wherever the pointer is released, and
//            onPointerClick if the release is over the same click handler;
//   drag:    the IDragHandler object gets onBeginDrag once the pointer has moved
//            kDragThresholdPixels, onDrag on every move, onEndDrag on release. A drag
//            that starts on another object than the press cancels the press (the
//            pressed object gets onPointerUp and no click follows).

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class Camera;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;                    // screen pixels, origin bottom-left
  Vec2 delta;                       // since the last event of this pointer
  Vec2 pressPosition;               // where the pointer went down
  Ref<GameObject> pointerEnter;     // the raycast hit under the pointer
  Ref<GameObject> rawPointerPress;  // the hit when the pointer went down
  Ref<GameObject> pointerPress;     // the object that received onPointerDown
  Ref<GameObject> pointerDrag;      // the object that receives drag events
  bool dragging = false;
  bool eligibleForClick = false;
  Camera* pressEventCamera = nullptr;  // nullptr for overlay canvases
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void onPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void onPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void onPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void onBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void onDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void onEndDrag(PointerEventData& eventData) = 0;
};

// A touch filter, asked before a graphic on this object (or below it in the
// hierarchy) takes a pointer. Refusing lets the pointer pass through that graphic to
// whatever lies beneath it, as if the graphic were not a raycast target there.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool isRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) = 0;
};
