/*
 * Registers the guide's components so that scene data can create them and fill their references.
 * Only what a scene has to supply is listed as a field; the rest is found or computed at run time.
 */
#include "game/guide/guide_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/type_registry.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/guide/guide_base.h"
#include "game/guide/guide_controller.h"

void registerGuideTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "GuideBase" is gone.
  if (TypeRegistry::find("GuideBase") != nullptr) return;
  // Comes before the two shapes, which name it as their base.
  TypeRegistry::component<GuideBase>("GuideBase");
  TypeRegistry::component<CircleGuide>("CircleGuide").base<GuideBase>("GuideBase");
  TypeRegistry::component<RectGuide>("RectGuide").base<GuideBase>("GuideBase");
  // circleGuide and mask are left out because awake() finds them, and target because each Guide
  // call sets it.
  TypeRegistry::component<GuideController>("GuideController")
      .field("rectGuide", &GuideController::rectGuide)
      .field("rectMat", &GuideController::rectMat)
      .field("circleMat", &GuideController::circleMat)
      .field("guideType", &GuideController::guideType);
  // guideController has no entry, since start() looks it up on the panel's own object.
  TypeRegistry::component<GuidePanel>("GuidePanel")
      .field("canvas", &GuidePanel::canvas)
      .field("showBtn", &GuidePanel::showBtn);
  TypeRegistry::component<LevelOneInputPanel>("LevelOneInputPanel")
      .field("BrakingBtn", &LevelOneInputPanel::BrakingBtn)
      .field("RotatingCCWBtn", &LevelOneInputPanel::RotatingCCWBtn)
      .field("RotatingCWBtn", &LevelOneInputPanel::RotatingCWBtn)
      .field("GuidePanel", &LevelOneInputPanel::GuidePanel);
}
