/*
 * Drives the fade through static key notices, queued pointer events and the guide's active state,
 * then compares the opacity with the alphas on the button graphics. The keys-in-use state is
 * static and outlives a fixture, so it is cleared before and after each test. Queued input and
 * notices show their effect only once frames have run, so each test advances time before it
 * checks.
 */
#include "game/level/control_buttons_fade.h"

#include "engine/core/input.h"
#include "engine/ui/graphic.h"
#include "tests/game/level/level_test_support.h"

namespace {

// Two buttons (a circle with an outline and a glyph) and a guide overlay, hidden at first.
class ControlButtonsFadeTest : public LevelTest {
 protected:
  ControlButtonsFadeTest() {
    ControlButtonsFade::KeysInUseCleared();
    GameObject* panel = uiObject("InputPanel");
    for (const char* name : {"AccelerateButton", "BrakeButton"}) {
      GameObject* button = uiObject(name, panel->transform());
      Image* circle = button->addComponent<Image>();
      // Fill and outline start at different alphas, so a fade that overwrote them with the opacity
      // instead of scaling each would be caught.
      circle->color = {0.2f, 0.8f, 0.4f, 0.5f};
      circle->outlineColor = {1.0f, 1.0f, 1.0f, 0.8f};
      circles.push_back(circle);
      glyphs.push_back(text("Glyph", button->transform(), ">"));
      fadeButtons.push_back(button);
    }
    guide = uiObject("GuidePanel", nullptr, false);
    fade = panel->addComponent<ControlButtonsFade>();
    for (GameObject* b : fadeButtons) fade->buttons.push_back(b);
    fade->guides.push_back(guide);
    frames(1);
  }
  ~ControlButtonsFadeTest() override { ControlButtonsFade::KeysInUseCleared(); }

  // Graphics keep their own alpha times the opacity: at 0.33 the fill is 0.165, the outline 0.264
  // and the glyph 0.33.
  void expectOpacity(float opacity, const char* what) {
    EXPECT_NEAR(fade->opacity(), opacity, 1e-4f) << what;
    for (Image* c : circles) {
      EXPECT_NEAR(c->color.a, 0.5f * opacity, 1e-4f) << what;
      EXPECT_NEAR(c->outlineColor.a, 0.8f * opacity, 1e-4f) << what;
    }
    for (Text* t : glyphs) EXPECT_NEAR(t->color.a, opacity, 1e-4f) << what;
  }

  std::vector<GameObject*> fadeButtons;
  std::vector<Image*> circles;
  std::vector<Text*> glyphs;
  GameObject* guide = nullptr;
  ControlButtonsFade* fade = nullptr;
};

TEST_F(ControlButtonsFadeTest, KeysFadeTheButtonsToAThirdAndATouchOrClickBringsThemBack) {
  expectOpacity(1.0f, "before any key");
  ControlButtonsFade::KeysInUse();
  frames(2);
  EXPECT_GT(fade->opacity(), 0.33f) << "the fade is eased";
  seconds(0.3);
  expectOpacity(0.33f, "after a key");

  // A key pressed again changes nothing; a touch (pointer 1) brings the buttons back.
  ControlButtonsFade::KeysInUse();
  seconds(0.1);
  expectOpacity(0.33f, "keys still in use");
  Input::queuePointerDown(1, {5.0f, 5.0f});
  seconds(0.3);
  expectOpacity(1.0f, "after a touch");
  Input::queuePointerUp(1, {5.0f, 5.0f});

  // The touch ended the faded state, so the keys must be reported again before the click can be
  // tested.
  ControlButtonsFade::KeysInUse();
  seconds(0.3);
  Input::queuePointerDown(0, {5.0f, 5.0f});  // the mouse
  seconds(0.3);
  expectOpacity(1.0f, "after a click");
  Input::queuePointerUp(0, {5.0f, 5.0f});
}

TEST_F(ControlButtonsFadeTest, APressOfAProgramPointerDoesNotCountAsATouch) {
  ControlButtonsFade::KeysInUse();
  Input::queuePointerDown(Input::kFirstProgramPointerId, {5.0f, 5.0f});
  seconds(0.3);
  expectOpacity(0.33f, "a key's own pointer");
  Input::queuePointerUp(Input::kFirstProgramPointerId, {5.0f, 5.0f});
}

TEST_F(ControlButtonsFadeTest, TheGuideShowsTheButtonsWhole) {
  ControlButtonsFade::KeysInUse();
  seconds(0.3);
  guide->setActive(true);
  // One frame is enough here, while the way back to 0.33 below is given 0.3 s.
  frames(1);
  expectOpacity(1.0f, "guide up");
  guide->setActive(false);
  seconds(0.3);
  // KeysInUse is not called again: the guide overrides the fade without clearing the keys' state.
  expectOpacity(0.33f, "guide gone, keys still in use");
}

}  // namespace
