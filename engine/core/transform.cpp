#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

Transform::~Transform() {
  // The GameObject tears its hierarchy down before its transform goes; this only
  // guards transforms deleted on their own.
  detachFromParent();
  for (Transform* c : children_) c->parent_ = nullptr;
}

void Transform::detachFromParent() {
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
  }
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent != nullptr && newParent->isChildOf(this)) return;  // would make a cycle
  const Vec3 worldPos = position();
  const float worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  detachFromParent();
  parent_ = newParent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vec3 ps = parent_ != nullptr ? parent_->lossyScale() : Vec3::one();
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  parentChanged();
  if (GameObject* go = gameObject()) go->onParentChanged();
}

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

bool Transform::isChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

int Transform::siblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& list = parent_->children_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::setSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& list = parent_->children_;
  std::erase(list, this);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::setAsLastSibling() { setSiblingIndex(parent_ != nullptr ? parent_->childCount() : 0); }
void Transform::setAsFirstSibling() { setSiblingIndex(0); }

Vec3 Transform::applyLocal(Vec3 p) const {
  const Vec2 scaled{p.x * localScale_.x, p.y * localScale_.y};
  const Vec2 r = scaled.rotated(localRotation_);
  return {r.x + localPosition_.x, r.y + localPosition_.y, p.z * localScale_.z + localPosition_.z};
}

Vec3 Transform::inverseLocal(Vec3 p) const {
  const Vec2 r = Vec2{p.x - localPosition_.x, p.y - localPosition_.y}.rotated(-localRotation_);
  return {localScale_.x != 0 ? r.x / localScale_.x : 0.0f, localScale_.y != 0 ? r.y / localScale_.y : 0.0f,
          localScale_.z != 0 ? (p.z - localPosition_.z) / localScale_.z : 0.0f};
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const Transform* t = this; t != nullptr; t = t->parent_) p = t->applyLocal(p);
  return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Vec3 inParent = parent_ != nullptr ? parent_->inverseTransformPoint(world) : world;
  return inverseLocal(inParent);
}

Vec3 Transform::position() const {
  return parent_ != nullptr ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 worldPosition) {
  localPosition_ = parent_ != nullptr ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
  localPositionChanged();
}

float Transform::rotation() const {
  float sum = 0.0f;
  for (const Transform* t = this; t != nullptr; t = t->parent_) sum += t->localRotation_;
  return mathf::normalizeDegrees(sum);
}

void Transform::setRotation(float worldDegrees) {
  const float parentRot = parent_ != nullptr ? parent_->rotation() : 0.0f;
  localRotation_ = mathf::normalizeDegrees(worldDegrees - parentRot);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = Vec3::one();
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
  }
  return s;
}

Vec3 Transform::transformDirection(Vec3 local) const {
  const Vec2 r = local.xy().rotated(rotation());
  return {r.x, r.y, local.z};
}

Vec3 Transform::inverseTransformDirection(Vec3 world) const {
  const Vec2 r = world.xy().rotated(-rotation());
  return {r.x, r.y, world.z};
}

Vec3 Transform::transformVector(Vec3 local) const { return transformPoint(local) - transformPoint({}); }

Vec3 Transform::inverseTransformVector(Vec3 world) const {
  return inverseTransformPoint(world + position()) - inverseTransformPoint(position());
}
