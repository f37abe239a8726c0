#pragma once

// The Box2D world of one Engine, as an EngineSubsystem.
//
// PhysicsWorld::current() returns the world of Engine::current(), making it (owned by
// that Engine) on first use. Its physicsStep(), called by the engine after every
// behaviour's fixedUpdate(), does in this order:
//   1. take over pending changes: transforms moved by code, layer changes of
//      colliders, moveRotation/movePosition, joints to make or re-make;
//   2. one b2World::Step (8 velocity, 3 position iterations);
//   3. write the bodies' poses back to their transforms;
//   4. deliver the trigger and collision callbacks of the step: every enter (in the
//      order Box2D reported them), then a stay for every pair that was already
//      touching before the step and still is, then every exit. A pair is two colliders
//      (an edge chain counts once, whatever number of segments it touches).
// Callbacks go to every behaviour of the collider's object and, when different, of
// its body's object, disabled ones included (the physics components themselves are
// skipped). A pair with no receiver on either side costs no callback work. Changes made in callbacks apply before
// the next step; touches they end are reported after it.
//
// Nothing here allocates once the world is running: queues and buffers are reserved
// up front (see the capacities below); beyond them, events are dropped with one
// warning in the log.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_subsystem.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/layer_mask.h"

class b2Body;
class b2Contact;
class b2World;
class Collider2D;
class Joint2D;
class Rigidbody2D;

class PhysicsWorld : public EngineSubsystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr std::size_t kMaxTouchingPairs = 4096;
  static constexpr std::size_t kMaxEventsPerStep = 4096;
  static constexpr std::size_t kReservedBodies = 2048;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current Engine (made on first use). Requires an Engine.
  static PhysicsWorld& current();
  // The world of the current Engine if it has one, else nullptr.
  static PhysicsWorld* find();

  b2World& world() { return *world_; }
  // A static body at the origin, the other side of joints without a connected body.
  b2Body* groundBody() const { return ground_; }

  void physicsStep(float stepSeconds) override;
  // Interpolating bodies are drawn at the pose between their last two steps: their
  // transforms show it for the draw step only and get the true pose back after it.
  void beforeDraw() override;
  void afterDraw() override;
  // Step 1 of physicsStep on its own (Physics2D::syncTransforms()).
  void syncTransforms();

  // Settings (Physics2D forwards here).
  void ignoreLayerCollision(int layer1, int layer2, bool ignore);
  bool ignoresLayerCollision(int layer1, int layer2) const;
  LayerMask collisionMask(int layer) const;
  int nameToLayer(std::string_view name) const;
  std::string layerToName(int layer) const;
  void setLayerName(int layer, std::string_view name);
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;

  // Steps taken so far (tests).
  std::uint64_t stepCount() const { return stepCount_; }
  // Touching collider pairs right now.
  std::size_t touchingPairCount() const { return pairCount_; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class Joint2D;
  friend class ContactRelay;

  struct TouchingPair {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    Collider2D* rawA = nullptr;  // identity while the colliders live
    Collider2D* rawB = nullptr;
    int contacts = 0;             // Box2D contacts that touch (one per chain segment)
    std::uint64_t sinceStep = 0;  // step in which the touch began
    bool trigger = false;
  };
  enum class EventKind : std::uint8_t { Enter, Stay, Exit };
  struct Event {
    EventKind kind = EventKind::Enter;
    bool trigger = false;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    std::array<ContactPoint2D, Collision2D::kMaxContacts> points{};  // normals point from b to a
    int pointCount = 0;
    Vec2 velocityAOfB;  // velocity of b's body relative to a's
  };

  // Registration of the simulation's members (swap-remove by index).
  void add(Rigidbody2D* body);
  void remove(Rigidbody2D* body);
  void add(Collider2D* collider);
  void remove(Collider2D* collider);
  void add(Joint2D* joint);
  void remove(Joint2D* joint);
  template <class T>
  static void addIndexed(std::vector<T*>& list, T* item);
  template <class T>
  static void removeIndexed(std::vector<T*>& list, T* item);

  // From the contact listener.
  void beginContact(b2Contact* contact);
  void endContact(b2Contact* contact);
  bool shouldCollide(const Collider2D* a, const Collider2D* b) const;

  int findPair(const Collider2D* a, const Collider2D* b) const;
  void pushEvent(const Event& event);
  void gatherPoints(const TouchingPair& pair, Event& event) const;
  void deliver(const Event& event);
  void deliverTo(const Event& event, bool sideA);
  // Refreshes the collider's receiver cache; false when nothing would hear it.
  bool refreshReceivers(Collider2D& collider);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<class ContactRelay> relay_;
  b2Body* ground_ = nullptr;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  std::vector<TouchingPair> pairs_;
  std::size_t pairCount_ = 0;
  std::vector<Event> pending_;     // filled during a step (and between steps)
  std::vector<Event> delivering_;  // the batch being delivered
  bool warnedOverflow_ = false;
  std::uint64_t stepCount_ = 0;

  std::array<std::uint32_t, 32> ignoreMatrix_{};  // bit j of row i: layers i and j ignore
  std::array<std::string, 32> layerNames_;
};
