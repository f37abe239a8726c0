#pragma once

// Scene-data forms of the physics value types, for components that bind them:
//   LayerMask: a whole number (the bits) or a list of layer names and numbers;
//   RigidbodyType2D: "Dynamic" | "Kinematic" | "Static" or 0..2;
//   RigidbodyInterpolation2D: "None" | "Interpolate" or 0..1;
//   JointMotor2D: {"motorSpeed": deg/s, "maxMotorTorque": N*m};
//   JointSuspension2D: {"dampingRatio":, "frequency":, "angle": degrees};
//   JointAngleLimits2D: {"min": degrees, "max": degrees}.
// Missing keys keep their defaults; unknown keys are load errors.

#include "engine/data/field_codec.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/wheel_joint2d.h"

template <>
struct FieldCodec<LayerMask> {
  static void read(const nlohmann::json& j, LayerMask& out, LoadContext& context);
};
template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr EnumName<RigidbodyType2D> values[] = {{"Dynamic", RigidbodyType2D::Dynamic},
                                                         {"Kinematic", RigidbodyType2D::Kinematic},
                                                         {"Static", RigidbodyType2D::Static}};
};
template <>
struct EnumNames<RigidbodyInterpolation2D> {
  static constexpr EnumName<RigidbodyInterpolation2D> values[] = {
      {"None", RigidbodyInterpolation2D::None}, {"Interpolate", RigidbodyInterpolation2D::Interpolate}};
};
template <>
struct FieldCodec<JointMotor2D> {
  static void read(const nlohmann::json& j, JointMotor2D& out, LoadContext& context);
};
template <>
struct FieldCodec<JointSuspension2D> {
  static void read(const nlohmann::json& j, JointSuspension2D& out, LoadContext& context);
};
template <>
struct FieldCodec<JointAngleLimits2D> {
  static void read(const nlohmann::json& j, JointAngleLimits2D& out, LoadContext& context);
};

// The scene field "distance" of a distance-keeping joint (DistanceJoint2D,
// SpringJoint2D): a distance given in scene data is the joint's distance, whatever
// autoConfigureDistance says; the flag keeps the value the data gives it (setDistance
// alone would clear it).
template <class T>
void bindJointDistance(TypeBuilder<T>& builder) {
  builder.custom("distance", [](T& target, const nlohmann::json& j, LoadContext& context) {
    float value = 0.0f;
    FieldCodec<float>::read(j, value, context);
    const bool autoConfigure = target.autoConfigureDistance();
    target.setDistance(value);
    target.setAutoConfigureDistance(autoConfigure);
  });
}
