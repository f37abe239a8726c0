/*
 * Feeds queued pointer events to an EventSystem and checks which elements receive presses,
 * releases and clicks. Events put in the Input queue take effect in the next engine.frame(), which
 * finds the element under the pointer and calls its handlers, so the tests queue input and then
 * run a frame. Small probe components record those calls. Covered are several pointers at once,
 * overlapping elements, raycast filters, buttons and an element destroyed while held.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "ui_test_scene.h"

namespace {

// Records what a hold-to-act control button sees.
class HoldProbe : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Shows the present state, while the counters reveal a press or release delivered twice, which
  // would leave this flag unchanged.
  bool held = false;
  int downs = 0;
  int ups = 0;
  void onPointerDown(PointerEventData&) override {
    held = true;
    ++downs;
  }
  void onPointerUp(PointerEventData&) override {
    held = false;
    ++ups;
  }
};

class ClickProbe : public Behaviour, public IPointerClickHandler {
 public:
  int clicks = 0;
  void onPointerClick(PointerEventData&) override { ++clicks; }
};

// An overlay that takes touches outside a hole and lets them through inside it.
class HoleFilter : public Behaviour, public ICanvasRaycastFilter {
 public:
  Rect hole;  // screen pixels
  int asked = 0;
  bool isRaycastLocationValid(Vec2 screenPoint, const Camera*) override {
    ++asked;
    // False inside the hole makes the raycast pass over this element there; true elsewhere lets it
    // take the touch.
    return !hole.contains(screenPoint);
  }
};

// The engine is a member, so it exists before the constructor body creates the canvas and the
// EventSystem.
struct Fixture {
  Engine engine;
  Canvas* canvas = nullptr;
  Fixture() {
    canvas = uitest::makeCanvas();  // 1920 x 1080: canvas units are pixels
    GameObject::create("EventSystem")->addComponent<EventSystem>();
  }
  // Takes the centre in screen pixels and shifts it to an offset from the middle of the canvas, so
  // {1700, 200} becomes {740, -340}. The same shift is applied under another parent, so the result
  // is a screen position only if that parent is centred on the screen.
  template <class T>
  T* element(const char* name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    RectTransform* rt = uitest::makeRect(name, parent ? parent : canvas->transform(), center - Vec2{960, 540}, size);
    // Gives the element an area that the raycast can hit; the probes draw nothing themselves.
    rt->gameObject()->addComponent<Image>();
    return rt->gameObject()->addComponent<T>();
  }
};

TEST(EventSystemTest, TwoPointersHoldTwoButtonsAndReleaseIndependently) {
  Fixture f;
  HoldProbe* accelerate = f.element<HoldProbe>("Accelerate", {1700, 200}, {200, 200});
  HoldProbe* rotate = f.element<HoldProbe>("RotateCW", {200, 200}, {200, 200});
  f.engine.frame(1.0 / 60.0);

  Input::queuePointerDown(1, {1700, 200});
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerDown(2, {210, 190});
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(accelerate->held);
  EXPECT_TRUE(rotate->held);

  // The second finger slides off its button: the press stays with the button.
  Input::queuePointerMove(2, {600, 600});
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(rotate->held);

  // Each pointer keeps its own press, so lifting the first must leave the button held by the
  // second alone.
  Input::queuePointerUp(1, {1700, 200});
  f.engine.frame(1.0 / 60.0);
  EXPECT_FALSE(accelerate->held);
  EXPECT_TRUE(rotate->held);
  EXPECT_EQ(accelerate->ups, 1);

  // Lifted far from the button, which spans 100 to 300, yet the release goes to the element that
  // took the press.
  Input::queuePointerUp(2, {600, 600});
  f.engine.frame(1.0 / 60.0);
  EXPECT_FALSE(rotate->held);
  EXPECT_EQ(rotate->downs, 1);
  EXPECT_EQ(rotate->ups, 1);
}

TEST(EventSystemTest, ClickNeedsReleaseOverThePressedElement) {
  Fixture f;
  ClickProbe* a = f.element<ClickProbe>("A", {500, 500}, {100, 100});
  ClickProbe* b = f.element<ClickProbe>("B", {900, 500}, {100, 100});
  f.engine.frame(1.0 / 60.0);

  Input::queuePointerDown(0, {500, 500});
  f.engine.frame(1.0 / 60.0);
  // A small slide is allowed: {505, 498} is still inside A, which spans x 450 to 550.
  Input::queuePointerUp(0, {505, 498});
  f.engine.frame(1.0 / 60.0);
  EXPECT_EQ(a->clicks, 1);

  // Pressed on A, released over B: nobody clicks.
  Input::queuePointerDown(0, {500, 500});
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerUp(0, {900, 500});
  f.engine.frame(1.0 / 60.0);
  EXPECT_EQ(a->clicks, 1);
  EXPECT_EQ(b->clicks, 0);
}

TEST(EventSystemTest, TopMostTargetTakesThePointer) {
  Fixture f;
  // Both cover {500, 500}, and of two siblings the later one lies on top, so the order of these
  // two lines decides which gets the press.
  HoldProbe* below = f.element<HoldProbe>("Below", {500, 500}, {300, 300});
  HoldProbe* above = f.element<HoldProbe>("Above", {500, 500}, {100, 100});
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerDown(3, {500, 500});
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(above->held);
  EXPECT_FALSE(below->held);
  // A child without a handler of its own passes the press to its parent.
  Input::queuePointerUp(3, {500, 500});
  f.engine.frame(1.0 / 60.0);
  // Centred at {600, 600}: inside the lower element, which spans 350 to 650, and clear of the
  // upper one, which ends at 550.
  RectTransform* label = uitest::makeRect("Label", below->transform(), {100, 100}, {50, 50});
  label->gameObject()->addComponent<Image>();
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerDown(3, {600, 600});
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(below->held);
}

TEST(EventSystemTest, TouchFilterRefusalPassesTheTouchToWhatLiesBelow) {
  Fixture f;
  HoldProbe* button = f.element<HoldProbe>("Accelerate", {1700, 200}, {200, 200});
  // Full-screen overlay above the button; it holds touches except inside the hole.
  HoldProbe* overlay = f.element<HoldProbe>("GuideMask", {960, 540}, {1920, 1080});
  // Sits on the same object as the overlay's Image, so its answer applies to hits on that image.
  auto* filter = overlay->gameObject()->addComponent<HoleFilter>();
  // Position and size match the button's box: x 1600 to 1800, y 100 to 300.
  filter->hole = {1600, 100, 200, 200};
  f.engine.frame(1.0 / 60.0);

  Input::queuePointerDown(1, {1700, 200});  // inside the hole
  Input::queuePointerDown(2, {300, 800});   // elsewhere
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(button->held);
  EXPECT_TRUE(overlay->held);
  // One press each: a touch that passes through the hole must not reach the overlay as well.
  EXPECT_EQ(overlay->downs, 1);
  EXPECT_EQ(button->downs, 1);
  // At least one question per touch; how often the filter is asked beyond that is left open.
  EXPECT_GE(filter->asked, 2);
}

TEST(EventSystemTest, ButtonClickSelectsItAndCallsListeners) {
  Fixture f;
  Button* button = f.element<Button>("BtnClose", {400, 400}, {200, 100});
  int calls = 0;
  std::string selectedName;
  // Reading the selection inside the listener proves that the button is already selected when its
  // listeners run.
  button->addListener([&] {
    ++calls;
    selectedName = EventSystem::currentSelectedGameObject()->name();
  });
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerDown(0, {400, 400});
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(button->isPressed());
  Input::queuePointerUp(0, {400, 400});
  f.engine.frame(1.0 / 60.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(selectedName, "BtnClose");

  // A button that is not interactable must refuse both ways in: the direct click() and a press and
  // release by pointer.
  button->setInteractable(false);
  EXPECT_FALSE(button->click());
  Input::queuePointerDown(0, {400, 400});
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerUp(0, {400, 400});
  f.engine.frame(1.0 / 60.0);
  EXPECT_EQ(calls, 1);
}

TEST(EventSystemTest, DisablingAHeldElementEndsItsPressSafely) {
  Fixture f;
  // An element behind the held one, which the release must not reach.
  HoldProbe* behind = f.element<HoldProbe>("Panel", {300, 300}, {400, 400});
  // Made after the panel at the same centre, so it lies on top and takes the press.
  HoldProbe* probe = f.element<HoldProbe>("Brake", {300, 300}, {200, 200});
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerDown(4, {300, 300});
  f.engine.frame(1.0 / 60.0);
  ASSERT_TRUE(probe->held);
  // The probe must not be read after this; the checks below use the panel and the EventSystem
  // instead.
  GameObject::destroy(probe->gameObject());
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerUp(4, {300, 300});
  f.engine.frame(1.0 / 60.0);  // the release finds no receiver and does nothing
  EXPECT_EQ(behind->downs, 0);
  EXPECT_EQ(behind->ups, 0);
  // The pointer's record must be gone after the release, so that the next press with this id
  // starts without the destroyed target.
  EXPECT_EQ(EventSystem::current()->pointerData(4), nullptr);

  // The same finger presses what is there now.
  Input::queuePointerDown(4, {300, 300});
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(behind->held);
  Input::queuePointerUp(4, {300, 300});
  f.engine.frame(1.0 / 60.0);
  EXPECT_EQ(behind->downs, 1);
  EXPECT_EQ(behind->ups, 1);
}

}  // namespace
