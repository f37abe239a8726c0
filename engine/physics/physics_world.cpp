/*
 * Owns the Box2D world and runs each step: changes made by code are pushed into Box2D, the world
 * is stepped, poses are written back, and only then do contact callbacks run. ContactRelay
 * forwards Box2D's reports to beginContact() and endContact(), which keep one entry per touching
 * collider pair in pairs_ and queue Enter and Exit events in pending_. physicsStep() merges these
 * with Stay events into delivering_, and deliver() tells the receivers on both sides. Bodies,
 * colliders and joints enter and leave through add() and remove(), and each stores its own list
 * index in worldIndex_.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <span>

#include "engine/core/contract.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {
// Set by the constructor and cleared by the destructor of the same world; current() and find()
// read it.
PhysicsWorld* currentWorld = nullptr;

// Counts the ancestors of the body's transform: 0 for a root object, 2 for a grandchild.
int hierarchyDepth(const Rigidbody2D* body) {
  int depth = 0;
  for (const Transform* t = body->transform()->parent(); t != nullptr; t = t->parent()) ++depth;
  return depth;
}

Vec2 bodyVelocity(const b2Fixture* fixture) { return fromB2(fixture->GetBody()->GetLinearVelocity()); }
bool isLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

// Box2D calls these from inside Step (and EndContact also from body or fixture removal
// outside it); they only record, the world delivers after the step.
class ContactRelay : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  explicit ContactRelay(PhysicsWorld& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override { world_.beginContact(contact); }
  void EndContact(b2Contact* contact) override { world_.endContact(contact); }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.shouldCollide(colliderOf(a), colliderOf(b)); }
  // Box2D destroys the joints and fixtures of a body along with it and announces each one here, so
  // the wrapper can let go of a pointer that is about to dangle.
  void SayGoodbye(b2Joint* joint) override {
    if (Joint2D* j = jointOf(joint)) j->jointDestroyedByBody();
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = colliderOf(fixture)) c->fixturesDestroyedByBody();
  }

 private:
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), relay_(std::make_unique<ContactRelay>(*this)) {
  world_->SetContactListener(relay_.get());
  world_->SetContactFilter(relay_.get());
  world_->SetDestructionListener(relay_.get());
  b2BodyDef groundDef;
  ground_ = world_->CreateBody(&groundDef);
  bodies_.reserve(kReservedBodies);
  colliders_.reserve(kReservedBodies * 2);
  joints_.reserve(kReservedBodies);
  // Sized once as a fixed table; only the first pairCount_ entries are live.
  pairs_.resize(kMaxTouchingPairs);
  pending_.reserve(kMaxEventsPerStep);
  // The largest possible delivery: every queued Enter and Exit plus one Stay for each touching
  // pair, so filling the list in a step does not reallocate.
  delivering_.reserve(kMaxEventsPerStep + kMaxTouchingPairs);
  layerNames_[0] = "Default";
  layerNames_[1] = "TransparentFX";
  layerNames_[2] = "Ignore Raycast";
  layerNames_[4] = "Water";
  layerNames_[5] = "UI";
  currentWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the world (the Engine deletes objects first);
  // any still registered must not reach Box2D objects that go away now.
  for (Rigidbody2D* b : bodies_) {
    b->body_ = nullptr;
    b->world_ = nullptr;
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->body_ = nullptr;
    c->ownStaticBody_ = nullptr;
    c->world_ = nullptr;
  }
  for (Joint2D* j : joints_) {
    j->joint_ = nullptr;
    j->world_ = nullptr;
  }
  // Detached before the world goes, so that its teardown cannot report back into this
  // half-destroyed object.
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_.reset();
  if (currentWorld == this) currentWorld = nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
  if (currentWorld != nullptr) return *currentWorld;
  Engine& engine = Engine::current();
  // The Engine takes ownership. The constructor has already set currentWorld, so the next call
  // returns at the first line.
  auto* world = static_cast<PhysicsWorld*>(engine.adoptSubsystem(std::make_unique<PhysicsWorld>()));
  return *world;
}

PhysicsWorld* PhysicsWorld::find() { return currentWorld; }

// --- registration ------------------------------------------------------------

void PhysicsWorld::add(Rigidbody2D* body) {
  // A negative index means "not registered", which makes a second add() or remove() harmless to
  // the list.
  if (body->worldIndex_ >= 0) return;
  // Parents before children, so a child body's pose is written after its parent's.
  const int depth = hierarchyDepth(body);
  // Inserts before the first deeper body, so equal depths keep their order of arrival. With depths
  // 0, 1, 2 in the list, a new body of depth 1 goes to index 2.
  auto at = std::find_if(bodies_.begin(), bodies_.end(), [&](Rigidbody2D* b) { return hierarchyDepth(b) > depth; });
  bodies_.insert(at, body);
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->worldIndex_ = static_cast<int>(i);
}

void PhysicsWorld::remove(Rigidbody2D* body) {
  if (body->worldIndex_ < 0) return;
  // Erases in place and renumbers, because a swap with the last body would break the parents-first
  // order.
  bodies_.erase(bodies_.begin() + body->worldIndex_);
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->worldIndex_ = static_cast<int>(i);
  body->worldIndex_ = -1;
}

// Colliders and joints: swap-remove, each item knows its index.
template <class T>
void PhysicsWorld::addIndexed(std::vector<T*>& list, T* item) {
  if (item->worldIndex_ >= 0) return;
  item->worldIndex_ = static_cast<int>(list.size());
  list.push_back(item);
}

template <class T>
void PhysicsWorld::removeIndexed(std::vector<T*>& list, T* item) {
  if (item->worldIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(item->worldIndex_);
  // The last item fills the gap: removing B from [A, B, C] leaves [A, C], with C now at index 1.
  list[index] = list.back();
  list[index]->worldIndex_ = static_cast<int>(index);
  list.pop_back();
  // Has to come last: when the item is itself the last in the list, the lines above write a valid
  // index back into it.
  item->worldIndex_ = -1;
}

void PhysicsWorld::add(Collider2D* collider) { addIndexed(colliders_, collider); }
void PhysicsWorld::remove(Collider2D* collider) { removeIndexed(colliders_, collider); }
void PhysicsWorld::add(Joint2D* joint) { addIndexed(joints_, joint); }
void PhysicsWorld::remove(Joint2D* joint) { removeIndexed(joints_, joint); }

// --- settings ----------------------------------------------------------------

void PhysicsWorld::ignoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ENGINE_EXPECT(isLayer(layer1) && isLayer(layer2))) return;
  // The matrix is kept symmetric by writing both rows. For layers 8 and 9, row 8 gets bit 9
  // (0x200) and row 9 gets bit 8 (0x100). A layer can also ignore itself.
  const auto bit1 = 1u << layer1;
  const auto bit2 = 1u << layer2;
  if (ignore) {
    ignoreMatrix_[static_cast<std::size_t>(layer1)] |= bit2;
    ignoreMatrix_[static_cast<std::size_t>(layer2)] |= bit1;
  } else {
    ignoreMatrix_[static_cast<std::size_t>(layer1)] &= ~bit2;
    ignoreMatrix_[static_cast<std::size_t>(layer2)] &= ~bit1;
  }
  // Existing contacts between the two layers are re-filtered before the next step.
  for (Collider2D* c : colliders_) {
    const int layer = c->filteredLayer_;
    // -1 equals no valid layer, so it marks the collider's filter as out of date.
    if (layer == layer1 || layer == layer2) c->filteredLayer_ = -1;
  }
}

bool PhysicsWorld::ignoresLayerCollision(int layer1, int layer2) const {
  if (!ENGINE_EXPECT(isLayer(layer1) && isLayer(layer2))) return false;
  return (ignoreMatrix_[static_cast<std::size_t>(layer1)] & (1u << layer2)) != 0;
}

LayerMask PhysicsWorld::collisionMask(int layer) const {
  if (!ENGINE_EXPECT(isLayer(layer))) return LayerMask::none();
  // The rows hold ignored layers, so the mask is their complement: a row of 0x200 (only layer 9
  // ignored) gives 0xFFFFFDFF.
  return LayerMask(static_cast<std::int32_t>(~ignoreMatrix_[static_cast<std::size_t>(layer)]));
}

int PhysicsWorld::nameToLayer(std::string_view name) const {
  // Unnamed layers hold an empty string, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < layerNames_.size(); ++i) {
    // If two layers share a name, the lower number wins.
    if (layerNames_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string PhysicsWorld::layerToName(int layer) const {
  if (!ENGINE_EXPECT(isLayer(layer))) return {};
  return layerNames_[static_cast<std::size_t>(layer)];
}

void PhysicsWorld::setLayerName(int layer, std::string_view name) {
  if (!ENGINE_EXPECT(isLayer(layer))) return;
  layerNames_[static_cast<std::size_t>(layer)] = std::string(name);
}

// --- stepping ----------------------------------------------------------------

void PhysicsWorld::syncTransforms() {
  for (Rigidbody2D* b : bodies_) b->takeOverTransform();
  bool refiltered = false;
  // Index loop: re-attaching may not add colliders, but keeps to the live size.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    if (c->needsAttach_ && !c->destroyPending()) {
      c->attach();
      refiltered = true;
    }
    // The call stands left of || on purpose: the other way round, it would be skipped for every
    // collider after the first change.
    refiltered = c->takeOverChanges() || refiltered;
  }
  for (Joint2D* j : joints_) j->flush();
  // New or re-filtered proxies find their contacts now, so they act in this step
  // rather than the one after.
  if (refiltered) const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
}

void PhysicsWorld::physicsStep(float stepSeconds) {
  syncTransforms();
  // Raised before Step() so that pairs begun inside it carry the new number. A pair that starts in
  // step 7 gets its Enter then, and its first Stay in step 8.
  ++stepCount_;
  world_->Step(stepSeconds, kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* b : bodies_) b->writeBackTransform();

  // Enters, then stays of pairs that touched before this step, then exits.
  delivering_.clear();
  // pending_ can also hold events from before this step, such as exits caused by fixtures removed
  // between steps.
  for (const Event& e : pending_) {
    if (e.kind == EventKind::Enter) delivering_.push_back(e);
  }
  for (std::size_t i = 0; i < pairCount_; ++i) {
    const TouchingPair& pair = pairs_[i];
    if (pair.sinceStep >= stepCount_) continue;
    Collider2D* a = pair.a.get();
    Collider2D* b = pair.b.get();
    // No stay callback on either side: no contact points to gather either.
    if (a == nullptr || b == nullptr) continue;
    const std::uint8_t stayHook = pair.trigger ? Behaviour::kTriggerStayHook : Behaviour::kCollisionStayHook;
    const bool heardByA = refreshReceivers(*a) && (a->receiverHooks_ & stayHook) != 0;
    // B is asked only when A does not listen. One listening side is enough, since the Stay event
    // is then delivered to both.
    if (!heardByA && !(refreshReceivers(*b) && (b->receiverHooks_ & stayHook) != 0)) continue;
    Event stay;
    stay.kind = EventKind::Stay;
    stay.trigger = pair.trigger;
    stay.a = pair.a;
    stay.b = pair.b;
    gatherPoints(pair, stay);
    delivering_.push_back(stay);
  }
  for (const Event& e : pending_) {
    if (e.kind == EventKind::Exit) delivering_.push_back(e);
  }
  // Must be emptied before the callbacks run; clearing it afterwards would lose the events they
  // cause, such as the Exit of a collider they remove.
  pending_.clear();
  // Callbacks may change the simulation; what they cause is queued in pending_ and
  // delivered after the next step.
  for (std::size_t i = 0; i < delivering_.size(); ++i) deliver(delivering_[i]);
  delivering_.clear();
}

// Bodies are kept parents first, so a child's pose is written after its parent's.
void PhysicsWorld::beforeDraw() {
  for (Rigidbody2D* b : bodies_) b->showInterpolatedPose();
}

void PhysicsWorld::afterDraw() {
  for (Rigidbody2D* b : bodies_) b->restoreTruePose();
}

// --- contacts ----------------------------------------------------------------

bool PhysicsWorld::shouldCollide(const Collider2D* a, const Collider2D* b) const {
  if (a == nullptr || b == nullptr) return false;
  // Either collider can veto the contact. The layers compared are the ones stored in
  // filteredLayer_, and the symmetric matrix makes the order of a and b irrelevant.
  if (!a->filterEnabled_ || !b->filterEnabled_) return false;
  return !ignoresLayerCollision(a->filteredLayer_, b->filteredLayer_);
}

int PhysicsWorld::findPair(const Collider2D* a, const Collider2D* b) const {
  for (std::size_t i = 0; i < pairCount_; ++i) {
    const TouchingPair& p = pairs_[i];
    // Matches both orders, because Box2D may order the two fixtures differently from one contact
    // to the next. The raw pointers serve only as identities, so a pair is still found when its
    // Refs no longer resolve.
    if ((p.rawA == a && p.rawB == b) || (p.rawA == b && p.rawB == a)) return static_cast<int>(i);
  }
  return -1;
}

void PhysicsWorld::pushEvent(const Event& event) {
  if (pending_.size() >= kMaxEventsPerStep) {
    if (!warnedOverflow_) {
      // The flag is shared with the full pair table in beginContact(), so whichever limit is hit
      // first gives the only warning.
      Log::warning("Physics2D: too many contact events in one step; the rest are dropped");
      warnedOverflow_ = true;
    }
    return;
  }
  pending_.push_back(event);
}

namespace {
// Contact points of one Box2D contact, with normals pointing towards `receiver`.
void addPoints(b2Contact* contact, const Collider2D* receiver,
               std::array<ContactPoint2D, Collision2D::kMaxContacts>& points, int& count) {
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  const int n = contact->GetManifold()->pointCount;
  // Box2D's normal points from fixture A to fixture B.
  const float towards = colliderOf(contact->GetFixtureA()) == receiver ? -1.0f : 1.0f;
  // Appends after points already stored: a pair with several touching fixtures shares one array,
  // and points beyond kMaxContacts are left out.
  for (int i = 0; i < n && count < Collision2D::kMaxContacts; ++i) {
    ContactPoint2D& p = points[static_cast<std::size_t>(count++)];
    p.point = fromB2(manifold.points[i]);
    p.normal = fromB2(manifold.normal) * towards;
    p.separation = manifold.separations[i];
  }
}
}  // namespace

void PhysicsWorld::beginContact(b2Contact* contact) {
  Collider2D* a = colliderOf(contact->GetFixtureA());
  Collider2D* b = colliderOf(contact->GetFixtureB());
  if (a == nullptr || b == nullptr) return;
  const int found = findPair(a, b);
  if (found >= 0) {
    // Colliders can consist of several fixtures, each with its own contact. When two fixtures
    // touch the same collider, contacts is 2, one Enter is sent, and the Exit waits until both
    // have ended.
    ++pairs_[static_cast<std::size_t>(found)].contacts;
    return;
  }
  if (pairCount_ >= pairs_.size()) {
    if (!warnedOverflow_) {
      Log::warning("Physics2D: too many touching collider pairs; new touches are not reported");
      warnedOverflow_ = true;
    }
    return;
  }
  TouchingPair& pair = pairs_[pairCount_++];
  pair.a = a;
  pair.b = b;
  pair.rawA = a;
  pair.rawB = b;
  pair.contacts = 1;
  pair.sinceStep = stepCount_;
  // One sensor fixture is enough to make the pair a trigger. The value is fixed at the first
  // contact, so Enter, Stay and Exit go to the same family of callbacks.
  pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();

  Event e;
  e.kind = EventKind::Enter;
  e.trigger = pair.trigger;
  e.a = a;
  e.b = b;
  if (!pair.trigger) addPoints(contact, a, e.points, e.pointCount);
  // Velocity of B as seen from A: with A at (2, 0) and B at (5, 0) this is (3, 0). deliverTo()
  // flips the sign for side B.
  e.velocityAOfB = bodyVelocity(contact->GetFixtureB()) - bodyVelocity(contact->GetFixtureA());
  pushEvent(e);
}

void PhysicsWorld::endContact(b2Contact* contact) {
  Collider2D* a = colliderOf(contact->GetFixtureA());
  Collider2D* b = colliderOf(contact->GetFixtureB());
  const int found = findPair(a, b);
  // Pairs that found no room in the table were never recorded, so their end is passed over as
  // well.
  if (found < 0) return;
  TouchingPair& pair = pairs_[static_cast<std::size_t>(found)];
  if (--pair.contacts > 0) return;

  Event e;
  e.kind = EventKind::Exit;
  e.trigger = pair.trigger;
  e.a = pair.a;
  e.b = pair.b;
  // This contact may list the fixtures in the opposite order to the one that opened the pair; the
  // velocities must follow the pair's order, like e.a and e.b.
  const bool aFirst = pair.rawA == a;
  const Vec2 va = bodyVelocity(aFirst ? contact->GetFixtureA() : contact->GetFixtureB());
  const Vec2 vb = bodyVelocity(aFirst ? contact->GetFixtureB() : contact->GetFixtureA());
  e.velocityAOfB = vb - va;
  // Swap-remove. `pair` refers to the slot being overwritten, so the event had to be filled in
  // before this. The vacated last slot is reset so that it keeps no Refs.
  pair = pairs_[--pairCount_];
  pairs_[pairCount_] = TouchingPair{};
  pushEvent(e);
}

void PhysicsWorld::gatherPoints(const TouchingPair& pair, Event& event) const {
  Collider2D* a = pair.a.get();
  Collider2D* b = pair.b.get();
  // A collider without a body leaves the event as it is, without contact points.
  if (a == nullptr || b == nullptr || a->body_ == nullptr || b->body_ == nullptr) return;
  event.velocityAOfB = fromB2(b->body_->GetLinearVelocity()) - fromB2(a->body_->GetLinearVelocity());
  if (pair.trigger) return;
  for (b2ContactEdge* edge = a->body_->GetContactList(); edge != nullptr; edge = edge->next) {
    b2Contact* c = edge->contact;
    // Box2D also lists contacts whose bounding boxes merely overlap; those have no points to
    // report.
    if (!c->IsTouching()) continue;
    const Collider2D* ca = colliderOf(c->GetFixtureA());
    const Collider2D* cb = colliderOf(c->GetFixtureB());
    if ((ca == a && cb == b) || (ca == b && cb == a)) addPoints(c, a, event.points, event.pointCount);
  }
}

// --- delivery ----------------------------------------------------------------

bool PhysicsWorld::refreshReceivers(Collider2D& c) {
  GameObject* own = c.gameObject();
  Rigidbody2D* body = c.attachedRigidbody();
  // Null when the body sits on the collider's own object, so that its components are not collected
  // twice.
  GameObject* bodyObject = body != nullptr && body->gameObject() != own ? body->gameObject() : nullptr;
  bool stale = !c.receiversBuilt_ || c.receiverBodyObject_ != bodyObject ||
               c.receiverComponentCounts_[0] != own->components().size() ||
               c.receiverComponentCounts_[1] != (bodyObject != nullptr ? bodyObject->components().size() : 0);
  // Equal component counts can hide one receiver replaced by another; a Ref that no longer
  // resolves gives that away.
  for (std::size_t i = 0; i < c.receiverCount_ && !stale; ++i) stale = c.receivers_[i].get() == nullptr;
  if (stale) {
    c.receiverCount_ = 0;
    c.receiverHooks_ = 0;
    c.receiversOverflow_ = false;
    for (GameObject* target : {own, bodyObject}) {
      if (target == nullptr) continue;
      for (const auto& component : target->components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        // The physics components have no callbacks of their own.
        if (behaviour == nullptr || dynamic_cast<Rigidbody2D*>(behaviour) != nullptr ||
            dynamic_cast<Collider2D*>(behaviour) != nullptr || dynamic_cast<Joint2D*>(behaviour) != nullptr) {
          continue;
        }
        if (c.receiverCount_ == c.receivers_.size()) {
          c.receiversOverflow_ = true;
          c.receiverHooks_ = Behaviour::kAllHooks;  // walked object by object: anyone may hear
          // Leaves only the inner loop. If the body's object has receivers too, they find the
          // cache full and end up here again.
          break;
        }
        c.receivers_[c.receiverCount_++] = behaviour;
        c.receiverHooks_ |= behaviour->hooks();
      }
    }
    c.receiverBodyObject_ = bodyObject;
    c.receiverComponentCounts_[0] = own->components().size();
    c.receiverComponentCounts_[1] = bodyObject != nullptr ? bodyObject->components().size() : 0;
    c.receiversBuilt_ = true;
  }
  // Tells whether anyone can be notified, not whether the cache was rebuilt.
  return c.receiverCount_ > 0;
}

namespace {
template <class Fn>
void forEachBehaviour(GameObject* object, Fn&& fn) {
  // By index: a callback may add components to the object.
  const auto& components = object->components();
  // The size is read anew on each pass, so a component appended by a callback is visited in the
  // same walk.
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(components[i].get())) fn(*behaviour);
  }
}

// Calls `fn` on every receiver of `self`: from its cache, or (with more receivers than
// the cache holds) by walking the objects.
template <class Fn>
void forEachReceiver(GameObject* const (&targets)[2], bool overflow, std::span<const Ref<Behaviour>> cached, Fn&& fn) {
  if (overflow) {
    for (GameObject* target : targets) {
      if (target != nullptr) forEachBehaviour(target, fn);
    }
    return;
  }
  // A callback may add or remove receivers; the cache is refreshed next time.
  for (const Ref<Behaviour>& ref : cached) {
    if (Behaviour* b = ref.get()) fn(*b);
  }
}
}  // namespace

void PhysicsWorld::deliver(const Event& event) {
  // Side A hears first. Each call resolves the Refs again, so if a callback on A destroys either
  // collider, B is not told.
  deliverTo(event, true);
  deliverTo(event, false);
}

void PhysicsWorld::deliverTo(const Event& event, bool sideA) {
  Collider2D* self = sideA ? event.a.get() : event.b.get();
  Collider2D* other = sideA ? event.b.get() : event.a.get();
  // A pair whose collider was destroyed meanwhile has no one left to tell.
  if (self == nullptr || other == nullptr) return;
  // Checked again for each delivery, since earlier callbacks of this step may have added or
  // removed components.
  if (!refreshReceivers(*self)) return;
  GameObject* targets[2] = {self->gameObject(), nullptr};
  Rigidbody2D* selfBody = self->attachedRigidbody();
  if (selfBody != nullptr && selfBody->gameObject() != targets[0]) targets[1] = selfBody->gameObject();
  // A copy: callbacks may change the collider's cache.
  std::array<Ref<Behaviour>, Collider2D::kMaxCachedReceivers> cache = self->receivers_;
  const std::span<const Ref<Behaviour>> cached(cache.data(), self->receiverCount_);
  const bool overflow = self->receiversOverflow_;

  if (event.trigger) {
    forEachReceiver(targets, overflow, cached, [&](Behaviour& b) {
      switch (event.kind) {
        case EventKind::Enter: b.onTriggerEnter2D(other); break;
        case EventKind::Stay: b.onTriggerStay2D(other); break;
        case EventKind::Exit: b.onTriggerExit2D(other); break;
      }
    });
    return;
  }

  // Described from the receiver's point of view: `collider` is the one that was hit,
  // `otherCollider` the receiver's own.
  Collision2D collision;
  collision.collider = other;
  collision.rigidbody = other->attachedRigidbody();
  collision.otherCollider = self;
  collision.otherRigidbody = selfBody;
  collision.gameObject = other->gameObject();
  collision.contactCount = event.pointCount;
  // A stored normal of (0, 1) reaches A unchanged and B as (0, -1); the relative velocity is
  // turned the same way.
  const float flip = sideA ? 1.0f : -1.0f;  // stored normals point towards a
  for (int i = 0; i < event.pointCount; ++i) {
    ContactPoint2D p = event.points[static_cast<std::size_t>(i)];
    p.normal = p.normal * flip;
    collision.contacts[static_cast<std::size_t>(i)] = p;
  }
  collision.relativeVelocity = event.velocityAOfB * flip;
  forEachReceiver(targets, overflow, cached, [&](Behaviour& b) {
    switch (event.kind) {
      case EventKind::Enter: b.onCollisionEnter2D(collision); break;
      case EventKind::Stay: b.onCollisionStay2D(collision); break;
      case EventKind::Exit: b.onCollisionExit2D(collision); break;
    }
  });
}
