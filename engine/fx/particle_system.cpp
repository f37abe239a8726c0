/*
 * Simulates and draws particles kept in a pool whose first aliveCount_ entries are the living
 * ones. While frames are drawn, update() ages and moves the living, then advances the cycle and
 * appends new ones behind them; draw() reads the same entries. Stopping ends emission but lets
 * living particles finish, while pausing freezes them too. awake() has to size the pool first,
 * since emitOne() drops whatever finds no room. Positions and velocities are in world or object
 * space according to simulationSpace.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "engine/render/render_context.h"

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxPool = 100000;
// Keeps age / lifetime from dividing by zero.
constexpr float kMinLifetime = 0.001f;
constexpr int kCircleSegments = 12;
// A frame of many metres (a teleport) would otherwise spray a burst along the jump.
constexpr float kMaxEmitDistancePerFrame = 50.0f;
// A particle's floor is looked for from this high above its birth point (an emitter
// may sit a little under the surface it rides on) down to this far below it.
constexpr float kFloorSearchAbove = 1.0f;
constexpr float kFloorSearchBelow = 4.0f;

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1. The
// state must not be zero: the shifts would keep it zero and every result would be 0.
float ParticleSystem::random() {
  // xorshift32
  std::uint32_t x = randomState_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  randomState_ = x;
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::awake() {
  // The pool's size is the limit emitOne() goes by, so changing maxParticles later does not resize
  // it by itself.
  pool_.assign(static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxPool)), Particle{});
  aliveCount_ = 0;
  std::vector<ParticleSystem*> found;
  gameObject()->getComponentsInChildren(found, true);
  children_.clear();
  for (ParticleSystem* p : found) {
    // Leaves this system out, or play(), pause() and stop() would handle it twice.
    if (p != this) children_.emplace_back(p);
  }
  // Starts only this system; the children are not started from here.
  if (playOnAwake && state_ == State::Stopped) playSelf();
}

// Movement made while disabled must not count as emission distance.
void ParticleSystem::onEnable() { hasLastEmitterPosition_ = false; }

void ParticleSystem::update() {
  const float seconds = Time::deltaTime();
  if (Engine::current().drawing()) {
    simulate(seconds);
    return;
  }
  // Particles are only ever drawn: with nothing drawing frames only the cycle goes on
  // (a system stops when its duration is over), and none are kept to pop up later.
  if (state_ == State::Paused || seconds <= 0.0f) return;
  aliveCount_ = 0;
  hasLastEmitterPosition_ = false;
  advanceCycle(seconds);
}

// Returns whether this step may emit. With duration 5, a step from 4.9 to 5.1 stops a system that
// does not loop, and that step emits nothing; a looping one wraps to 0.1 and goes on.
bool ParticleSystem::advanceCycle(float seconds) {
  if (state_ != State::Playing) return false;
  cycleTime_ += seconds;
  if (!looping && cycleTime_ >= duration) {
    state_ = State::Stopped;
    return false;
  }
  // The duration check keeps fmod from dividing by zero, which would turn cycleTime_ into NaN.
  if (looping && duration > 0.0f && cycleTime_ >= duration) cycleTime_ = std::fmod(cycleTime_, duration);
  return true;
}

// --- control -----------------------------------------------------------------

void ParticleSystem::playSelf() {
  // Only a stopped system starts its cycle afresh; a paused one resumes with its time and
  // fractional particle count.
  if (state_ == State::Stopped) {
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    hasLastEmitterPosition_ = false;
  }
  state_ = State::Playing;
}

void ParticleSystem::pauseSelf() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::stopSelf(ParticleSystemStopBehavior behavior) {
  state_ = State::Stopped;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) aliveCount_ = 0;
}

void ParticleSystem::play(bool withChildren) {
  playSelf();
  if (!withChildren) return;
  for (const auto& child : children_) {
    if (ParticleSystem* c = child.get()) c->playSelf();
  }
}

void ParticleSystem::pause(bool withChildren) {
  pauseSelf();
  if (!withChildren) return;
  for (const auto& child : children_) {
    if (ParticleSystem* c = child.get()) c->pauseSelf();
  }
}

void ParticleSystem::stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  stopSelf(behavior);
  if (!withChildren) return;
  for (const auto& child : children_) {
    if (ParticleSystem* c = child.get()) c->stopSelf(behavior);
  }
}

void ParticleSystem::clear(bool withChildren) {
  aliveCount_ = 0;
  if (!withChildren) return;
  for (const auto& child : children_) {
    if (ParticleSystem* c = child.get()) c->aliveCount_ = 0;
  }
}

bool ParticleSystem::isEmitting() const {
  return state_ == State::Playing && emissionEnabled && (looping || cycleTime_ < duration);
}

// Emits even when the system is stopped or emissionEnabled is false; only a pause blocks it.
void ParticleSystem::emit(int count) {
  if (state_ == State::Paused || gameObject() == nullptr) return;
  const Transform* t = transform();
  for (int i = 0; i < count; ++i) emitOne(t->position().xy(), t->up());
}

// --- simulation --------------------------------------------------------------

void ParticleSystem::emitOne(Vec2 worldOrigin, Vec2 up) {
  if (aliveCount_ >= static_cast<int>(pool_.size())) return;  // the pool is full
  // The slot may hold a dead particle's values, so whatever is read later has to be set below.
  Particle& p = pool_[static_cast<std::size_t>(aliveCount_++)];
  const float angle = (random() * 2.0f - 1.0f) * shapeAngle;
  // The square root spreads births evenly over the disc's area: a random of 0.25 gives half the
  // radius, which encloses a quarter of the area.
  const float radius = shapeRadius * std::sqrt(random());
  const Vec2 offset = Vec2{1.0f, 0.0f}.rotated(random() * 360.0f) * radius;
  const float speed = startSpeed.evaluate(random()) * startSpeedMultiplier;
  if (simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = worldOrigin + offset;
    p.velocity = up.rotated(angle) * speed;
  } else {
    // Local space: relative to the object, unscaled.
    p.position = (worldOrigin - transform()->position().xy()).rotated(-transform()->rotation()) + offset;
    p.velocity = Vec2{0.0f, 1.0f}.rotated(angle) * speed;
  }
  p.lifetime = std::max(startLifetime.evaluate(random()), kMinLifetime);
  p.size = std::max(startSize.evaluate(random()), 0.0f);
  // Drawn in separate statements because the evaluation order of function arguments is
  // unspecified, and the colours would then depend on the compiler.
  const float r1 = random();
  const float r2 = random();
  const float r3 = random();
  const float r4 = random();
  p.startColor = startColor.evaluate(r1, r2, r3, r4);
  p.age = 0.0f;
  p.floorNormal = {};
  // Comes last, since landing needs the size, age and lifetime set above.
  if (simulationSpace == ParticleSystemSimulationSpace::World && collisionLayers != LayerMask::none()) landOnFloor(p);
}

// Stores the ground as a line (normal and floorHeight) that later steps test without a raycast. A
// zero normal means no floor.
void ParticleSystem::landOnFloor(Particle& p) {
  // Below the particle first: a look from above it would take the underside of an
  // overhang just over it (a ray meets an edge from either side) for its floor.
  const Vec2 down{0.0f, -1.0f};
  RaycastHit2D hit = Physics2D::raycast(p.position, down, kFloorSearchBelow, collisionLayers);
  if (!hit) {
    const Vec2 from{p.position.x, p.position.y + kFloorSearchAbove};
    // This ray ends at the particle itself, so it finds only ground the particle was born beneath.
    hit = Physics2D::raycast(from, down, kFloorSearchAbove, collisionLayers);
  }
  p.floorX = p.position.x;
  p.floorNormal = {};
  if (!hit || hit.normal.y <= 0.0f) return;  // no ground below, or only the underside of some
  p.floorNormal = hit.normal;
  p.floorHeight = Vec2::dot(hit.normal, hit.point);
  collideWithFloor(p);
}

// Measures from the particle's lower edge. On flat ground at height 2, a particle of size 0.5 at y
// 2.1 has `above` = -0.15 and is lifted to 2.25.
void ParticleSystem::collideWithFloor(Particle& p) const {
  const float above = Vec2::dot(p.floorNormal, p.position) - p.floorHeight - currentSize(p) * 0.5f;
  if (above >= 0.0f) return;
  p.position -= p.floorNormal * above;
  const float into = Vec2::dot(p.velocity, p.floorNormal);
  // Already moving away from the floor, so a second bounce would push it back down.
  if (into >= 0.0f) return;
  const Vec2 along = p.velocity - p.floorNormal * into;
  // Velocity (4, -2) on flat ground with friction 0.25 and bounce 0.5 becomes (3, 1).
  p.velocity = along * (1.0f - collisionFriction) - p.floorNormal * (into * collisionBounce);
}

void ParticleSystem::simulate(float seconds) {
  if (state_ == State::Paused || seconds <= 0.0f || gameObject() == nullptr) return;
  const Transform* t = transform();
  Vec2 gravity{0.0f, -kGravity * gravityModifier};
  // Turned back by the object's rotation, so that gravity still points down in the world once the
  // particles are drawn.
  if (simulationSpace == ParticleSystemSimulationSpace::Local) gravity = gravity.rotated(-t->rotation());

  for (int i = 0; i < aliveCount_;) {
    Particle& p = pool_[static_cast<std::size_t>(i)];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last living particle fills the gap, and `i` stays put so that it gets its own step.
      // The order of particles is therefore not kept.
      p = pool_[static_cast<std::size_t>(--aliveCount_)];
      continue;
    }
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    // A particle without a floor is not looked up again here, so it falls freely for the rest of
    // its life.
    if (p.floorNormal.y > 0.0f) {
      // The floor is the surface line where it was found: past a bend it is looked up again.
      if (std::fabs(p.position.x - p.floorX) > kFloorRefreshDistance)
        landOnFloor(p);
      else
        collideWithFloor(p);
    }
    ++i;
  }

  const Vec2 position = t->position().xy();
  // advanceCycle() stands first so that time runs on even while emission is switched off.
  if (advanceCycle(seconds) && emissionEnabled) {
    float count = std::max(rateOverTime.evaluate(random()), 0.0f) * seconds;
    Vec2 from = position;
    if (hasLastEmitterPosition_) {
      const float moved = Vec2::distance(lastEmitterPosition_, position);
      // A longer jump adds no distance particles, and births stay at the new position.
      if (moved <= kMaxEmitDistancePerFrame) {
        count += std::max(rateOverDistance.evaluate(random()), 0.0f) * moved;
        // With n = 4, births fall at a quarter, half, three quarters and the end of the path.
        from = lastEmitterPosition_;
      }
    }
    // Fractions carry over between frames: 10 per second at 60 frames per second adds about 0.17 a
    // frame, so one is born roughly every sixth frame.
    emitCarry_ += count;
    const int n = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(n);
    const Vec2 up = t->up();
    // Spread along the path moved this frame, so a fast emitter leaves a trail.
    for (int i = 0; i < n; ++i)
      emitOne(Vec2::lerp(from, position, static_cast<float>(i + 1) / static_cast<float>(n)), up);
  }
  // Recorded even when nothing was emitted, so switching emission on later does not count the path
  // travelled before.
  lastEmitterPosition_ = position;
  hasLastEmitterPosition_ = true;
}

// --- drawing -----------------------------------------------------------------

Vec2 ParticleSystem::worldPosition(const Particle& particle) const {
  if (simulationSpace == ParticleSystemSimulationSpace::World) return particle.position;
  const Transform* t = transform();
  return t->position().xy() + particle.position.rotated(t->rotation());
}

Color ParticleSystem::currentColor(const Particle& particle) const {
  if (!colorOverLifetimeEnabled) return particle.startColor;
  return multiply(particle.startColor, colorOverLifetime.evaluate(particle.age / particle.lifetime));
}

float ParticleSystem::currentSize(const Particle& particle) const {
  // Size 2 with endSizeMultiplier 0.5 is 1.5 at half the lifetime.
  return particle.size * mathf::lerp(1.0f, endSizeMultiplier, particle.age / particle.lifetime);
}

bool ParticleSystem::drawEnabled() const { return aliveCount_ > 0 && isActiveAndEnabled(); }

void ParticleSystem::draw(RenderContext& context) {
  const Transform* t = transform();
  const Vec3 origin = t->position();
  const float z = origin.z;
  // worldPosition() for every particle with the system's place and turn found once (a
  // sine and cosine per particle were a good part of drawing one).
  const bool local = simulationSpace != ParticleSystemSimulationSpace::World;
  const float radians = local ? t->rotation() * kDegToRad : 0.0f;
  const float cosTurn = std::cos(radians);
  const float sinTurn = std::sin(radians);
  for (const Particle& p : particles()) {
    const Color color = currentColor(p);
    if (color.a <= 0.0f) continue;
    const Vec2 c = local ? origin.xy() + Vec2{p.position.x * cosTurn - p.position.y * sinTurn,
                                              p.position.x * sinTurn + p.position.y * cosTurn}
                         : p.position;
    const float half = currentSize(p) * 0.5f;
    if (half <= 0.0f) continue;
    if (particleShape == ParticleShape::Circle) {
      context.fillCircle({c.x, c.y, z}, half, color, kCircleSegments);
    } else {
      // The corners are offset along the world axes, so squares stay upright when the system
      // turns.
      context.fillQuad({c.x - half, c.y - half, z}, {c.x - half, c.y + half, z}, {c.x + half, c.y + half, z},
                       {c.x + half, c.y - half, z}, color);
    }
  }
}
