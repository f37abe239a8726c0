/*
 * Loads particle systems from JSON scene text and checks both the values that arrive in the
 * component and the errors for malformed ones. Each test creates an Engine, registers the fx
 * types, and only then loads, because the loader has to resolve "ParticleSystem" by name.
 */
#include "engine/fx/fx_types.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/data/scene_loader.h"
#include "engine/fx/particle_system.h"

TEST(FxTypes, ParticleSystemLoadsFromSceneData) {
  Engine engine;
  registerFxTypes();
  SceneBuild scene = loadSceneFromText("fx.json", R"({"objects": [
    {"id": "exhaust", "name": "Exhaust", "components": [
      {"type": "ParticleSystem", "maxParticles": 64, "rateOverTime": {"min": 5, "max": 9},
       "startSpeed": 2, "simulationSpace": "World", "particleShape": "Square",
       "startColor": {"mode": "TwoGradients",
         "min": {"colorKeys": [[1, 0, 0, 0], {"color": "#00FF00", "time": 1}], "alphaKeys": [[1, 0]]},
         "max": {"colorKeys": [[0, 0, 1, 0]]}},
       "colorOverLifetime": {"alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}]}
  ]})");
  ASSERT_EQ(scene.error, "");
  engine.adopt(scene.objects);
  auto* p = GameObject::find("Exhaust")->getComponent<ParticleSystem>();
  EXPECT_EQ(p->capacity(), 64);
  EXPECT_EQ(p->rateOverTime, MinMaxCurve::between(5.0f, 9.0f));
  EXPECT_EQ(p->startSpeed, MinMaxCurve::of(2.0f));
  EXPECT_EQ(p->simulationSpace, ParticleSystemSimulationSpace::World);
  EXPECT_EQ(p->startColor.mode, MinMaxGradientMode::TwoGradients);
  // Colour keys come as [r, g, b, time] or as an object with a hex colour. The second key of "min"
  // is #00FF00 at time 1, so green is full there.
  EXPECT_FLOAT_EQ(p->startColor.gradientMin.evaluate(1.0f).g, 1.0f);
  EXPECT_FLOAT_EQ(p->colorOverLifetime.evaluate(0.5f).a, 0.5f);
}

TEST(FxTypes, BadParticleValuesAreLoadErrors) {
  Engine engine;
  registerFxTypes();
  // In order: a range without its max, an unknown mode name, a colour key with two numbers where
  // four are needed, and an enum given as a number instead of a name.
  for (const char* component : {
           R"({"type": "ParticleSystem", "rateOverTime": {"min": 5}})",
           R"({"type": "ParticleSystem", "startColor": {"mode": "Rainbow"}})",
           R"({"type": "ParticleSystem", "colorOverLifetime": {"colorKeys": [[1, 0]]}})",
           R"({"type": "ParticleSystem", "simulationSpace": 3})",
       }) {
    const std::string text =
        std::string(R"({"objects": [{"id": "a", "name": "A", "components": [)") + component + "]}]}";
    SceneBuild scene = loadSceneFromText("fx.json", text);
    EXPECT_FALSE(scene.error.empty()) << component;
    // A failed load returns no objects at all, not the part built before the error.
    EXPECT_TRUE(scene.objects.empty());
  }
}
