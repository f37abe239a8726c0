/*
 * Drives tweens through engine frames of a fixed 0.1 s, so that the expected values can be worked
 * out by hand. A Tween factory call starts a tween and returns a handle for setting ease, delay,
 * clock or callback; the following frames advance it and write to the target. The tests pin down
 * timing, the life of handles and callbacks, counting numbers inside tagged text, and the easing
 * curves.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr double kFrame = 0.1;

// Anything with a colour and a text can be faded and counted.
class Label : public Behaviour {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  const std::string& text() const { return text_; }
  // Counts each write, even one that repeats the same text, so a test can see needless updates.
  void setText(const std::string& t) {
    text_ = t;
    ++textChanges;
  }
  int textChanges = 0;

 private:
  Color color_ = Color::white();
  std::string text_;
};

class TweenTest : public ::testing::Test {
 protected:
  // The time scale is static state that outlives a test. Resetting it before and after keeps a
  // test that stops time from freezing the next one, even if it fails halfway.
  void SetUp() override { Time::setTimeScale(1.0f); }
  void TearDown() override { Time::setTimeScale(1.0f); }

  Transform* makeTransform() { return GameObject::create("Panel")->transform(); }
  Label* makeLabel(std::string text) {
    auto* label = GameObject::create("Label")->addComponent<Label>();
    label->setText(std::move(text));
    return label;
  }

  Engine engine;
};

TEST_F(TweenTest, MoveReachesItsEndAfterItsDurationAndCallsBackOnce) {
  Transform* t = makeTransform();
  int completions = 0;
  Tween::moveLocal(t, {0.0f, -1100.0f, 0.0f}, 0.3f).setEase(Ease::Linear).onComplete([&] { ++completions; });
  engine.frame(kFrame);
  // 1100 units in three frames make about 366.67 per frame.
  EXPECT_NEAR(t->localPosition().y, -366.67f, 0.1f);
  engine.frame(kFrame);
  EXPECT_NEAR(t->localPosition().y, -733.33f, 0.1f);
  EXPECT_EQ(completions, 0);
  engine.frame(kFrame);
  // Compared exactly: rounding in three steps of 0.1 s must not leave the tween short of its
  // target or still running.
  EXPECT_EQ(t->localPosition(), Vec3(0.0f, -1100.0f, 0.0f));
  EXPECT_EQ(completions, 1);
  // Extra frames would expose a callback that fires again or a finished tween that stays in the
  // system.
  engine.runFrames(3, kFrame);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(TweenSystem::current().activeCount(), 0);
}

TEST_F(TweenTest, TimeBeforeCreationDoesNotCount) {
  Transform* t = makeTransform();
  // This frame passes before the tween exists. If its 0.1 s counted, the scale would be 2 after
  // the next frame instead of 1.5.
  engine.frame(kFrame);
  Tween::scale(t, {2.0f, 2.0f, 1.0f}, 0.2f).setEase(Ease::Linear);
  EXPECT_EQ(t->localScale(), Vec3::one());
  engine.frame(kFrame);
  EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4f);
}

TEST_F(TweenTest, ScaledTweensHoldAtTimeScaleZeroAndUnscaledOnesGoOn) {
  Transform* scaled = makeTransform();
  Transform* unscaled = makeTransform();
  Tween::moveLocal(scaled, {10.0f, 0.0f, 0.0f}, 0.5f).setEase(Ease::Linear);
  Tween::moveLocal(unscaled, {10.0f, 0.0f, 0.0f}, 0.5f).setEase(Ease::Linear).setUnscaled();
  // Three frames at scale zero give the unscaled tween 0.3 of its 0.5 s, so its x is 6 while the
  // scaled one stays at 0. The two normal frames after that finish the unscaled tween and bring
  // the scaled one to 0.2 of 0.5 s, which is x = 4.
  Time::setTimeScale(0.0f);
  engine.runFrames(3, kFrame);
  EXPECT_FLOAT_EQ(scaled->localPosition().x, 0.0f);
  EXPECT_NEAR(unscaled->localPosition().x, 6.0f, 1e-3f);
  Time::setTimeScale(1.0f);
  engine.runFrames(2, kFrame);
  EXPECT_NEAR(scaled->localPosition().x, 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(unscaled->localPosition().x, 10.0f);
}

TEST_F(TweenTest, DelayAndStartValueReadWhenTheTweenStarts) {
  Transform* t = makeTransform();
  // The start value must be read when the delay ends, not at creation. The tween then runs from -1
  // to 1 and is at 0 halfway, one frame after the delay; a start value of 0 read at creation would
  // give 0.5 there.
  Tween::moveLocal(t, {0.0f, 1.0f, 0.0f}, 0.2f).setEase(Ease::Linear).setDelay(0.2f);
  engine.frame(kFrame);
  t->setLocalPosition({0.0f, -1.0f, 0.0f});  // moved by someone else before the start
  engine.frame(kFrame);
  EXPECT_FLOAT_EQ(t->localPosition().y, -1.0f);
  engine.frame(kFrame);
  EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
  Label* label = makeLabel("");
  label->setColor({0.2f, 0.4f, 0.6f, 0.0f});
  Tween::fade(label, 1.0f, 1.0f).setEase(Ease::Linear);
  engine.runFrames(5, kFrame);
  EXPECT_NEAR(label->color().a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(label->color().r, 0.2f);
  engine.runFrames(5, kFrame);
  EXPECT_FLOAT_EQ(label->color().a, 1.0f);
}

// The end text is also the template for the steps between: its tags, words and decimals shape
// them. So "1.5" to "2.50" passes "2.00" with two decimals, and an empty start counts from 0 and
// shows "x100" on the way to "x200".
struct CountCase {
  const char* start;
  const char* end;
  const char* midway;  // after half the duration, linear
};

TEST_F(TweenTest, CountUpsCountTheNumberAndKeepTheTags) {
  const CountCase cases[] = {
      {"0", "300", "150"},
      {"<color=#ff0>0</color>", "<color=#ff0>250</color>", "<color=#ff0>125</color>"},
      {"100", "0", "50"},
      {"", "x200", "x100"},
      {"coins: 10", "coins: 20", "coins: 15"},
      {"1.5", "2.50", "2.00"},
  };
  for (const CountCase& c : cases) {
    Label* label = makeLabel(c.start);
    Tween::countText(label, c.end, 1.0f).setEase(Ease::Linear);
    engine.runFrames(5, kFrame);
    EXPECT_EQ(label->text(), c.midway) << c.start << " -> " << c.end;
    engine.runFrames(5, kFrame);
    EXPECT_EQ(label->text(), c.end) << c.start << " -> " << c.end;
  }
}

TEST_F(TweenTest, CountUpTouchesTheTextOnlyWhenTheNumberChanges) {
  Label* label = makeLabel("0");
  // makeLabel() has already written the text once, which must not count here.
  label->textChanges = 0;
  Tween::countText(label, "2", 1.0f).setEase(Ease::Linear);
  engine.runFrames(10, kFrame);
  EXPECT_EQ(label->text(), "2");
  // Ten frames show only the numbers 0, 1 and 2, so a write on each frame would exceed this. The
  // bound leaves room for a first or final write that repeats a number.
  EXPECT_LE(label->textChanges, 4);
}

TEST_F(TweenTest, AnEndTextWithoutANumberIsShownAtTheEnd) {
  Label* label = makeLabel("5");
  // There is no number to count towards, so the old text stays until the duration is over and is
  // then replaced in one step.
  Tween::countText(label, "<b>done</b>", 0.2f);
  engine.frame(kFrame);
  EXPECT_EQ(label->text(), "5");
  engine.frame(kFrame);
  EXPECT_EQ(label->text(), "<b>done</b>");
}

TEST_F(TweenTest, ATweenDiesWithItsTargetWithoutItsCallback) {
  Transform* t = makeTransform();
  bool called = false;
  // The handle is kept beyond the death of the target, after which active() has to answer false.
  Tween tween = Tween::moveLocal(t, {5.0f, 0.0f, 0.0f}, 0.5f).onComplete([&] { called = true; });
  engine.frame(kFrame);
  GameObject::destroy(t->gameObject());
  // Ten frames last 1 s, twice the tween's duration, so a tween that was still running would have
  // called back by now.
  engine.runFrames(10, kFrame);
  EXPECT_FALSE(tween.active());
  EXPECT_FALSE(called);
  EXPECT_EQ(TweenSystem::current().activeCount(), 0);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
  Transform* a = makeTransform();
  Transform* b = makeTransform();
  int completions = 0;
  Tween::moveLocal(a, {1.0f, 0.0f, 0.0f}, 1.0f).onComplete([&] { ++completions; });
  Tween::scale(a, {3.0f, 3.0f, 3.0f}, 1.0f).onComplete([&] { ++completions; });
  Tween keep = Tween::moveLocal(b, {1.0f, 0.0f, 0.0f}, 1.0f);
  // Counts both tweens of this target, whatever property they animate, and drops them without
  // their callbacks.
  EXPECT_EQ(Tween::killTweensOf(a), 2);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(keep.active());
  // With true the tween jumps to its end before it goes, so the final position is set although no
  // frame has run.
  EXPECT_EQ(Tween::killTweensOf(b, true), 1);
  EXPECT_EQ(b->localPosition().x, 1.0f);
  EXPECT_FALSE(keep.active());
  keep.kill();  // a stale handle does nothing
  keep.setEase(Ease::InQuad);
}

TEST_F(TweenTest, ACallbackMayStartTheNextTween) {
  Transform* t = makeTransform();
  // The callback runs inside engine.frame(), so the new tween is added during the update that ends
  // the first one. It must not advance in that same frame: y is still 0 after the first frame and
  // 1 after the second.
  Tween::moveLocal(t, {1.0f, 0.0f, 0.0f}, 0.1f).onComplete([t] {
    Tween::moveLocal(t, {1.0f, 1.0f, 0.0f}, 0.1f).setEase(Ease::Linear);
  });
  engine.frame(kFrame);
  EXPECT_EQ(t->localPosition(), Vec3(1.0f, 0.0f, 0.0f));
  engine.frame(kFrame);
  EXPECT_EQ(t->localPosition(), Vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                 Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack, Ease::OutBack}) {
    EXPECT_NEAR(evaluateEase(e, 0.0f), 0.0f, 1e-5f) << static_cast<int>(e);
    EXPECT_NEAR(evaluateEase(e, 1.0f), 1.0f, 1e-5f) << static_cast<int>(e);
    // Input past the end is clamped; an unclamped InQuad would give 4 here.
    EXPECT_NEAR(evaluateEase(e, 2.0f), 1.0f, 1e-5f) << static_cast<int>(e);
  }
  // Halfway, a quadratic ease-out stands at 0.75 and an ease-in at 0.25. The end-point checks
  // above would pass even if the two were swapped.
  EXPECT_GT(evaluateEase(Ease::OutQuad, 0.5f), 0.5f);
  EXPECT_LT(evaluateEase(Ease::InQuad, 0.5f), 0.5f);
}

}  // namespace

namespace {

TEST_F(TweenTest, UiImagesFadeAndUiTextsCount) {
  // Image and Text expose colour and text as plain fields, where Label has getters and setters;
  // the same fade() and countText() must work with both.
  GameObject* o = GameObject::createWith<RectTransform>("Ui");
  auto* image = o->addComponent<Image>();
  auto* text = o->addComponent<Text>();
  image->color = {1.0f, 0.5f, 0.0f, 1.0f};
  text->text = "<color=#ff0>0</color>";
  // No ease is set on these two, since only the end state is compared.
  Tween::fade(image, 0.0f, 0.2f);
  Tween::countText(text, "<color=#ff0>250</color>", 0.2f);
  engine.runFrames(2, kFrame);
  EXPECT_EQ(image->color, Color(1.0f, 0.5f, 0.0f, 0.0f));
  EXPECT_EQ(text->text, "<color=#ff0>250</color>");
}

}  // namespace
