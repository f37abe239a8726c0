#pragma once
// Registers the riding components (Bike, GroundTouchTrigger, BikeWheelParticles,
// Character, CharacterBones, BikeAndCharacter, HeadCollisonEven, FreezeGlobalRotation,
// Camera2DNew) and the BikeConfig and CharacterConfig assets for scene data, with
// their fields by the game's names. Idempotent.
//
// Joint and collider references of these components also accept "@id:Type#N", the
// N-th (from 0) component of that type on the object, for objects that carry several
// joints of one kind (a torso tied to the bike at hip and chest).
void registerRidingTypes();
