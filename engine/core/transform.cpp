/*
 * Stores each pose in the parent's space and derives world values by folding local maps down the
 * parent chain. Every write to a local value or parent link must call touch(), because world()
 * trusts its cached map until a newer stamp appears on the chain. World setters go the other way,
 * turning a world value into a local one through the parent's map. Changes to the tree keep
 * parent_ and the parent's children_ in step and tick HierarchyClock.
 */
#include "engine/core/transform.h"

#include "engine/core/contract.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/hierarchy_clock.h"

Transform::~Transform() {
  // The GameObject tears its hierarchy down before its transform goes; this only
  // guards transforms deleted on their own.
  detachFromParent();
  // Children are not deleted. They become roots that keep their local values, and the new stamp
  // drops maps built through this parent.
  for (Transform* c : children_) {
    c->parent_ = nullptr;
    c->touch();
  }
  HierarchyClock::tick();
}

void Transform::detachFromParent() {
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    // Without a fresh stamp the chain's maximum could fall back to an old value: own version 5
    // under a parent at 9 would read 5 again once detached.
    touch();
    HierarchyClock::tick();
  }
}

// The newest version from here to the root. Each touch() takes a higher tick than any before it,
// so a change at any level raises this maximum for everything below: versions 4, 7 and 5 give 7,
// and touching the root next gives at least 8.
std::uint64_t Transform::chainStamp() const {
  std::uint64_t stamp = 0;
  for (const Transform* t = this; t != nullptr; t = t->parent_) stamp = std::max(stamp, t->version_);
  return stamp;
}

const Transform::WorldMap& Transform::world() const {
  const std::uint64_t stamp = chainStamp();
  // Versions start at 1 or above and cacheStamp_ at 0, so the first read always builds the map.
  if (stamp == cacheStamp_) return world_;
  const float c = std::cos(localRotation_ * kDegToRad);
  const float s = std::sin(localRotation_ * kDegToRad);
  // The local map: rotate(scale(p)) + position.
  const float l00 = c * localScale_.x, l01 = -s * localScale_.y;
  // The columns are the images of the local axes. Rotation 90 with scale (2, 1) gives l00 = 0, l10
  // = 2, l01 = -1, l11 = 0, so (1, 0) lands on (0, 2).
  const float l10 = s * localScale_.x, l11 = c * localScale_.y;
  WorldMap w;
  if (parent_ == nullptr) {
    w.m00 = l00;
    w.m01 = l01;
    w.m10 = l10;
    w.m11 = l11;
    w.tx = localPosition_.x;
    w.ty = localPosition_.y;
    w.sz = localScale_.z;
    w.tz = localPosition_.z;
    w.rotation = localRotation_;
    w.scale = localScale_;
  } else {
    // Recurses towards the root, and each ancestor refreshes its own cache on the way, so siblings
    // read next reuse it.
    const WorldMap& p = parent_->world();
    w.m00 = p.m00 * l00 + p.m01 * l10;
    w.m01 = p.m00 * l01 + p.m01 * l11;
    w.m10 = p.m10 * l00 + p.m11 * l10;
    w.m11 = p.m10 * l01 + p.m11 * l11;
    w.tx = p.m00 * localPosition_.x + p.m01 * localPosition_.y + p.tx;
    w.ty = p.m10 * localPosition_.x + p.m11 * localPosition_.y + p.ty;
    w.sz = p.sz * localScale_.z;
    w.tz = p.sz * localPosition_.z + p.tz;
    // A plain sum that may leave [0, 360); rotation() normalizes it. The scale is a product per
    // axis that ignores rotation: a child turned by 90 under a parent of scale (2, 1) reports (2,
    // 1), though its x axis has world length 1.
    w.rotation = p.rotation + localRotation_;
    w.scale = {p.scale.x * localScale_.x, p.scale.y * localScale_.y, p.scale.z * localScale_.z};
  }
  world_ = w;
  cacheStamp_ = stamp;
  return world_;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent != nullptr && newParent->isChildOf(this)) return;  // would make a cycle
  // World values must be read while the old parent is still linked.
  const Vec3 worldPos = position();
  const float worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  detachFromParent();
  parent_ = newParent;
  // detachFromParent() stamps nothing for a former root, so the new link needs its own stamp.
  touch();
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vec3 ps = parent_ != nullptr ? parent_->lossyScale() : Vec3::one();
    // Divides the parent's scale out: world scale 6 under a parent of 2 gives local 3. A parent
    // axis of 0 cannot be divided out, so the world value is stored as it is.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    touch();
  }
  parentChanged();
  if (GameObject* go = gameObject()) go->onParentChanged();
  HierarchyClock::tick();
}

// Takes the first child that matches each name and does not backtrack: if the first "a" has no
// "b", "a/b" is nullptr even when a second "a" has one. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->gameObject() != nullptr && c->gameObject()->name() == name) {
        next = c;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

Transform* Transform::child(int index) const {
  if (!ENGINE_EXPECT(index >= 0 && index < childCount())) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& list = parent_->children_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::setSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& list = parent_->children_;
  // The index counts positions in the list without this transform. In A, B, C, moving A to 1 gives
  // B, A, C; index 3 is clamped to 2 and gives B, C, A.
  std::erase(list, this);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  HierarchyClock::tick();
}

void Transform::setAsLastSibling() { setSiblingIndex(parent_ != nullptr ? parent_->childCount() : 0); }
void Transform::setAsFirstSibling() { setSiblingIndex(0); }

// Undoes one level in reverse order: position, then rotation, then scale.
Vec3 Transform::inverseLocal(Vec3 p) const {
  const Vec2 r = Vec2{p.x - localPosition_.x, p.y - localPosition_.y}.rotated(-localRotation_);
  return {localScale_.x != 0 ? r.x / localScale_.x : 0.0f, localScale_.y != 0 ? r.y / localScale_.y : 0.0f,
          localScale_.z != 0 ? (p.z - localPosition_.z) / localScale_.z : 0.0f};
}

Vec3 Transform::transformPoint(Vec3 local) const {
  const WorldMap& w = world();
  return {w.m00 * local.x + w.m01 * local.y + w.tx, w.m10 * local.x + w.m11 * local.y + w.ty, w.sz * local.z + w.tz};
}

void Transform::transformPoints(std::span<const Vec2> local, std::span<Vec3> out) const {
  const WorldMap& w = world();
  // The shorter span sets the count; further elements of `out` keep their values.
  const std::size_t n = std::min(local.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = local[i];
    out[i] = {w.m00 * p.x + w.m01 * p.y + w.tx, w.m10 * p.x + w.m11 * p.y + w.ty, w.sz * 0.0f + w.tz};
  }
}

Vec3 Transform::inverseTransformPoint(Vec3 worldPoint) const {
  const WorldMap& w = world();
  const float det = w.m00 * w.m11 - w.m01 * w.m10;
  // The determinant shrinks with the product of the x and y scales, so a uniform scale below about
  // 1e-6 also takes this path.
  if (std::fabs(det) < 1e-12f || w.sz == 0.0f) {
    // A zero scale somewhere up the chain: undo level by level, a lost axis reads 0.
    const Vec3 inParent = parent_ != nullptr ? parent_->inverseTransformPoint(worldPoint) : worldPoint;
    return inverseLocal(inParent);
  }
  const float dx = worldPoint.x - w.tx;
  const float dy = worldPoint.y - w.ty;
  return {(w.m11 * dx - w.m01 * dy) / det, (-w.m10 * dx + w.m00 * dy) / det, (worldPoint.z - w.tz) / w.sz};
}

// Position and rotation need only the parent's map, not this transform's own (which
// takes a sine and cosine to rebuild): the same sums world() makes.
Vec3 Transform::position() const {
  if (parent_ == nullptr) return localPosition_;
  const WorldMap& p = parent_->world();
  return {p.m00 * localPosition_.x + p.m01 * localPosition_.y + p.tx,
          p.m10 * localPosition_.x + p.m11 * localPosition_.y + p.ty, p.sz * localPosition_.z + p.tz};
}

void Transform::setPosition(Vec3 worldPosition) {
  localPosition_ = parent_ != nullptr ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
  // Stamped before the hook, so an override that reads world values gets the new ones.
  touch();
  localPositionChanged();
}

Transform::Pose2D Transform::setWorldPose2D(Vec2 position, float degrees) {
  if (parent_ == nullptr) {
    localPosition_ = {position.x, position.y, localPosition_.z};
    localRotation_ = mathf::normalizeDegrees(degrees);
    touch();
    localPositionChanged();
    return {localPosition_, localRotation_};
  }
  const WorldMap& p = parent_->world();
  const float det = p.m00 * p.m11 - p.m01 * p.m10;
  if (std::fabs(det) < 1e-12f || p.sz == 0.0f) {
    // A lost axis up the chain: the general path undoes it level by level.
    setPosition({position.x, position.y, this->position().z});
    setRotation(degrees);
    return {this->position(), rotation()};
  }
  // The sums of position(), inverseTransformPoint() and setRotation(), on one map.
  const float z = p.sz * localPosition_.z + p.tz;
  const float dx = position.x - p.tx;
  const float dy = position.y - p.ty;
  localPosition_ = {(p.m11 * dx - p.m01 * dy) / det, (-p.m10 * dx + p.m00 * dy) / det, (z - p.tz) / p.sz};
  // The parent's angle is normalized first, as in setRotation(). Asked for 10 under a parent at
  // 350, the difference -340 is stored as 20, and 350 + 20 reads back as 10.
  localRotation_ = mathf::normalizeDegrees(degrees - mathf::normalizeDegrees(p.rotation));
  touch();
  const Pose2D shown{{p.m00 * localPosition_.x + p.m01 * localPosition_.y + p.tx,
                      p.m10 * localPosition_.x + p.m11 * localPosition_.y + p.ty, p.sz * localPosition_.z + p.tz},
                     mathf::normalizeDegrees(p.rotation + localRotation_)};
  localPositionChanged();
  return shown;
}

float Transform::rotation() const {
  if (parent_ == nullptr) return mathf::normalizeDegrees(localRotation_);
  return mathf::normalizeDegrees(parent_->world().rotation + localRotation_);
}

void Transform::setRotation(float worldDegrees) {
  const float parentRot = parent_ != nullptr ? parent_->rotation() : 0.0f;
  localRotation_ = mathf::normalizeDegrees(worldDegrees - parentRot);
  touch();
}

Vec3 Transform::lossyScale() const { return parent_ != nullptr ? world().scale : localScale_; }

Vec3 Transform::transformDirection(Vec3 local) const {
  // Uses the summed angle alone, so a negative scale does not mirror the direction.
  const Vec2 r = local.xy().rotated(rotation());
  return {r.x, r.y, local.z};
}

Vec3 Transform::inverseTransformDirection(Vec3 world) const {
  const Vec2 r = world.xy().rotated(-rotation());
  return {r.x, r.y, world.z};
}

// Subtracting the image of the local origin cancels the translation.
Vec3 Transform::transformVector(Vec3 local) const { return transformPoint(local) - transformPoint({}); }

// Both points go through the same inverse, so the offset added by position() drops out.
Vec3 Transform::inverseTransformVector(Vec3 world) const {
  return inverseTransformPoint(world + position()) - inverseTransformPoint(position());
}
