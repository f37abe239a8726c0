#pragma once

// The extension point for anything drawn in the world: shape renderers here, particle
// systems in engine/fx, and whatever else a folder adds. A WorldDrawable registers
// itself on construction and leaves the list on destruction; the render system draws
// every registered drawable whose drawEnabled() is true, once per camera, ordered by
// drawOrder() (lower first) and then by registration order.
//
// Typical use, in a component:
//   class ParticleSystem : public Behaviour, public WorldDrawable {
//     bool drawEnabled() const override { return isActiveAndEnabled(); }
//     int drawOrder() const override { return sortingOrder; }
//     void draw(RenderContext& context) override { context.fillCircle(...); }
//   };
//
// draw() runs in the frame's draw step, after every update; it must not create or
// destroy objects, and should not allocate (use RenderContext::scratchPoints).
//
// The list belongs to the running Engine (engine/core/engine_reset_hook.h): it is
// emptied when an Engine starts and when it ends, so a drawable made before the
// Engine started, or one that outlives it (on a detached object never adopted), is
// never drawn by it or by a later one.

#include <cstdint>
#include <vector>

class RenderContext;

class WorldDrawable {
 public:
  WorldDrawable();
  WorldDrawable(const WorldDrawable&) = delete;
  WorldDrawable& operator=(const WorldDrawable&) = delete;
  virtual ~WorldDrawable();

  virtual bool drawEnabled() const = 0;
  virtual int drawOrder() const { return 0; }
  // Draws in world units through the context (its current space is the camera's).
  virtual void draw(RenderContext& context) = 0;

  std::uint64_t registrationSequence() const { return sequence_; }

  // Registered drawables, in registration order.
  static const std::vector<WorldDrawable*>& all();

 private:
  friend struct WorldDrawableReset;

  std::uint64_t sequence_ = 0;
  bool listed_ = true;
};
