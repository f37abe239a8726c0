/*
 * Tests scripted input in two stages: what the parser accepts, and what the parsed script does to
 * a running Engine. The playback tests step time by hand, calling apply with the frame's time and
 * then running that frame, so input due at a time shows in the same frame. The drag test records
 * the pointer from inside a component's update, while the key test reads the Input state after
 * each frame.
 */
#include "app/input_script.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace {

TEST(InputScriptDragTest, ParsesDragsAndRejectsBadOnes) {
  std::string error;
  // A drag may start and end at the same time, as 2-2 does, and its distance may be negative or
  // fractional.
  auto script = InputScript::parse("drag:BikeScroll@1-1.5:-300,drag:Row@2-2:40.5", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->drags().size(), 2u);
  EXPECT_EQ(script->drags()[0].objectName, "BikeScroll");
  EXPECT_DOUBLE_EQ(script->drags()[0].from, 1.0);
  EXPECT_DOUBLE_EQ(script->drags()[0].to, 1.5);
  EXPECT_FLOAT_EQ(script->drags()[0].dx, -300.0f);
  EXPECT_FLOAT_EQ(script->drags()[1].dx, 40.5f);

  // In order: no name, reversed times, distance missing, empty, not a number, too large, NaN, a
  // negative start, and a single time instead of a range.
  for (const char* spec : {"drag:@1-2:5", "drag:Row@2-1:5", "drag:Row@1-2", "drag:Row@1-2:", "drag:Row@1-2:abc",
                           "drag:Row@1-2:1e9", "drag:Row@1-2:nan", "drag:Row@-1-2:5", "drag:Row@1:5"}) {
    // Cleared so that the message of the previous item cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(InputScript::parse(spec, error)) << spec;
    EXPECT_EQ(error, "input item \"" + std::string(spec) + "\" must be drag:NAME@FROM-TO:DX with FROM <= TO");
  }
}

// Writes down the scripted drag pointer of every frame.
class PointerLog : public Behaviour {
 public:
  struct Entry {
    PointerPhase phase;
    Vec2 position;
  };
  std::vector<Entry> entries;

 protected:
  // Frames without the drag pointer add nothing, so the number of entries is the number of frames
  // in which the pointer existed.
  void update() override {
    if (const Pointer* p = Input::pointerById(InputScript::kDragPointerId)) entries.push_back({p->phase, p->position});
  }
};

TEST(InputScriptDragTest, PressesOnTheCentreMovesSteadilyAndLiftsAtTheEnd) {
  Log::setEchoToStderr(false);
  Engine engine;
  GameObject* handle = GameObject::createWith<RectTransform>("Handle");
  auto* rect = handle->rectTransform();
  rect->setSizeDelta({100.0f, 100.0f});
  rect->setLocalPosition({500.0f, 300.0f, 0.0f});
  auto* recorder = GameObject::create("Recorder")->addComponent<PointerLog>();

  std::string error;
  // The drag of the missing object is over before the other one begins, and must leave a log line
  // but no pointer entries.
  auto script = InputScript::parse("drag:Handle@0.5-1:-200,drag:Missing@0.2-0.4:10", error);
  ASSERT_TRUE(script) << error;
  Log::Capture log;
  const double dt = 0.1;
  // Runs on to 1.5 s, so a pointer that lingered after the lift at 1.0 would add entries and break
  // the count.
  for (int frame = 0; frame <= 15; ++frame) {
    // The tiny offset keeps rounding in the product from putting a frame just short of a script
    // time.
    script->apply(frame * dt + 1e-9);
    engine.frame(dt);
  }
  EXPECT_TRUE(log.contains("input script: no active object \"Missing\" to drag"));
  const auto& e = recorder->entries;
  ASSERT_EQ(e.size(), 6u);  // pressed at 0.5, moved at 0.6 .. 0.9, lifted at 1.0
  EXPECT_EQ(e.front().phase, PointerPhase::Began);
  EXPECT_FLOAT_EQ(e.front().position.x, 500.0f);
  EXPECT_FLOAT_EQ(e.front().position.y, 300.0f);
  // Entry 3 is the frame at 0.8 s: 0.3 s of the 0.5 s drag is done, a fraction of 0.6, so x = 500
  // - 120 = 380.
  EXPECT_NEAR(e[3].position.x, 500.0f - 200.0f * 0.6f, 1e-3f);
  EXPECT_EQ(e.back().phase, PointerPhase::Ended);
  EXPECT_FLOAT_EQ(e.back().position.x, 300.0f);
  EXPECT_FLOAT_EQ(e.back().position.y, 300.0f);
  Log::setEchoToStderr(true);
}

TEST(InputScriptKeyTest, TapsAndHoldsKeysAndTellsTheGameThePlayerLeftTheWindow) {
  Engine engine;
  std::string error;
  auto script = InputScript::parse("key:escape@0.1,key:Right@0.2-0.5,focus:lost@0.3,focus:gained@0.6", error);
  ASSERT_TRUE(script) << error;
  // Focus items go into a list of their own, so only two of the four items count as keys.
  ASSERT_EQ(script->keys().size(), 2u);
  EXPECT_EQ(script->keys()[0].key, KeyCode::Escape);
  EXPECT_EQ(script->keys()[1].key, KeyCode::RightArrow);
  ASSERT_EQ(script->focusChanges().size(), 2u);
  // The latest time of any item counts, here the focus change at 0.6 rather than the key release
  // at 0.5.
  EXPECT_DOUBLE_EQ(script->endTime(), 0.6);

  struct Frame {
    bool escapeDown;
    bool escapeHeld;
    bool rightHeld;
    bool focused;
  };
  // Losing focus at 0.3 does not release Right, which stays held until its own end time.
  const Frame expected[] = {
      {false, false, false, true},  // 0.0
      {true, true, false, true},    // 0.1: the tap goes down ...
      {false, false, true, true},   // 0.2: ... and up one frame later; Right goes down
      {false, false, true, false},  // 0.3: the player left the window
      {false, false, true, false},  // 0.4
      {false, false, false, false},  // 0.5: Right is let go
      {false, false, false, true},  // 0.6: back
  };
  for (int i = 0; i < 7; ++i) {
    script->apply(i * 0.1 + 1e-9);
    engine.frame(0.1);
    const Frame& e = expected[i];
    EXPECT_EQ(Input::getKeyDown(KeyCode::Escape), e.escapeDown) << i;
    EXPECT_EQ(Input::getKey(KeyCode::Escape), e.escapeHeld) << i;
    EXPECT_EQ(Input::getKey(KeyCode::RightArrow), e.rightHeld) << i;
    EXPECT_EQ(engine.applicationFocused(), e.focused) << i;
  }
}

}  // namespace
