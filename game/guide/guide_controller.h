#pragma once

// The guide overlay's controller and touch filter. It picks the hole's shape (and the
// overlay's material for it), hands the target to that shape, and lets a touch through
// the overlay only inside the target's rectangle: with no target every touch passes,
// otherwise the overlay takes every touch outside the target.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/asset.h"
#include "engine/ui/event_interfaces.h"
#include "game/guide/guide_base.h"

class Canvas;
class Image;
class Material;
class RectTransform;

class GuideController : public Behaviour, public ICanvasRaycastFilter {
 public:
  Ref<CircleGuide> circleGuide;  // found on its own object on creation
  Ref<RectGuide> rectGuide;
  AssetRef<Material> rectMat;
  AssetRef<Material> circleMat;
  Ref<Image> mask;  // the overlay image, found on creation
  Ref<RectTransform> target;
  GuideType guideType = GuideType::Rect;

  // The hole centre of the shape in use.
  Vec3 Center() const;

  void Guide(RectTransform* targetRect, GuideType type);
  void Guide(Canvas* canvas, RectTransform* targetRect, GuideType type, TranslateType translateType, float time);
  void Guide(Canvas* canvas, RectTransform* targetRect, GuideType type, float scale, float time,
             TranslateType translateType, float moveTime);

  bool isRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) override;

 protected:
  void awake() override;

 private:
  GuideBase* shapeFor(GuideType type) const;
};

// Opens the guide hole at once around `showBtn` before its first frame, so that only
// that button can be touched while the panel is shown.
class GuidePanel : public Behaviour {
 public:
  Ref<GuideController> guideController;
  Ref<Canvas> canvas;
  Ref<GameObject> showBtn;

 protected:
  void start() override;
};

// Level one's first run: the brake and rotate buttons stay hidden and the guide
// highlights the accelerator until it is first pressed.
class LevelOneInputPanel : public Behaviour {
 public:
  Ref<GameObject> BrakingBtn;
  Ref<GameObject> RotatingCCWBtn;
  Ref<GameObject> RotatingCWBtn;
  Ref<GameObject> GuidePanel;

 protected:
  void start() override;
};
