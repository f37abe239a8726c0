// Keyboard and controller navigation: scopes, the focus, Return and Escape.

#include "engine/ui/navigation_scope.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "ui_test_scene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// An overlay that takes touches outside a hole and lets them through inside it.
class HoleFilter : public Behaviour, public ICanvasRaycastFilter {
 public:
  Rect hole;  // screen pixels
  bool isRaycastLocationValid(Vec2 screenPoint, const Camera*) override { return !hole.contains(screenPoint); }
};

struct Fixture {
  Engine engine;
  Canvas* canvas = nullptr;
  Fixture() {
    canvas = uitest::makeCanvas();  // 1920 x 1080: canvas units are pixels
    GameObject::create("EventSystem")->addComponent<EventSystem>();
  }
  // A screen-sized panel with a scope (and an image that takes the pointers on it).
  NavigationScope* screen(const char* name) {
    RectTransform* rt = uitest::makeRect(name, canvas->transform(), {0, 0}, {1920, 1080});
    rt->gameObject()->addComponent<Image>()->color = {0, 0, 0, 0.5f};
    return rt->gameObject()->addComponent<NavigationScope>();
  }
  // A button centred at `centre` (screen pixels) that counts its clicks in `clicks`.
  Button* button(const std::string& name, Transform* parent, Vec2 centre, Vec2 size, int& clicks) {
    const Vec2 parentCentre = static_cast<RectTransform*>(parent)->rect().center();
    RectTransform* rt = uitest::makeRect(name, parent, centre - Vec2{960, 540} - parentCentre, size);
    rt->gameObject()->addComponent<Image>();
    auto* b = rt->gameObject()->addComponent<Button>();
    b->addListener([&clicks] { ++clicks; });
    return b;
  }
  void frame() { engine.frame(kFrame); }
  void tap(KeyCode key) {
    Input::queueKey(key, true);
    frame();
    Input::queueKey(key, false);
    frame();
  }
  void navigate(NavigationInput input) {
    Input::queueNavigation(input);
    frame();
  }
  void click(Vec2 at) {
    Input::queuePointerDown(0, at);
    frame();
    Input::queuePointerUp(0, at);
    frame();
  }
};

// The pause screen's layout: two switches, a wide resume button, two small ones.
struct PauseScreen {
  NavigationScope* scope;
  Button* music;
  Button* sound;
  Button* resume;
  Button* restart;
  Button* home;
  int musicClicks = 0, soundClicks = 0, resumeClicks = 0, restartClicks = 0, homeClicks = 0;
  explicit PauseScreen(Fixture& f) {
    scope = f.screen("Pause");
    Transform* t = scope->transform();
    music = f.button("Music", t, {830, 630}, {190, 190}, musicClicks);
    sound = f.button("Sound", t, {1090, 630}, {190, 190}, soundClicks);
    resume = f.button("Resume", t, {960, 430}, {520, 120}, resumeClicks);
    restart = f.button("Restart", t, {810, 280}, {260, 110}, restartClicks);
    home = f.button("Home", t, {1110, 280}, {260, 110}, homeClicks);
    scope->defaultButton = resume;
    scope->cancelButton = resume;
  }
};

TEST(NavigationScopeTest, KeysMoveTheFocusFromTheDefaultAndReturnOrSpacePressIt) {
  Fixture f;
  PauseScreen pause(f);
  f.frame();
  EXPECT_TRUE(EventSystem::keysGoToUi());
  EXPECT_EQ(EventSystem::focusedButton(), pause.resume);
  EXPECT_TRUE(EventSystem::focusRingShown());
  EXPECT_TRUE(pause.resume->uiDrawEnabled());  // the ring is drawn round the focused button only
  EXPECT_FALSE(pause.music->uiDrawEnabled());

  struct Step {
    KeyCode key;
    Button* focus;
  };
  const Step steps[] = {{KeyCode::UpArrow, pause.music},    {KeyCode::RightArrow, pause.sound},
                        {KeyCode::DownArrow, pause.resume}, {KeyCode::DownArrow, pause.restart},
                        {KeyCode::RightArrow, pause.home},  {KeyCode::RightArrow, pause.home},  // nothing further
                        {KeyCode::Tab, pause.music}};  // reading order wraps round
  for (const Step& s : steps) {
    f.tap(s.key);
    EXPECT_EQ(EventSystem::focusedButton(), s.focus) << static_cast<int>(s.key);
  }
  Input::queueKey(KeyCode::LeftShift, true);
  f.tap(KeyCode::Tab);
  Input::queueKey(KeyCode::LeftShift, false);
  EXPECT_EQ(EventSystem::focusedButton(), pause.home);

  f.tap(KeyCode::Return);
  f.tap(KeyCode::Space);
  EXPECT_EQ(pause.homeClicks, 2);
  EXPECT_EQ(pause.resumeClicks + pause.musicClicks + pause.soundClicks + pause.restartClicks, 0);
}

TEST(NavigationScopeTest, TheDPadAndTheFaceButtonsNavigateAsTheKeysDo) {
  Fixture f;
  PauseScreen pause(f);
  f.frame();
  f.navigate(NavigationInput::Down);
  EXPECT_EQ(EventSystem::focusedButton(), pause.restart);
  f.navigate(NavigationInput::Right);
  f.navigate(NavigationInput::Submit);
  EXPECT_EQ(pause.homeClicks, 1);
  f.navigate(NavigationInput::Next);
  EXPECT_EQ(EventSystem::focusedButton(), pause.music);
  f.navigate(NavigationInput::Cancel);  // B: the scope's cancel button
  EXPECT_EQ(pause.resumeClicks, 1);
}

TEST(NavigationScopeTest, ReturnPressesTheRingedButtonNeverTheOneTheMouseClicked) {
  Fixture f;
  PauseScreen pause(f);
  f.frame();
  f.click({1110, 280});  // Home, with the mouse
  EXPECT_EQ(pause.homeClicks, 1);
  EXPECT_EQ(EventSystem::focusedButton(), pause.resume);
  f.tap(KeyCode::Return);
  EXPECT_EQ(pause.homeClicks, 1);
  EXPECT_EQ(pause.resumeClicks, 1);

  // Without a scope the keys press nothing, whatever was clicked.
  pause.scope->setEnabled(false);
  f.frame();
  EXPECT_FALSE(EventSystem::keysGoToUi());
  f.click({1110, 280});
  f.tap(KeyCode::Return);
  f.tap(KeyCode::Space);
  EXPECT_EQ(pause.homeClicks, 2);
  EXPECT_EQ(pause.resumeClicks, 1);
  EXPECT_FALSE(EventSystem::focusRingShown());
}

TEST(NavigationScopeTest, TheTopmostScopeHasTheKeysAndTheFocusComesBackWhenItCloses) {
  Fixture f;
  int a = 0;
  int b = 0;
  int ok = 0;
  NavigationScope* menu = f.screen("Menu");
  f.button("A", menu->transform(), {400, 500}, {200, 100}, a);
  Button* second = f.button("B", menu->transform(), {800, 500}, {200, 100}, b);
  f.frame();
  f.tap(KeyCode::RightArrow);
  ASSERT_EQ(EventSystem::focusedButton(), second);

  NavigationScope* dialog = f.screen("Dialog");  // drawn after the menu: over it
  Button* okButton = f.button("Ok", dialog->transform(), {960, 300}, {300, 100}, ok);
  okButton->addListener([dialog] { dialog->gameObject()->setActive(false); });
  dialog->cancelButton = okButton;
  f.frame();
  EXPECT_EQ(EventSystem::focusedButton(), okButton);  // no default: the first button in reading order
  f.tap(KeyCode::LeftArrow);                           // the menu's buttons are covered and not its own
  EXPECT_EQ(EventSystem::focusedButton(), okButton);
  f.tap(KeyCode::Escape);
  EXPECT_EQ(ok, 1);
  f.frame();
  EXPECT_EQ(EventSystem::focusedButton(), second);
  EXPECT_EQ(a + b, 0);
}

TEST(NavigationScopeTest, ButtonsUnderNoScopeJoinTheScopeOnTop) {
  Fixture f;
  int menuClicks = 0;
  int widgetClicks = 0;
  NavigationScope* menu = f.screen("Menu");
  Button* start = f.button("Start", menu->transform(), {960, 700}, {300, 100}, menuClicks);
  menu->defaultButton = start;
  // A widget on a canvas of its own, as the services place them.
  GameObject* widgets = GameObject::createWith<RectTransform>("Widgets");
  widgets->addComponent<Canvas>()->sortingOrder = 10;
  Button* widget = f.button("Widget", widgets->transform(), {960, 300}, {200, 80}, widgetClicks);
  f.frame();
  EXPECT_TRUE(menu->reaches(*widget));
  f.tap(KeyCode::DownArrow);
  EXPECT_EQ(EventSystem::focusedButton(), widget);
  f.tap(KeyCode::Return);
  EXPECT_EQ(widgetClicks, 1);
  EXPECT_EQ(menuClicks, 0);
}

TEST(NavigationScopeTest, AScreenSlidOffTheScreenIsNotUp) {
  Fixture f;
  int clicks = 0;
  NavigationScope* panel = f.screen("Panel");
  f.button("Only", panel->transform(), {960, 540}, {200, 100}, clicks);
  static_cast<RectTransform*>(panel->transform())->setAnchoredPosition({0, -1100});
  f.frame();
  EXPECT_FALSE(panel->isUp());
  EXPECT_EQ(NavigationScope::topmost(), nullptr);
  EXPECT_FALSE(EventSystem::keysGoToUi());
  f.tap(KeyCode::Return);
  EXPECT_EQ(clicks, 0);
  static_cast<RectTransform*>(panel->transform())->setAnchoredPosition({0, 1});
  f.frame();
  EXPECT_TRUE(EventSystem::keysGoToUi());
  f.tap(KeyCode::Return);
  EXPECT_EQ(clicks, 1);
}

TEST(NavigationScopeTest, ButtonsAPointerCouldNotReachAreSkipped) {
  Fixture f;
  int left = 0;
  int middle = 0;
  int right = 0;
  int hidden = 0;
  int locked = 0;
  NavigationScope* panel = f.screen("Panel");
  Button* a = f.button("Left", panel->transform(), {400, 540}, {200, 100}, left);
  Button* b = f.button("Middle", panel->transform(), {800, 540}, {200, 100}, middle);
  Button* c = f.button("Right", panel->transform(), {1200, 540}, {200, 100}, right);
  f.button("Hidden", panel->transform(), {1400, 540}, {200, 100}, hidden)->gameObject()->setActive(false);
  f.button("Locked", panel->transform(), {1600, 540}, {200, 100}, locked)->setInteractable(false);
  // A mask over the panel with a hole round the left and right buttons only.
  RectTransform* mask = uitest::makeRect("Mask", f.canvas->transform(), {0, 0}, {1920, 1080});
  mask->gameObject()->addComponent<Image>();
  auto* filter = mask->gameObject()->addComponent<HoleFilter>();
  filter->hole = {300, 480, 1000, 120};
  f.frame();
  EXPECT_TRUE(panel->reaches(*a));
  EXPECT_TRUE(panel->reaches(*b));
  filter->hole = {300, 480, 200, 120};
  f.frame();
  EXPECT_FALSE(panel->reaches(*b));
  filter->hole = {300, 480, 1000, 120};
  // Only the middle one is covered now.
  RectTransform* cover = uitest::makeRect("Cover", f.canvas->transform(), {800 - 960, 0}, {300, 300});
  cover->gameObject()->addComponent<Image>();
  f.frame();
  EXPECT_EQ(EventSystem::focusedButton(), a);
  f.tap(KeyCode::RightArrow);
  EXPECT_EQ(EventSystem::focusedButton(), c);
  f.tap(KeyCode::RightArrow);  // past the hidden and the locked button there is nothing
  EXPECT_EQ(EventSystem::focusedButton(), c);
  f.tap(KeyCode::LeftArrow);
  EXPECT_EQ(EventSystem::focusedButton(), a);
  // The focused button is covered: the focus moves on to the first one that can be reached.
  cover->setAnchoredPosition({400 - 960, 0});
  f.frame();
  EXPECT_EQ(EventSystem::focusedButton(), b);
  EXPECT_EQ(left + middle + right + hidden + locked, 0);
}

TEST(NavigationScopeTest, AScopeWithoutKeysLeavesThemToTheGameAndStillCancels) {
  Fixture f;
  int pause = 0;
  int other = 0;
  RectTransform* bar = uitest::makeRect("Controls", f.canvas->transform(), {0, 0}, {1920, 1080});
  auto* controls = bar->gameObject()->addComponent<NavigationScope>();
  controls->takesKeys = false;
  Button* pauseButton = f.button("Pause", bar, {1800, 1000}, {130, 130}, pause);
  f.button("Accelerate", bar, {1700, 200}, {200, 200}, other);
  controls->cancelButton = pauseButton;
  f.frame();
  EXPECT_EQ(NavigationScope::topmost(), controls);
  EXPECT_FALSE(EventSystem::keysGoToUi());
  EXPECT_FALSE(EventSystem::focusRingShown());
  f.tap(KeyCode::RightArrow);
  f.tap(KeyCode::Return);
  f.tap(KeyCode::Space);
  EXPECT_EQ(pause + other, 0);
  f.tap(KeyCode::Escape);
  EXPECT_EQ(pause, 1);
  // Behind a mask (a tutorial's), the pause button is out of a pointer's reach, and of
  // Escape's.
  RectTransform* mask = uitest::makeRect("Mask", f.canvas->transform(), {0, 0}, {1920, 1080});
  mask->gameObject()->addComponent<Image>();
  mask->gameObject()->addComponent<HoleFilter>()->hole = {1600, 100, 200, 200};
  f.frame();
  f.tap(KeyCode::Escape);
  EXPECT_EQ(pause, 1);
}

}  // namespace
