/*
 * Drives pointer input through a running engine and checks which UI element receives it. Small
 * probe components count the presses, releases and clicks that reach them, and a fixture puts them
 * on a canvas together with an event system. A test queues pointer events, runs a frame so that
 * they are delivered, and then reads the probes. The last test skips the queue: it casts rays over
 * a grid of screen points before and after a change to the scene, and compares the names of what
 * was hit.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/hierarchy_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_mask_2d.h"
#include "ui_test_scene.h"

namespace {

// Records what a hold-to-act control button sees.
class HoldProbe : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Follows the latest event, while the two counters keep totals, so a doubled or missing event
  // shows even when this flag looks right.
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
  // Lets a test tell that the filter was really consulted, not merely that the touch landed in the
  // right place.
  int asked = 0;
  bool isRaycastLocationValid(Vec2 screenPoint, const Camera*) override {
    ++asked;
    // The sense is inverted: true keeps the touch on this element, so a point inside the hole must
    // give false to fall through.
    return !hole.contains(screenPoint);
  }
};

struct Fixture {
  // Declared first, so the engine exists before the constructor body creates the canvas and the
  // event system.
  Engine engine;
  Canvas* canvas = nullptr;
  Fixture() {
    canvas = uitest::makeCanvas();  // 1920 x 1080: canvas units are pixels
    GameObject::create("EventSystem")->addComponent<EventSystem>();
  }
  template <class T>
  T* element(const char* name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    // Callers give centres in screen pixels from the bottom left, while the rectangle is placed
    // from the canvas centre: {1700, 200} becomes {740, -340}.
    RectTransform* rt = uitest::makeRect(name, parent ? parent : canvas->transform(), center - Vec2{960, 540}, size);
    // The probes are plain behaviours and draw nothing; the image is the graphic that a raycast
    // can hit.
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
  // Off the centre but well inside the button, which spans 100 to 300 on both axes.
  Input::queuePointerDown(2, {210, 190});
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(accelerate->held);
  EXPECT_TRUE(rotate->held);

  // The second finger slides off its button: the press stays with the button.
  Input::queuePointerMove(2, {600, 600});
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(rotate->held);

  Input::queuePointerUp(1, {1700, 200});
  f.engine.frame(1.0 / 60.0);
  EXPECT_FALSE(accelerate->held);
  EXPECT_TRUE(rotate->held);
  EXPECT_EQ(accelerate->ups, 1);

  // Released at {600, 600}, far outside the button, yet the button must get the release because it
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
  // The pointer has drifted by a few pixels but is still over A, which spans 450 to 550, so this
  // counts as a click.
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
  HoldProbe* below = f.element<HoldProbe>("Below", {500, 500}, {300, 300});
  // Made after the other, so it is the later sibling and lies on top; both contain the point {500,
  // 500}.
  HoldProbe* above = f.element<HoldProbe>("Above", {500, 500}, {100, 100});
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerDown(3, {500, 500});
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(above->held);
  EXPECT_FALSE(below->held);
  // A child without a handler of its own passes the press to its parent.
  Input::queuePointerUp(3, {500, 500});
  f.engine.frame(1.0 / 60.0);
  // Centred at {600, 600} on screen: 100 units up and right of the parent's centre. That is inside
  // the parent, which reaches 650, and clear of the upper element, which ends at 550.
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
  auto* filter = overlay->gameObject()->addComponent<HoleFilter>();
  // Spans 1600 to 1800 by 100 to 300, exactly the button's rectangle.
  filter->hole = {1600, 100, 200, 200};
  f.engine.frame(1.0 / 60.0);

  // Both presses arrive in the same frame, so the filter's answer for one pointer must not decide
  // the other.
  Input::queuePointerDown(1, {1700, 200});  // inside the hole
  Input::queuePointerDown(2, {300, 800});   // elsewhere
  f.engine.frame(1.0 / 60.0);
  EXPECT_TRUE(button->held);
  EXPECT_TRUE(overlay->held);
  EXPECT_EQ(overlay->downs, 1);
  EXPECT_EQ(button->downs, 1);
  // A lower bound: each press needs at least one question, but asking more often is allowed.
  EXPECT_GE(filter->asked, 2);
}

TEST(EventSystemTest, ButtonClickSelectsItAndCallsListeners) {
  Fixture f;
  Button* button = f.element<Button>("BtnClose", {400, 400}, {200, 100});
  int calls = 0;
  std::string selectedName;
  button->addListener([&] {
    ++calls;
    // Read inside the listener, so the button must already be selected when its listeners run, not
    // just afterwards.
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

  // Both ways to click are tried on the button now: the direct call reports false, and a full
  // press and release leaves the count at 1.
  button->setInteractable(false);
  EXPECT_FALSE(button->click());
  Input::queuePointerDown(0, {400, 400});
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerUp(0, {400, 400});
  f.engine.frame(1.0 / 60.0);
  EXPECT_EQ(calls, 1);
}

// The held element goes away by being destroyed while the finger is still down.
TEST(EventSystemTest, DisablingAHeldElementEndsItsPressSafely) {
  Fixture f;
  // An element behind the held one, which the release must not reach.
  HoldProbe* behind = f.element<HoldProbe>("Panel", {300, 300}, {400, 400});
  HoldProbe* probe = f.element<HoldProbe>("Brake", {300, 300}, {200, 200});
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerDown(4, {300, 300});
  f.engine.frame(1.0 / 60.0);
  ASSERT_TRUE(probe->held);
  // Destruction takes effect at the end of a frame, so one frame runs before the finger lifts.
  GameObject::destroy(probe->gameObject());
  f.engine.frame(1.0 / 60.0);
  Input::queuePointerUp(4, {300, 300});
  f.engine.frame(1.0 / 60.0);  // the release finds no receiver and does nothing
  EXPECT_EQ(behind->downs, 0);
  EXPECT_EQ(behind->ups, 0);
  // Once released, the pointer has no record left, so the next press with the same id starts anew.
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

// The event system keeps a list of pointer targets between presses. After every kind
// of change a press must see it: the hits over a grid of points with the list kept
// equal those with the list gathered afresh, and differ from those before the change.
struct HitScene {
  Fixture f;
  RectTransform* panel = nullptr;
  RectTransform* button = nullptr;
  RectTransform* overlay = nullptr;
  RectTransform* hidden = nullptr;
  Transform* group = nullptr;  // a plain transform with a rectangle under it
  RectTransform* grouped = nullptr;
  Canvas* popup = nullptr;     // a second canvas above, disabled

  HitScene() {
    panel = f.element<HoldProbe>("Panel", {500, 500}, {600, 400})->gameObject()->getComponent<RectTransform>();
    // Spans 600 to 900 by 550 to 750 on screen, while the panel ends at 800 and 700. The part
    // sticking out is what a mask on the panel cuts off.
    button = uitest::makeRect("Button", panel, {250, 150}, {300, 200});  // past the panel's corner
    button->gameObject()->addComponent<Image>();
    // Covers part of both the panel and the button, so moving it, hiding it or changing the
    // sibling order alters the hits.
    overlay = f.element<HoldProbe>("Overlay", {700, 450}, {300, 300})->gameObject()->getComponent<RectTransform>();
    hidden = f.element<HoldProbe>("Hidden", {1400, 800}, {300, 200})->gameObject()->getComponent<RectTransform>();
    hidden->gameObject()->setActive(false);
    group = GameObject::create("Group", f.canvas->transform())->transform();
    grouped = uitest::makeRect("Grouped", group, {500, -300}, {200, 200});
    grouped->gameObject()->addComponent<Image>();
    GameObject* top = GameObject::createWith<RectTransform>("Popup");
    popup = top->addComponent<Canvas>();
    popup->sortingOrder = 5;
    RectTransform* sheet = uitest::makeRect("Sheet", top->transform(), {0, 0}, {800, 800});
    sheet->gameObject()->addComponent<Image>();
    // Once enabled, its sheet covers the middle of the screen above the first canvas.
    popup->setEnabled(false);
    f.engine.frame(1.0 / 60.0);
  }

  std::vector<std::string> hits() {
    std::vector<std::string> out;
    // Steps of 40 pixels give 27 rows of 48 points, 1296 in all.
    for (float y = 20; y < 1080; y += 40) {
      for (float x = 20; x < 1920; x += 40) {
        Graphic* g = EventSystem::raycast({x, y});
        // A miss is stored as an empty name, so the lists keep the same length and compare point
        // by point.
        out.push_back(g != nullptr ? g->gameObject()->name() : "");
      }
    }
    return out;
  }
};

TEST(EventSystemTest, APressSeesEveryChangeMadeSinceTheLastOne) {
  struct Case {
    const char* change;
    std::function<void(HitScene&)> make;
  };
  const std::vector<Case> cases = {
      {"moved", [](HitScene& s) { s.button->setAnchoredPosition({-150, -100}); }},
      {"resized", [](HitScene& s) { s.button->setSizeDelta({500, 100}); }},
      {"parent resized", [](HitScene& s) { s.panel->setSizeDelta({1200, 800}); }},
      {"pivot", [](HitScene& s) { s.overlay->setPivot({0, 0}); }},
      {"anchors", [](HitScene& s) { s.button->setAnchorMin({0, 0}); }},
      {"rotated", [](HitScene& s) { s.overlay->setLocalRotation(45); }},
      {"scaled", [](HitScene& s) { s.panel->setLocalScale({0.5f, 2.0f, 1.0f}); }},
      {"scaled to nothing", [](HitScene& s) { s.overlay->setLocalScale({0.0f, 1.0f, 1.0f}); }},
      {"deactivated", [](HitScene& s) { s.overlay->gameObject()->setActive(false); }},
      {"activated", [](HitScene& s) { s.hidden->gameObject()->setActive(true); }},
      {"graphic disabled", [](HitScene& s) { s.overlay->gameObject()->getComponent<Image>()->setEnabled(false); }},
      {"no raycast target", [](HitScene& s) { s.overlay->gameObject()->getComponent<Image>()->raycastTarget = false; }},
      {"re-parented", [](HitScene& s) { s.button->setParent(s.overlay); }},
      {"re-ordered", [](HitScene& s) { s.overlay->setAsFirstSibling(); }},
      {"plain transform moved", [](HitScene& s) { s.group->setLocalPosition({-400, 100, 0}); }},
      {"object added", [](HitScene& s) {
         uitest::makeRect("Added", s.f.canvas->transform(), {0, -400}, {300, 100})->gameObject()->addComponent<Image>();
       }},
      {"graphic added", [](HitScene& s) { s.hidden->parent()->gameObject()->addComponent<Image>(); }},
      {"destroyed", [](HitScene& s) {
         GameObject::destroy(s.overlay->gameObject());
         // Without this frame the overlay would still be waiting for its destruction when the hits
         // are taken.
         s.f.engine.frame(1.0 / 60.0);
       }},
      {"mask added", [](HitScene& s) { s.panel->gameObject()->addComponent<RectMask2D>(); }},
      {"canvas enabled", [](HitScene& s) { s.popup->setEnabled(true); }},
      {"screen resized", [](HitScene&) { Input::setScreenSize({1280, 720}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A new scene for each case, so that changes do not add up.
    HitScene s;
    // Also fills the kept list; without an earlier raycast there would be nothing stale for the
    // change to expose.
    const std::vector<std::string> before = s.hits();
    c.make(s);
    // Must come before the tick, which would hide a list that missed the change.
    const std::vector<std::string> kept = s.hits();
    HierarchyClock::tick();  // the list is gathered again
    EXPECT_EQ(kept, s.hits());
    // Guards the case itself: a change that altered no hit would pass the check above even with a
    // stale list.
    EXPECT_NE(kept, before);
  }
}

}  // namespace
