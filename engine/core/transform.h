#pragma once

// Position, rotation and scale of a GameObject in its parent's space.
//
// 2D rotation is the z Euler angle in degrees, counter-clockwise; getters return it in
// [0, 360). World values are derived through the parents on every read, so they are
// always current, also right after a parent moved. Positions carry z: the world camera
// reads it for depth and zoom; points at other depths keep their z offsets.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class RectTransform;

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // True for transforms that lay out a rectangle (the UI's); lets a hot path tell them
  // apart without a dynamic_cast.
  virtual bool hasRect() const { return false; }
  // This transform as a RectTransform, or nullptr (the cast without the type's header).
  virtual RectTransform* asRect() { return nullptr; }
  // A builder setting many values one field at a time holds a transform's layout (a
  // rectangle's, which lays out its children again after each change) and finishes it
  // once all are set, parents before children. Nothing to hold for a plain transform.
  virtual void holdLayout() {}
  virtual void finishLayout() {}

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale by default, as a re-parent in an
  // editor would; with `worldPositionStays` false the local values are kept instead.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // Index 0 to childCount() - 1.
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Child by name, or by a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform* other) const;

  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling();

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
    localPositionChanged();
  }
  float localRotation() const { return mathf::normalizeDegrees(localRotation_); }
  void setLocalRotation(float degrees) {
    localRotation_ = degrees;
    touch();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
  }
  Vec3 localEulerAngles() const { return {0.0f, 0.0f, localRotation()}; }

  Vec3 position() const;
  void setPosition(Vec3 worldPosition);
  // World z angle in [0, 360).
  float rotation() const;
  void setRotation(float worldDegrees);
  Vec3 eulerAngles() const { return {0.0f, 0.0f, rotation()}; }
  // Product of the scales up the hierarchy.
  Vec3 lossyScale() const;
  // setPosition({x, y, world z kept}) and setRotation(degrees) in one go, with one look
  // at the parent's map; returns the world pose the transform reports afterwards
  // (through a parent it may be a rounding off what was asked).
  struct Pose2D {
    Vec3 position;
    float rotation = 0.0f;
  };
  Pose2D setWorldPose2D(Vec2 position, float degrees);
  // Changes whenever this transform or one up its chain is changed (or re-parented):
  // while it stays the same, so do all world values (and a RectTransform's rectangle).
  std::uint64_t changeStamp() const { return chainStamp(); }

  void translate(Vec3 delta) { setPosition(position() + delta); }
  void rotate(float degrees) {
    localRotation_ += degrees;
    touch();
  }

  // The local-to-world map: world xy = x * local.x + y * local.y + origin, world z =
  // zScale * local z + its offset.
  struct Axes2D {
    Vec2 x, y, origin;
    float zScale = 1.0f;
  };
  Axes2D worldAxes2D() const {
    const WorldMap& w = world();
    return {{w.m00, w.m10}, {w.m01, w.m11}, {w.tx, w.ty}, w.sz};
  }

  // Local point to world point (scale, rotation and position up the hierarchy).
  Vec3 transformPoint(Vec3 local) const;
  // Many local points of the xy plane at once, into `out` (as long as `local`): the
  // world map is looked up once instead of once a point.
  void transformPoints(std::span<const Vec2> local, std::span<Vec3> out) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  // Rotation only: unit directions stay unit.
  Vec3 transformDirection(Vec3 local) const;
  Vec3 inverseTransformDirection(Vec3 world) const;
  // Rotation and scale, no translation.
  Vec3 transformVector(Vec3 local) const;
  Vec3 inverseTransformVector(Vec3 world) const;

  // World unit vectors of the local x and y axes.
  Vec2 right() const { return transformDirection({1.0f, 0.0f, 0.0f}).xy(); }
  Vec2 up() const { return transformDirection({0.0f, 1.0f, 0.0f}).xy(); }

 protected:
  // For derived transforms with more to them than the pose (a rectangle's size): a
  // change that moves no point still changes the stamp.
  void markChanged() { touch(); }

  // Hooks for derived transforms (RectTransform keeps its anchored position in step).
  // localPositionChanged() runs after every write of the local position, parentChanged()
  // after a new parent was set (and, with worldPositionStays, the world pose restored).
  virtual void localPositionChanged() {}
  virtual void parentChanged() {}

 private:
  friend class GameObject;

  // The local-to-world map: a 2D affine part for x and y, a scale and offset for z,
  // and the summed rotation and scale for rotation() and lossyScale().
  struct WorldMap {
    float m00 = 1.0f, m01 = 0.0f, m10 = 0.0f, m11 = 1.0f;
    float tx = 0.0f, ty = 0.0f;
    float sz = 1.0f, tz = 0.0f;
    float rotation = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};
  };

  // World values are cached. Every change stamps the transform with a fresh tick of
  // one clock; a cache is good while no transform up the chain has a newer stamp.
  void touch() { version_ = ++changeClock_; }
  std::uint64_t chainStamp() const;
  const WorldMap& world() const;

  Vec3 inverseLocal(Vec3 p) const;
  void detachFromParent();

  static inline std::uint64_t changeClock_ = 0;
  std::uint64_t version_ = ++changeClock_;
  mutable std::uint64_t cacheStamp_ = 0;
  mutable WorldMap world_;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
};
