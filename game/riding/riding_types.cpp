/*
 * Describes the riding components and config records to the type registry, pairing a text name
 * with a pointer to the member it stands for. registerRidingTypes is the entry point: it tests for
 * one known type and, if that is gone, runs four helpers for configs, bike, character and
 * controller. The strings are the contract with the scene data, so a C++ member can be renamed as
 * long as its string stays the same. Some state that a component works out for itself, such as the
 * remembered bone angles, has no entry here.
 */
#include "game/riding/riding_types.h"

#include <string>
#include <vector>

#include "engine/data/field_codec.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_codecs.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/physics/wheel_joint2d.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/bike_config.h"
#include "game/riding/bike_wheel_particles.h"
#include "game/riding/camera_2d_new.h"
#include "game/riding/character.h"
#include "game/riding/character_bones.h"
#include "game/riding/character_config.h"
#include "game/riding/freeze_global_rotation.h"
#include "game/riding/ground_touch_trigger.h"
#include "game/riding/head_collison_even.h"

namespace {
using nlohmann::json;

void registerConfigs() {
  // This exact name must stay registered, because registerRidingTypes looks it up to decide
  // whether the other types are present too.
  TypeRegistry::asset<BikeConfig>("BikeConfig")
      .field("BikeGravityScale", &BikeConfig::BikeGravityScale)
      .field("BikeAngularDrag", &BikeConfig::BikeAngularDrag)
      .field("BikeAngularDragInAir", &BikeConfig::BikeAngularDragInAir)
      .field("BikeBodyMass", &BikeConfig::BikeBodyMass)
      .field("BikeWheelMass", &BikeConfig::BikeWheelMass)
      .field("BikeMaxMotorSpeed", &BikeConfig::BikeMaxMotorSpeed)
      .field("BikeMaxMotorTorque", &BikeConfig::BikeMaxMotorTorque)
      .field("BikeMaxMotorTorqueOnSlopes", &BikeConfig::BikeMaxMotorTorqueOnSlopes)
      .field("BikeMotorSpeedIncrement", &BikeConfig::BikeMotorSpeedIncrement)
      .field("BrakeForceAttackDuration", &BikeConfig::BrakeForceAttackDuration)
      .field("BrakeForce", &BikeConfig::BrakeForce)
      .field("BikeMaxVelocity", &BikeConfig::BikeMaxVelocity)
      .field("BikeMaxVelocityWithBoostMultiplier", &BikeConfig::BikeMaxVelocityWithBoostMultiplier)
      .field("BikeTorqueForce", &BikeConfig::BikeTorqueForce)
      .field("BikeTorqueMultiplierAtSpeedLimit", &BikeConfig::BikeTorqueMultiplierAtSpeedLimit)
      .field("BikeMoveRotation", &BikeConfig::BikeMoveRotation)
      .field("BikeBackWheelDownForceOnSlopes", &BikeConfig::BikeBackWheelDownForceOnSlopes);

  // The masses are inherited, so &CharacterConfig::CharacterHeadBodyMass has the C++ type float
  // CharacterTuning::*, a pointer to a member of the base, and field() has to accept that for the
  // derived asset. With the defaults the six masses add up to 3 + 10 + 4 * 2 = 21 kg.
  TypeRegistry::asset<CharacterConfig>("CharacterConfig")
      .field("CharacterHeadBodyMass", &CharacterConfig::CharacterHeadBodyMass)
      .field("CharacterTorsoBodyMass", &CharacterConfig::CharacterTorsoBodyMass)
      .field("CharacterUpperArmBodyMass", &CharacterConfig::CharacterUpperArmBodyMass)
      .field("CharacterLowerArmBodyMass", &CharacterConfig::CharacterLowerArmBodyMass)
      .field("CharacterUpperLegBodyMass", &CharacterConfig::CharacterUpperLegBodyMass)
      .field("CharacterLowerLegBodyMass", &CharacterConfig::CharacterLowerLegBodyMass);
}

void registerBike() {
  auto bike = TypeRegistry::component<Bike>("Bike");
  bike.field("Config", &Bike::Config)
      .field("BikeBack", &Bike::BikeBack)
      .field("FrontWheel", &Bike::FrontWheel)
      .field("BackWheel", &Bike::BackWheel)
      .field("CenterOfMass", &Bike::CenterOfMass)
      .field("CenterOfMassInAir", &Bike::CenterOfMassInAir)
      .field("BikeBody", &Bike::BikeBody)
      .field("FrontWheelBody", &Bike::FrontWheelBody)
      .field("BackWheelBody", &Bike::BackWheelBody)
      .field("SuspensionImpactHelp", &Bike::SuspensionImpactHelp)
      .field("FrontWheelGroundTouchTrigger", &Bike::FrontWheelGroundTouchTrigger)
      .field("BackWheelGroundTouchTrigger", &Bike::BackWheelGroundTouchTrigger)
      .field("BackWheelOuterGroundTouchTrigger", &Bike::BackWheelOuterGroundTouchTrigger)
      .field("GroundLayers", &Bike::GroundLayers)
      .field("RollOverProtection", &Bike::RollOverProtection)
      .field("AutoBrakeAtLowSpeed", &Bike::AutoBrakeAtLowSpeed)
      .field("numOfEntriesMax", &Bike::numOfEntriesMax)
      .field("FrontWheelParticles", &Bike::FrontWheelParticles)
      .field("BackWheelParticles", &Bike::BackWheelParticles)
      .field("ExhaustParticleSystem", &Bike::ExhaustParticleSystem)
      .field("SpeedUpParticles", &Bike::SpeedUpParticles);
  // The handle from component<Bike>() is kept in a variable so that more fields can be added to
  // the same type after the chain has ended.
  bike.field("BackWheelJoint", &Bike::BackWheelJoint);
  bike.field("BikeBodySuspensionMaxedColliders", &Bike::BikeBodySuspensionMaxedColliders);
  bike.field("BikeBodyDefaultColliders", &Bike::BikeBodyDefaultColliders);

  // The mask is the one setting here; the sensor looks up its own collider and works out its touch
  // state and change times. Bike and Camera2DNew register a field of the same name, and scene data
  // can give each its own mask.
  TypeRegistry::component<GroundTouchTrigger>("GroundTouchTrigger")
      .field("GroundLayers", &GroundTouchTrigger::GroundLayers);

  TypeRegistry::component<BikeWheelParticles>("BikeWheelParticles")
      .field("BrakeParticlesForward", &BikeWheelParticles::BrakeParticlesForward)
      .field("BrakeParticlesBackward", &BikeWheelParticles::BrakeParticlesBackward);
}

void registerCharacter() {
  auto character = TypeRegistry::component<Character>("Character");
  // Each of the six ragdoll parts has two entries, such as Head and HeadBody, next to a mass in
  // CharacterConfig. A further part would need all three.
  character.field("Config", &Character::Config)
      .field("DistanceToGroundLayers", &Character::DistanceToGroundLayers)
      .field("Head", &Character::Head)
      .field("Torso", &Character::Torso)
      .field("UpperArm", &Character::UpperArm)
      .field("LowerArm", &Character::LowerArm)
      .field("UpperLeg", &Character::UpperLeg)
      .field("LowerLeg", &Character::LowerLeg)
      .field("Helmet", &Character::Helmet)
      .field("HelmetSpawnPosition", &Character::HelmetSpawnPosition)
      .field("CapeSpawnLocation", &Character::CapeSpawnLocation)
      .field("HeadBody", &Character::HeadBody)
      .field("TorsoBody", &Character::TorsoBody)
      .field("UpperArmBody", &Character::UpperArmBody)
      .field("LowerArmBody", &Character::LowerArmBody)
      .field("UpperLegBody", &Character::UpperLegBody)
      .field("LowerLegBody", &Character::LowerLegBody)
      .field("headCollider", &Character::headCollider)
      .field("tiltAnimDivisor", &Character::tiltAnimDivisor);
  character.field("HeadJoint", &Character::HeadJoint);
  character.field("UpperArmJoint", &Character::UpperArmJoint);
  character.field("LowerArmJoint", &Character::LowerArmJoint);
  character.field("UpperLegJoint", &Character::UpperLegJoint);
  character.field("LowerLegJoint", &Character::LowerLegJoint);
  character.field("UpperArmConnectionJointElbow", &Character::UpperArmConnectionJointElbow);
  // The string must match the scene data letter by letter, the t after Leg included.
  character.field("UpperLegtConnectionJointKnee", &Character::UpperLegtConnectionJointKnee);
  character.field("ArmConnectionJoint", &Character::ArmConnectionJoint);
  character.field("LegConnectionJoint", &Character::LegConnectionJoint);
  // If the torso object carries two joints of one kind, object and type alone do not say which is
  // meant; hip and chest then need different numbers, for example #0 and #1.
  character.field("TorsoConnectionJointHip", &Character::TorsoConnectionJointHip);
  character.field("TorsoConnectionJointChest", &Character::TorsoConnectionJointChest);
  character.field("SpringConnectionJointChest", &Character::SpringConnectionJointChest);
  character.field("SpringConnectionJointsHead", &Character::SpringConnectionJointsHead);

  // Six ragdoll parts are matched to ten bones: head and torso to one each, and the four limb
  // parts to a right and a left one, so 2 + 4 * 2 = 10. The Memory angles are left out because
  // memorize() takes them at start.
  TypeRegistry::component<CharacterBones>("CharacterBones")
      .field("Head", &CharacterBones::Head)
      .field("Torso", &CharacterBones::Torso)
      .field("UpperArm", &CharacterBones::UpperArm)
      .field("LowerArm", &CharacterBones::LowerArm)
      .field("UpperLeg", &CharacterBones::UpperLeg)
      .field("LowerLeg", &CharacterBones::LowerLeg)
      .field("HeadBone", &CharacterBones::HeadBone)
      .field("TorsoBone", &CharacterBones::TorsoBone)
      .field("RightUpperArmBone", &CharacterBones::RightUpperArmBone)
      .field("RightLowerArmBone", &CharacterBones::RightLowerArmBone)
      .field("RightUpperLegBone", &CharacterBones::RightUpperLegBone)
      .field("RightLowerLegBone", &CharacterBones::RightLowerLegBone)
      .field("LeftUpperArmBone", &CharacterBones::LeftUpperArmBone)
      .field("LeftLowerArmBone", &CharacterBones::LeftLowerArmBone)
      .field("LeftUpperLegBone", &CharacterBones::LeftUpperLegBone)
      .field("LeftLowerLegBone", &CharacterBones::LeftLowerLegBone);
}

void registerController() {
  TypeRegistry::component<BikeAndCharacter>("BikeAndCharacter")
      .field("Bike", &BikeAndCharacter::Bike)
      .field("Character", &BikeAndCharacter::Character)
      .method<&BikeAndCharacter::ContinueGame>("ContinueGame");

  // HeadCollisonEven::Bike and HeadCollisonEven::Character are data members that share their names
  // with classes, so these pointers mean the members. HandleHeadStrike throws the rider off only
  // if all three references are set, but ends the ride without them too.
  TypeRegistry::component<HeadCollisonEven>("HeadCollisonEven")
      .field("bikeAndCharacter", &HeadCollisonEven::bikeAndCharacter)
      .field("Bike", &HeadCollisonEven::Bike)
      .field("Character", &HeadCollisonEven::Character)
      .field("CollisionLayers", &HeadCollisonEven::CollisionLayers)
      .method<&HeadCollisonEven::PlayFailSound>("PlayFailSound");

  // awake() already applies the rotation, so both values must be in place before it runs if the
  // object is to be pinned from creation. Active is false by default.
  TypeRegistry::component<FreezeGlobalRotation>("FreezeGlobalRotation")
      .field("Active", &FreezeGlobalRotation::Active)
      .field("RotationEulerAngles", &FreezeGlobalRotation::RotationEulerAngles);

  TypeRegistry::component<Camera2DNew>("Camera2DNew")
      .field("Offset", &Camera2DNew::Offset)
      .field("SpeedZoomOffset", &Camera2DNew::SpeedZoomOffset)
      .field("SpeedZoomMinMaxVelocity", &Camera2DNew::SpeedZoomMinMaxVelocity)
      .field("cameraToMove", &Camera2DNew::cameraToMove)
      .field("objectToTrack", &Camera2DNew::objectToTrack)
      .field("GroundLayers", &Camera2DNew::GroundLayers)
      .field("GroundInViewFraction", &Camera2DNew::GroundInViewFraction)
      .field("TrackedBodyTopMargin", &Camera2DNew::TrackedBodyTopMargin)
      .field("GroundSampleWidth", &Camera2DNew::GroundSampleWidth)
      .field("GroundMaxZoomOut", &Camera2DNew::GroundMaxZoomOut)
      .field("GroundEaseSeconds", &Camera2DNew::GroundEaseSeconds);
}
}  // namespace

// One lookup answers for all the types because the four helpers run together; a second call finds
// BikeConfig and returns at once. If that name were registered by another route first, this would
// skip everything.
void registerRidingTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "BikeConfig" is gone.
  if (TypeRegistry::find("BikeConfig") != nullptr) return;
  // A new riding type belongs in one of these helpers; registered elsewhere, it is not restored
  // here after the registries were emptied.
  registerConfigs();
  registerBike();
  registerCharacter();
  registerController();
}
