#pragma once

// A recorded run drawn translucent over a ride, in step with it: physics step n of the
// ride shows the run's poses of step n (the last ones once the run is over). It draws
// the live bike's and rider's own shapes moved from each body's live pose to the
// recorded pose of the same body, so it has no bodies of its own: no collision, no
// sound. A run whose bodies are not the ride's (another bike build) is not shown.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/world_drawable.h"
#include "game/replay/replay.h"

class BikeAndCharacter;
class ShapeRenderer;
class Transform;

class RideGhost : public Behaviour, public WorldDrawable {
 public:
  static constexpr float kAlpha = 0.35f;

  // Shows `run` over `ride`; false (and nothing shown) when its bodies do not match.
  bool begin(BikeAndCharacter& ride, Replay run);
  // The step shown; the ride's physics steps since begin.
  std::size_t step() const { return step_; }
  void setStep(std::size_t step) { step_ = step; }
  // The recorded pose of body `part` now shown.
  ReplayPose poseOf(std::size_t part) const;
  const Replay& run() const { return run_; }

  bool drawEnabled() const override { return isActiveAndEnabled() && !run_.poses.empty(); }
  int drawOrder() const override { return drawOrder_; }
  void draw(RenderContext& context) override;

 protected:
  void fixedUpdate() override { ++step_; }

 private:
  // What a piece's renderer is, found once when the run begins.
  enum class Shape : std::uint8_t { Polygon, Line, Circle, Other };
  struct Piece {
    Ref<ShapeRenderer> renderer;
    std::size_t part = 0;
    Shape shape = Shape::Other;
  };
  Vec3 moved(Vec3 world, std::size_t part) const;

  Replay run_;
  std::vector<Ref<Transform>> bodies_;  // the live bodies' transforms, by part
  std::vector<Piece> pieces_;
  // Per part, this frame: the live pose and the ghost's, as rotations and offsets.
  struct Move {
    Vec2 livePosition;
    float liveCos = 1, liveSin = 0;
    Vec2 ghostPosition;
    float ghostCos = 1, ghostSin = 0;
  };
  std::vector<Move> moves_;
  std::size_t step_ = 0;
  int drawOrder_ = 0;
};
