/*
 * Checks that UI and render lists kept in static state do not outlive the engine they belong to.
 * One test makes new objects in the middle of a destruction, both during a frame and at the
 * engine's end, and counts the callbacks they receive. The other keeps objects the engine never
 * owned and runs two engines in a row to see what carries over. Blocks in braces set the moment at
 * which an engine ends, so the checks after them see the state it left.
 */
#include "engine/core/engine_reset_hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderers.h"
#include "engine/render/world_drawable.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace {

// Kept outside the probe, because the counts are read after the probe has been destroyed. It must
// therefore outlive the engine.
struct Moments {
  int disables = 0;
  int destroys = 0;
};

class MomentProbe : public Behaviour {
 public:
  // Must be set right after the component is added; both callbacks use it without a null check.
  Moments* moments = nullptr;

 protected:
  void onDisable() override { ++moments->disables; }
  void onDestroy() override { ++moments->destroys; }
};

// While its own object is being destroyed, builds a child with UI and a camera on it
// and selects it, as a screen that opens a farewell panel might.
class LateBuilder : public Behaviour {
 public:
  Moments* lateMoments = nullptr;

 protected:
  void onDestroy() override {
    // The parent is already being destroyed here, so the child has to be caught by the same
    // destruction or it would be left behind with its canvas, camera and selection.
    GameObject* late = GameObject::createWith<RectTransform>("Late", transform());
    late->addComponent<Canvas>();
    late->addComponent<EventSystem>();
    late->addComponent<Camera>();
    late->addComponent<MomentProbe>()->moments = lateMoments;
    EventSystem::setSelectedGameObject(late);
  }
};

// Compares addresses only and does not look into the drawable.
bool listed(const WorldDrawable* d) {
  const auto& all = WorldDrawable::all();
  return std::find(all.begin(), all.end(), d) != all.end();
}

void expectNoUiOrRenderState(const char* when) {
  EXPECT_EQ(Canvas::count(), 0) << when;
  EXPECT_EQ(Camera::allCamerasCount(), 0) << when;
  EXPECT_EQ(EventSystem::current(), nullptr) << when;
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr) << when;
  EXPECT_TRUE(WorldDrawable::all().empty()) << when;
}

TEST(EngineResetHookTest, AChildMadeWhileItsParentIsDestroyedGoesWithIt) {
  Moments scene;
  Moments engineEnd;
  {
    Engine engine;
    GameObject* screen = GameObject::create("Screen");
    screen->addComponent<LateBuilder>()->lateMoments = &scene;
    GameObject::destroy(screen);
    // Runs the frame in which the screen goes. One disable and one destroy show that the late
    // child got its full farewell, and neither twice.
    engine.runFrames(1);
    EXPECT_EQ(scene.disables, 1);
    EXPECT_EQ(scene.destroys, 1);
    EXPECT_EQ(Canvas::count(), 0);
    EXPECT_EQ(Camera::allCamerasCount(), 0);
    EXPECT_EQ(EventSystem::current(), nullptr);

    // Nobody destroys this second screen; the end of the block does, together with the engine. Its
    // own counters keep it apart from the first.
    GameObject::create("Screen")->addComponent<LateBuilder>()->lateMoments = &engineEnd;
  }
  EXPECT_EQ(engineEnd.disables, 1);
  EXPECT_EQ(engineEnd.destroys, 1);
  expectNoUiOrRenderState("after the engine");
}

TEST(EngineResetHookTest, UiAndRenderListsBelongToOneEngine) {
  // Objects the engine never owned: built detached and never adopted.
  auto detachedSelection = std::make_unique<GameObject>("Selected");
  auto detachedShape = std::make_unique<GameObject>("Shape");
  const WorldDrawable* shape = detachedShape->addComponent<CircleRenderer>();
  {
    Engine engine;
    // The new engine's list leaves out a drawable that already existed, while one made after it,
    // though detached, is listed.
    EXPECT_FALSE(listed(shape)) << "made before this engine";
    auto laterShape = std::make_unique<GameObject>("LaterShape");
    const WorldDrawable* later = laterShape->addComponent<CircleRenderer>();
    EXPECT_TRUE(listed(later));
    // The selected object belongs to the test, so the engine's end cannot clear the selection
    // merely by destroying it.
    EventSystem::setSelectedGameObject(detachedSelection.get());
    GameObject::createWith<RectTransform>("Canvas")->addComponent<Canvas>();
    GameObject::create("Camera")->addComponent<Camera>();
    EXPECT_EQ(Canvas::count(), 1);
    // The assignment destroys the first shape, so its pointer must not be used from here on. The
    // later one, still listed, now stays alive past the engine.
    detachedShape = std::move(laterShape);  // outlives the engine; the first one goes
  }
  expectNoUiOrRenderState("after the first engine");
  {
    Engine engine;
    expectNoUiOrRenderState("in the next engine");
  }
  detachedShape.reset();  // unlisted drawables leave without touching the list
  EXPECT_TRUE(WorldDrawable::all().empty());
}

}  // namespace
