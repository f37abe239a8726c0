#include "engine/core/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

class Counter : public Behaviour {
 public:
  int value = 0;
  int destroyed = 0;
  // Static, because a destroyed component can no longer be asked; SetUp zeroes it so that one
  // test's destructions do not count in the next.
  static inline int destroyCount = 0;

 protected:
  void update() override { ++value; }
  void onDestroy() override { ++destroyCount; }
};

SceneBuild sceneWith(const std::vector<std::string>& names) {
  SceneBuild build;
  for (const std::string& name : names) {
    auto o = std::make_unique<GameObject>(name);
    o->addComponent<Counter>();
    build.objects.push_back(std::move(o));
  }
  return build;
}

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Counter::destroyCount = 0;
    SceneManager::registerScene("A", [](std::string_view) { return sceneWith({"keeper", "a1", "a2"}); });
    SceneManager::registerScene("B", [](std::string_view) { return sceneWith({"b1"}); });
    SceneManager::registerScene("Broken", [](std::string_view) {
      SceneBuild b = sceneWith({"half"});
      // The build is emptied so that it carries an error and no objects, as a failed load does.
      b.objects.clear();
      b.error = "file is damaged";
      return b;
    });
  }
  Engine engine;
};

TEST_F(SceneManagerTest, LoadAtEndOfFrameKeepsSurvivorsAndDestroysTheRest) {
  ASSERT_TRUE(SceneManager::loadSceneNow("A"));
  GameObject* keeper = GameObject::find("keeper");
  GameObject::dontDestroyOnLoad(keeper);
  Ref<GameObject> a1 = GameObject::find("a1");
  engine.runFrames(3);
  EXPECT_EQ(keeper->getComponent<Counter>()->value, 3);  // start and update from frame 1 on

  SceneManager::loadScene("B");
  EXPECT_EQ(SceneManager::activeSceneName(), "A");  // not before the frame ends
  engine.frame(1.0 / 60);
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
  EXPECT_FALSE(a1);
  // a1 and a2 each carried a Counter; the third one sits on keeper, which was spared.
  EXPECT_EQ(Counter::destroyCount, 2);
  ASSERT_EQ(GameObject::find("keeper"), keeper);
  // Three updates came from runFrames(3) and the fourth from the frame that made the switch.
  EXPECT_EQ(keeper->getComponent<Counter>()->value, 4);  // kept its state and kept updating
  ASSERT_NE(GameObject::find("b1"), nullptr);
  EXPECT_FALSE(GameObject::find("b1")->getComponent<Counter>()->started());  // first frame follows next frame
  engine.frame(1.0 / 60);
  EXPECT_TRUE(GameObject::find("b1")->getComponent<Counter>()->started());
}

class StepCounter : public Behaviour {
 public:
  int steps = 0;

 protected:
  void fixedUpdate() override { ++steps; }
};

TEST_F(SceneManagerTest, ALoadRestartsTheFixedStepClock) {
  // At 60 frames a second the 0.02 s steps fall on five frames of every six: which
  // frames, depends on the remainder the frames before left. After a load, the new
  // scene's steps fall on the same frames however long the scene before ran.
  SceneManager::registerScene("Stepped", [](std::string_view) {
    SceneBuild build;
    auto o = std::make_unique<GameObject>("stepped");
    o->addComponent<StepCounter>();
    build.objects.push_back(std::move(o));
    return build;
  });
  std::vector<int> expected;
  for (int before = 0; before < 6; ++before) {
    ASSERT_TRUE(SceneManager::loadSceneNow("A"));
    engine.runFrames(before);
    SceneManager::loadScene("Stepped");
    engine.frame(1.0 / 60);  // the load, at the end of this frame
    std::vector<int> steps;
    auto* counter = GameObject::find("stepped")->getComponent<StepCounter>();
    for (int frame = 0; frame < 12; ++frame) {
      engine.frame(1.0 / 60);
      steps.push_back(counter->steps);
    }
    if (expected.empty()) expected = steps;
    EXPECT_EQ(steps, expected) << "after " << before << " frames of the scene before";
  }
  EXPECT_EQ(expected.front(), 0);  // the first frame holds less than a step
}

class AsyncLoader : public Behaviour {
 public:
  std::shared_ptr<SceneLoadOperation> op;

 protected:
  void update() override {
    // The loader survives the switch and goes on updating, so without this check it would request
    // "B" again.
    if (!op) op = SceneManager::loadSceneAsync("B");
  }
};

TEST_F(SceneManagerTest, AsyncLoadSwitchesOnALaterFrame) {
  ASSERT_TRUE(SceneManager::loadSceneNow("A"));
  auto* loader = GameObject::create("loader")->addComponent<AsyncLoader>();
  GameObject::dontDestroyOnLoad(loader->gameObject());
  engine.frame(1.0 / 60);  // the request's own frame: no switch yet
  // This shared copy keeps the operation readable whatever happens to the loader.
  auto op = loader->op;
  ASSERT_TRUE(op);
  EXPECT_GT(op->progress(), 0.0f);
  EXPECT_EQ(SceneManager::activeSceneName(), "A");
  EXPECT_FALSE(op->isDone());
  engine.frame(1.0 / 60);
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

TEST_F(SceneManagerTest, AFailedLoadLeavesTheSceneAsItWas) {
  ASSERT_TRUE(SceneManager::loadSceneNow("A"));
  // The capture has to exist before the failing loads, since their messages are looked up in it.
  Log::Capture log;
  SceneManager::loadScene("Broken");
  engine.frame(1.0 / 60);
  EXPECT_EQ(SceneManager::activeSceneName(), "A");
  EXPECT_NE(GameObject::find("a1"), nullptr);
  EXPECT_TRUE(log.contains("scene \"Broken\" could not be loaded: file is damaged"));
  EXPECT_FALSE(SceneManager::loadSceneNow("Nowhere"));
  EXPECT_TRUE(log.contains("scene \"Nowhere\" could not be loaded: no scene named \"Nowhere\""));
}

}  // namespace
