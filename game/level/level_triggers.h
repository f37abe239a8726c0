#pragma once

// Trigger areas along a level's track.
//
// The bike is recognised by its colliders' object layer (kBikeLayer) for the finish
// line and the guide point, and by the tag "bike" for the change points and the moving
// road; the bike prefab puts its colliders on that layer with that tag.

#include "engine/core/component.h"
#include "engine/core/object.h"

class BikeAndCharacter;
class BoxCollider2D;
class Collider2D;
class GameObject;

inline constexpr int kBikeLayer = 8;
inline constexpr const char* kBikeTag = "bike";

// The finish line: the first crossing by the bike during play raises isFinish. A crash
// registered in an earlier physics step, a time-out, or an outcome screen already open
// blocks it; a crash of the same step does not: the finish stands and the crash is
// withdrawn (isGameOver cleared), so only the win screen opens.
class Finish : public Behaviour {
 public:
  Ref<BoxCollider2D> boxco;  // its own collider, found before the first frame

 protected:
  void start() override;
  void onTriggerEnter2D(Collider2D* other) override;
};

// Before a hill: shows the hill's collision geometry, and the second geometry 0.4 s
// (scaled) later. Fires once per scene load.
class ChangePoint : public Behaviour {
 public:
  static constexpr float kSecondGeometryDelaySeconds = 0.4f;

  Ref<GameObject> collider2DGeneratorHill;
  Ref<GameObject> collider2DGeneratorPo;
  bool isShow = false;

  void Show();

 protected:
  void onTriggerEnter2D(Collider2D* other) override;
};

// After the hill: hides the hill's collision geometry, on every entry.
class ChangePointTwo : public Behaviour {
 public:
  Ref<GameObject> collider2DGeneratorHill;

 protected:
  void onTriggerEnter2D(Collider2D* other) override;
};

// A road piece that slides away in depth (toward negative z, `speed` units a second)
// once the bike has reached the trigger, until its z is -6 or less.
class MovePass : public Behaviour {
 public:
  static constexpr float kStopDepth = -6.0f;

  Ref<GameObject> passroad;
  bool isMove = false;
  int speed = 0;

 protected:
  void start() override;
  void update() override;
  void onTriggerEnter2D(Collider2D* other) override;
};

// Level two's guide stop: on the first play of level two, the bike reaching the point
// freezes time and shows the hint over the rotate-clockwise button; holding that
// button ends the stop, and held at any time it disarms the point. At most once per
// installation ("firstTimePlayLevelTwo" is saved at once). Only its own stop is
// released: a freeze of another screen (the pause screen) is left alone.
class GuidePoint : public Behaviour {
 public:
  bool hasTouch = false;
  bool isStopping = false;  // this point froze time and waits for rotate clockwise
  Ref<GameObject> GuidePanel;

 protected:
  void start() override;
  void update() override;
  void onTriggerEnter2D(Collider2D* other) override;
};

// Lava, water, acid or the space under the level: the bike entering it (or still in it
// after a continue) ends the ride the way a head strike does: the crash sound, the fail
// sound a second later and isGameOver, which opens the lose screen. The bike is marked
// so that a Continue puts it back on the ground it last stood on. Like a head strike it
// gives way to a finish crossed before or in the same physics step, and to a time-out.
class DeadlyArea : public Behaviour {
 public:
  static constexpr float kFailSoundDelaySeconds = 1.0f;

  Ref<::BikeAndCharacter> bikeAndCharacter;  // found by name before the first frame when not set

  void PlayFailSound();

 protected:
  void start() override;
  void onTriggerEnter2D(Collider2D* other) override { endRide(other); }
  void onTriggerStay2D(Collider2D* other) override { endRide(other); }

 private:
  void endRide(Collider2D* other);

  double endStepTime_ = -1.0;  // physics time of the step in which this area ended the ride
};

// Counts two frames, then removes itself from its object.
class CheckFrame : public Behaviour {
 public:
  int frameCnt = 0;

 protected:
  void update() override;
};
