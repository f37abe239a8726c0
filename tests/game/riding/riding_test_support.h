#pragma once
// Shared set-up of the riding tests: an engine with every type the riding scenes use,
// the global control flags cleared, and helpers to load TestTrack and reach the bike.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/data_types.h"
#include "engine/data/scene_loader.h"
#include "engine/fx/fx_types.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/render_types.h"
#include "game/audio/audio_types.h"
#include "game/menu/menu_types.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"
#include "game/riding/riding_types.h"
#include "game/state/global_values_manager.h"
#include "game/state/state_types.h"

inline void clearGlobalRidingFlags() {
  GlobalValuesManager::IsBraking = false;
  GlobalValuesManager::isSpeedUp = false;
  GlobalValuesManager::IsRotatingCW = false;
  GlobalValuesManager::IsRotatingCCW = false;
  GlobalValuesManager::isGameOver = false;
  GlobalValuesManager::isOverPanelShow = false;
  GlobalValuesManager::isFinish = false;
  GlobalValuesManager::isOverTime = false;
}

class RidingEngineTest : public ::testing::Test {
 protected:
  RidingEngineTest() {
    registerDataTypes();
    registerPhysicsTypes();
    registerFxTypes();
    registerRenderTypes();
    registerStateTypes();
    registerGameAudioTypes();
    registerRidingTypes();
    registerMenuTypes();  // the bike's looks
    clearGlobalRidingFlags();
    Time::setTimeScale(1.0f);
  }
  ~RidingEngineTest() override { clearGlobalRidingFlags(); }

  Engine engine;
};

// TestTrack as it ships, with the bike resting on the flat start.
class TestTrackTest : public RidingEngineTest {
 protected:
  void SetUp() override {
    installSceneFiles();
    ASSERT_TRUE(SceneManager::loadSceneNow("TestTrack"));
    GameObject* bikeObject = GameObject::find("BikeAndCharacter/Bike");
    ASSERT_NE(bikeObject, nullptr);
    bike = bikeObject->getComponent<Bike>();
    controller = GameObject::find("BikeAndCharacter")->getComponent<BikeAndCharacter>();
    character = GameObject::find("BikeAndCharacter")->getComponent<Character>();
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(character, nullptr);
  }

  void run(float seconds) { engine.runFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0 / 60.0); }

  Bike* bike = nullptr;
  BikeAndCharacter* controller = nullptr;
  Character* character = nullptr;
};

// The shipped bike on a long flat ground and nothing else, for handling figures that
// need more room than TestTrack's 60 m start: the rig sits at rest at x = 0.
class FlatTrackTest : public RidingEngineTest {
 protected:
  void SetUp() override { loadFlatTrack(); }

  void loadFlatTrack() {
    static constexpr const char* kScene = R"({"objects": [
      {"id": "ground", "name": "Ground", "layer": 9, "tag": "Ground", "components": [
        {"type": "EdgeCollider2D", "points": [[-30, 0], [2000, 0]], "sharedMaterial": "asset:configs/GroundMaterial"}]},
      {"id": "bike", "prefab": "prefabs/BikeAndCharacter", "name": "BikeAndCharacter",
       "transform": {"position": [0, 0.95, 0]}}]})";
    clearGlobalRidingFlags();
    SceneManager::setSceneSource([](std::string_view) { return loadSceneFromText("FlatTrack.json", kScene); });
    ASSERT_TRUE(SceneManager::loadSceneNow("FlatTrack"));
    bike = GameObject::find("BikeAndCharacter/Bike")->getComponent<Bike>();
    controller = GameObject::find("BikeAndCharacter")->getComponent<BikeAndCharacter>();
    character = GameObject::find("BikeAndCharacter")->getComponent<Character>();
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(character, nullptr);
    run(1.0f);  // settled on its springs
  }

  void run(float seconds) { engine.runFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0 / 60.0); }
  void frame() { engine.runFrames(1, 1.0 / 60.0); }

  Bike* bike = nullptr;
  BikeAndCharacter* controller = nullptr;
  Character* character = nullptr;
};

// Runs single pieces of the bike's frame update and physics step, so a test can set
// the inputs of one rule and look at its outputs without the rest of a frame.
class BikeTestAccess {
 public:
  static void updateNextTorque(Bike& bike) { bike.updateNextTorque(); }
  static void updateFlight(Bike& bike, float dt) { bike.updateFlight(dt); }
  static void updateSpeed(Bike& bike) { bike.updateSpeed(); }
  static void updateRotation(Bike& bike) { bike.updateRotation(); }
  static void updateBraking(Bike& bike) { bike.updateBraking(); }
  static void updateSuspensionColliders(Bike& bike) { bike.updateSuspensionColliders(); }
  static void updateParticles(Bike& bike, float increment) { bike.updateParticles(increment); }
};
