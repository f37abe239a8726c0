/*
 * Ties a collider to a Box2D body and keeps its fixtures in line with its settings, layer and
 * enabled state. awake() registers with the world and attaches; createFixtures() then has the
 * subclass's buildShapes() feed shapes to the builder, which makes the fixtures. Setters and
 * enabling act on the fixtures at once, while moves of an own static body and layer changes wait
 * for takeOverChanges(). Fixtures exist only while the collider is enabled, so filterEnabled_ and
 * fixtures_ have to change together. The queries read the contact list Box2D left on the body.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_codecs.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace {
constexpr float kDefaultFriction = 0.4f;
constexpr float kDefaultBounciness = 0.0f;
// Boxes and circles make one fixture, most polygons a few: room for them from the start,
// so a collider made disabled and switched on in a frame takes nothing from the heap.
constexpr std::size_t kReservedFixtures = 4;
}  // namespace

// Places collider-local points in the body's frame through the two transforms as they
// are now (bodies are synchronised to their transforms before every step), and makes
// one fixture per shape.
class Collider2DFixtureBuilder : public Collider2D::ShapeBuilder {
 public:
  Collider2DFixtureBuilder(Collider2D& collider, const Transform& bodyTransform) : collider_(collider) {
    bodyPosition_ = bodyTransform.position().xy();
    bodyRotation_ = bodyTransform.rotation();
    const Vec3 s = collider.transform()->lossyScale();
    // Absolute values keep a mirrored object's radius positive: scale (-2, 1) gives 2.
    radiusScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
  }
  // Goes through world space and undoes only the body's position and rotation, so scale stays
  // baked into the shape. With the body at (10, 0) turned 90 degrees, world point (10, 2) becomes
  // (0, 2) and then (2, 0).
  Vec2 toBody(Vec2 local) const override {
    const Vec2 world = collider_.transform()->transformPoint(Vec3(local)).xy();
    return (world - bodyPosition_).rotated(-bodyRotation_);
  }
  float radiusScale() const override { return radiusScale_; }
  void add(const b2Shape& shape) override {
    b2FixtureDef def;
    // CreateFixture() clones the shape, so the caller's local one need not outlive this call.
    def.shape = &shape;
    def.density = collider_.filterEnabled_ ? 1.0f : 0.0f;
    def.friction = collider_.friction();
    def.restitution = collider_.bounciness();
    def.isSensor = collider_.isTrigger_;
    // colliderOf() casts this back to Collider2D*, so it has to be stored as a pointer to exactly
    // that type.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider_);
    collider_.fixtures_.push_back(collider_.body_->CreateFixture(&def));
  }

 private:
  Collider2D& collider_;
  Vec2 bodyPosition_;
  float bodyRotation_ = 0.0f;
  float radiusScale_ = 1.0f;
};

// The world may be gone before the collider, so world_ is only compared with the current one
// before it is used. After onDestroy() it is null and nothing is left to do here.
Collider2D::~Collider2D() {
  if (world_ != nullptr && PhysicsWorld::find() == world_) {
    destroyFixtures();
    world_->remove(this);
  }
}

void Collider2D::awake() {
  fixtures_.reserve(kReservedFixtures);
  // Set before attach(), which creates bodies through it.
  world_ = &PhysicsWorld::current();
  world_->add(this);
  attach();
}

void Collider2D::onEnable() { applyFilterState(); }
void Collider2D::onDisable() { applyFilterState(); }

void Collider2D::onDestroy() {
  if (world_ == nullptr) return;
  destroyFixtures();
  world_->remove(this);
  world_ = nullptr;
}

// A collider waiting to be destroyed already counts as off, though it may still be enabled.
bool Collider2D::simulatedNow() const { return isActiveAndEnabled() && !destroyPending(); }

void Collider2D::attach() {
  needsAttach_ = false;
  Rigidbody2D* rb = gameObject()->getComponentInParent<Rigidbody2D>();
  // A body on its way out is treated as none, so the collider gets a static body instead of
  // joining it.
  if (rb != nullptr && rb->destroyPending()) rb = nullptr;
  if (rb != nullptr) {
    rigidbody_ = rb;
    body_ = rb->ensureBody();
  } else {
    rigidbody_ = nullptr;
    const Transform* t = transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(t->position().xy());
    // Transforms hold degrees, Box2D takes radians.
    def.angle = t->rotation() * kDegToRad;
    ownStaticBody_ = world_->world().CreateBody(&def);
    body_ = ownStaticBody_;
    // Remembers the pose the body was made at, so takeOverChanges() reacts only to later moves.
    syncedPosition_ = t->position();
    syncedRotation_ = t->rotation();
  }
  createFixtures();
}

void Collider2D::detach() {
  // Has to come before rigidbody_ is cleared, because it refreshes that body's mass through it.
  destroyFixtures();
  rigidbody_ = nullptr;
}

void Collider2D::createFixtures() {
  if (body_ == nullptr || world_ == nullptr) return;
  // Both are recorded even when no fixture is made, so applyFilterState() and takeOverChanges()
  // compare against the current state.
  filterEnabled_ = simulatedNow();
  filteredLayer_ = gameObject()->layer();
  if (!filterEnabled_) return;  // made when the collider is enabled
  // A collider with its own static body is placed relative to its own transform.
  const Transform& bodyTransform = rigidbody_ ? *rigidbody_->transform() : *transform();
  Collider2DFixtureBuilder builder(*this, bodyTransform);
  buildShapes(builder);
  if (Rigidbody2D* rb = rigidbody_.get()) rb->refreshMass();
}

void Collider2D::destroyFixtures() {
  if (body_ != nullptr && world_ != nullptr) {
    // Box2D reports the end of each touching contact from here (queued as exits).
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    // The Rigidbody2D may be on another body by now; its mass is refreshed only if it still has
    // the one these fixtures were on.
    if (Rigidbody2D* rb = rigidbody_.get(); rb != nullptr && rb->body_ == body_) rb->refreshMass();
  }
  fixtures_.clear();
  // Comes after the fixture loop, as destroying the body frees its fixtures and would leave the
  // pointers in fixtures_ dangling.
  if (ownStaticBody_ != nullptr && world_ != nullptr) world_->world().DestroyBody(ownStaticBody_);
  ownStaticBody_ = nullptr;
  body_ = nullptr;
}

// The fixture pointers are already dead here, so they are dropped without DestroyFixture(). With
// body_ null, rebuild() and the touch queries return early until the collider is attached again.
void Collider2D::fixturesDestroyedByBody() {
  fixtures_.clear();
  body_ = nullptr;
  rigidbody_ = nullptr;
  needsAttach_ = true;
}

// Keeps the body and replaces only the fixtures. Before awake() there is no body, so setters just
// store their value and the first build picks it up. For a disabled collider createFixtures()
// makes nothing, and the new shape appears on enable.
void Collider2D::rebuild() {
  if (body_ == nullptr || world_ == nullptr) return;
  for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
  createFixtures();
}

std::vector<b2Vec2> Collider2D::bodyPoints(const ShapeBuilder& builder, const std::vector<Vec2>& points) const {
  std::vector<b2Vec2> p;
  p.reserve(points.size());
  for (const Vec2& v : points) {
    const b2Vec2 q = toB2(builder.toBody(offset() + v));
    // Measures from the last point kept, not the last one read, so a run of close points cannot
    // vanish entirely. With a slop of 0.005, points at x = 0, 0.004 and 0.008 keep 0 and 0.008.
    if (!p.empty() && b2DistanceSquared(p.back(), q) <= b2_linearSlop * b2_linearSlop) continue;
    p.push_back(q);
  }
  return p;
}

void Collider2D::applyFilterState() {
  const bool enabled = simulatedNow();
  // Nothing to do when the fixtures already match, as when awake() made them and onEnable()
  // follows; without a body only the state is noted.
  if (enabled == filterEnabled_ || body_ == nullptr) {
    filterEnabled_ = enabled;
    return;
  }
  // A disabled collider leaves the broad phase: its fixtures go (Box2D reports the end of
  // their contacts, queued as exits) and are made again on enable, at the transforms'
  // pose then. Box2D's block allocator keeps this free of heap allocation for boxes and
  // circles once warm.
  for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
  if (enabled) {
    createFixtures();
  } else {
    // createFixtures() sets the flag and refreshes the mass on the enabling path; here both are
    // done by hand.
    filterEnabled_ = false;
    if (Rigidbody2D* rb = rigidbody_.get()) rb->refreshMass();
  }
  // A resting body sleeps and its contacts are not updated; the change must act now.
  body_->SetAwake(true);
  // New proxies find their pairs before the next step.
  filteredLayer_ = -1;
}

bool Collider2D::takeOverChanges() {
  bool changed = false;
  if (ownStaticBody_ != nullptr) {
    const Transform* t = transform();
    const Vec3 p = t->position();
    const float r = t->rotation();
    // Compares position and rotation only; a new scale shows at the next rebuild.
    if (!(p == syncedPosition_) || r != syncedRotation_) {
      ownStaticBody_->SetTransform(toB2(p.xy()), r * kDegToRad);
      syncedPosition_ = p;
      syncedRotation_ = r;
      changed = true;
    }
  }
  const int layer = gameObject()->layer();
  if (layer != filteredLayer_) {
    filteredLayer_ = layer;
    // Makes Box2D check the filter again for existing contacts and look for new pairs.
    for (b2Fixture* f : fixtures_) f->Refilter();
    if (body_ != nullptr) body_->SetAwake(true);
    changed = true;
  }
  return changed;
}

void Collider2D::applySurface() {
  const float f = friction();
  const float b = bounciness();
  for (b2Fixture* fixture : fixtures_) {
    fixture->SetFriction(f);
    fixture->SetRestitution(b);
  }
  // Existing contacts keep their mixed values; new ones use the new surface.
}

// --- settings ----------------------------------------------------------------

void Collider2D::setOffset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  rebuild();
}

void Collider2D::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // The sensor flag can change in place, so no rebuild is needed.
  for (b2Fixture* f : fixtures_) f->SetSensor(trigger);
}

void Collider2D::setSharedMaterial(AssetRef<PhysicsMaterial2D> material) {
  sharedMaterial_ = std::move(material);
  applySurface();
}

// The collider's own material wins over the body's, and the constant is used only when neither is
// set. add() and applySurface() both read it, so new and existing fixtures agree.
float Collider2D::friction() const {
  if (sharedMaterial_) return sharedMaterial_->friction;
  if (Rigidbody2D* rb = rigidbody_.get(); rb != nullptr && rb->sharedMaterial()) return rb->sharedMaterial()->friction;
  return kDefaultFriction;
}

float Collider2D::bounciness() const {
  if (sharedMaterial_) return sharedMaterial_->bounciness;
  if (Rigidbody2D* rb = rigidbody_.get(); rb != nullptr && rb->sharedMaterial())
    return rb->sharedMaterial()->bounciness;
  return kDefaultBounciness;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return rigidbody_.get(); }

// --- queries -----------------------------------------------------------------

namespace {
// The other collider of a touching contact of `self`, or nullptr.
Collider2D* touchingOther(const b2Contact* contact, const Collider2D* self) {
  // Box2D lists a contact as soon as the bounding boxes overlap, so being listed does not yet mean
  // touching.
  if (!contact->IsTouching()) return nullptr;
  Collider2D* a = colliderOf(contact->GetFixtureA());
  Collider2D* b = colliderOf(contact->GetFixtureB());
  if (a == self) return b;
  if (b == self) return a;
  // The body's list also holds contacts of its other colliders, which do not involve `self`.
  return nullptr;
}
}  // namespace

bool Collider2D::isTouchingLayers(LayerMask layers) const {
  if (!filterEnabled_ || body_ == nullptr || !body_->IsEnabled()) return false;
  for (const b2ContactEdge* e = body_->GetContactList(); e != nullptr; e = e->next) {
    const Collider2D* other = touchingOther(e->contact, this);
    if (other != nullptr && other->filterEnabled_ && layers.contains(other->gameObject()->layer())) return true;
  }
  return false;
}

bool Collider2D::isTouching(const Collider2D* other) const {
  // The null check also protects the loop: touchingOther() returns nullptr for unrelated contacts,
  // which would match a null `other` and then be dereferenced.
  if (other == nullptr || !filterEnabled_ || body_ == nullptr || !body_->IsEnabled()) return false;
  for (const b2ContactEdge* e = body_->GetContactList(); e != nullptr; e = e->next) {
    if (touchingOther(e->contact, this) == other && other->filterEnabled_) return true;
  }
  return false;
}

int Collider2D::getContacts(std::span<Collider2D*> results) const {
  if (results.empty() || !filterEnabled_ || body_ == nullptr || !body_->IsEnabled()) return 0;
  std::size_t count = 0;
  for (const b2ContactEdge* e = body_->GetContactList(); e != nullptr && count < results.size(); e = e->next) {
    Collider2D* other = touchingOther(e->contact, this);
    if (other == nullptr || !other->filterEnabled_) continue;
    const auto end = results.begin() + static_cast<std::ptrdiff_t>(count);
    // Two colliders can share several contacts, one per pair of touching fixtures. Only the
    // entries written so far are searched, as the rest of the caller's buffer may hold anything.
    if (std::find(results.begin(), end, other) != end) continue;
    results[count++] = other;
  }
  return static_cast<int>(count);
}

// Tests against the body's pose in Box2D, so a transform moved since the last synchronisation does
// not count yet.
bool Collider2D::overlapPoint(Vec2 worldPoint) const {
  if (!filterEnabled_) return false;
  for (const b2Fixture* f : fixtures_) {
    if (f->TestPoint(toB2(worldPoint))) return true;
  }
  return false;
}

void Collider2D::registerType() {
  auto collider = TypeRegistry::component<Collider2D>("Collider2D");
  collider.setter("offset", &Collider2D::setOffset);
  collider.setter("isTrigger", &Collider2D::setIsTrigger);
  collider.setter("sharedMaterial", &Collider2D::setSharedMaterial);
}
