/*
 * Keeps a component's settings and its Box2D joint in step. Setters store values and raise flags;
 * flush then drops, makes or updates the joint, calling createJoint, applySettings and beforeStep
 * as needed, in that order. Disabling and destruction don't wait for flush but remove the joint at
 * once. awake has to run first, since it supplies the world that flush works with.
 */
#include "engine/physics/joint2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/field_codec.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

Joint2D::~Joint2D() {
  // The world may be gone before the component, so the stored pointer is used only while it is
  // still the one find() returns. After onDestroy it is null and nothing is left to do.
  if (world_ != nullptr && PhysicsWorld::find() == world_) {
    destroyJoint();
    world_->remove(this);
  }
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return getComponent<Rigidbody2D>(); }

void Joint2D::setConnectedBody(Rigidbody2D* body) {
  if (connectedBody_.get() == body) return;
  connectedBody_ = body;
  markForRebuild();
}

void Joint2D::setEnableCollision(bool enable) {
  if (enable == enableCollision_) return;
  enableCollision_ = enable;
  markForRebuild();
}

void Joint2D::setAnchor(Vec2 local) {
  if (local == anchor_) return;
  anchor_ = local;
  markForRebuild();
}

void Joint2D::setConnectedAnchor(Vec2 anchor) {
  // Cleared before the comparison, so giving the present value still fixes the anchor.
  autoConfigureConnectedAnchor_ = false;
  if (anchor == connectedAnchor_) return;
  connectedAnchor_ = anchor;
  markForRebuild();
}

void Joint2D::setAutoConfigureConnectedAnchor(bool value) {
  if (value == autoConfigureConnectedAnchor_) return;
  autoConfigureConnectedAnchor_ = value;
  if (value) markForRebuild();
}

void Joint2D::markForRebuild() { rebuild_ = true; }

void Joint2D::awake() {
  world_ = &PhysicsWorld::current();
  world_->add(this);
  rebuild_ = true;
}

void Joint2D::onEnable() { rebuild_ = true; }

void Joint2D::onDisable() { destroyJoint(); }

void Joint2D::onDestroy() {
  if (world_ == nullptr) return;
  destroyJoint();
  world_->remove(this);
  world_ = nullptr;
}

bool Joint2D::wanted() const { return isActiveAndEnabled() && !destroyPending(); }

b2Body* Joint2D::bodyA() const { return joint_ != nullptr ? joint_->GetBodyA() : nullptr; }
b2Body* Joint2D::bodyB() const { return joint_ != nullptr ? joint_->GetBodyB() : nullptr; }

void Joint2D::destroyJoint() {
  if (joint_ != nullptr && world_ != nullptr) world_->world().DestroyJoint(joint_);
  joint_ = nullptr;
  rebuild_ = true;
}

// Box2D frees a body's joints along with the body, so the pointer is only dropped here;
// DestroyJoint would free it twice.
void Joint2D::jointDestroyedByBody() {
  joint_ = nullptr;
  rebuild_ = true;
}

void Joint2D::flush() {
  if (!wanted()) {
    if (joint_ != nullptr) destroyJoint();
    return;
  }
  Rigidbody2D* other = connectedBody_.get();
  // A body about to be destroyed counts as none, so the check below re-makes the joint against the
  // ground body.
  if (other != nullptr && other->destroyPending()) other = nullptr;
  if (joint_ != nullptr && (rebuild_ || other != madeWithConnected_)) destroyJoint();
  if (joint_ == nullptr) {
    Rigidbody2D* own = attachedRigidbody();
    b2Body* a = own != nullptr && !own->destroyPending() ? own->ensureBody() : nullptr;
    if (a == nullptr) {
      // One flag serves this warning and the next, so an inactive joint doesn't log on every
      // flush.
      if (!warnedNoBody_) {
        Log::warning("Joint2D on \"" + gameObject()->name() + "\": no Rigidbody2D on its object, joint inactive");
        warnedNoBody_ = true;
      }
      return;
    }
    b2Body* b = other != nullptr ? other->ensureBody() : world_->groundBody();
    if (a == b) {
      if (!warnedNoBody_) {
        Log::warning("Joint2D on \"" + gameObject()->name() + "\": connected to its own body, joint inactive");
        warnedNoBody_ = true;
      }
      return;
    }
    const Vec2 anchorWorld = fromB2(a->GetWorldPoint(toB2(anchor_)));
    if (autoConfigureConnectedAnchor_) {
      connectedAnchor_ = fromB2(b->GetLocalPoint(toB2(anchorWorld)));
      // Without a connected body the anchor is a world point, so the ground body's local point is
      // replaced.
      if (other == nullptr) connectedAnchor_ = anchorWorld;
    }
    const Vec2 connectedWorld = other != nullptr ? fromB2(b->GetWorldPoint(toB2(connectedAnchor_))) : connectedAnchor_;
    joint_ = createJoint(world_->world(), a, b, anchorWorld, connectedWorld);
    // rebuild_ stays set and joint_ null, so the next flush tries again.
    if (joint_ == nullptr) return;
    joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
    madeWithConnected_ = other;
    rebuild_ = false;
    // createJoint need not fill in motor, limits or spring, so a new joint gets them just below.
    settingsChanged_ = true;
  }
  const float massA = joint_->GetBodyA()->GetMass();
  const float massB = joint_->GetBodyB()->GetMass();
  // A mass going from 2 to 3 re-applies the settings though no setter ran.
  if (settingsChanged_ || massA != appliedMassA_ || massB != appliedMassB_) {
    applySettings();
    settingsChanged_ = false;
    appliedMassA_ = massA;
    appliedMassB_ = massB;
  }
  beforeStep();
}

void Joint2D::registerType() {
  auto joint = TypeRegistry::component<Joint2D>("Joint2D");
  joint.custom("connectedBody", [](Joint2D& target, const nlohmann::json& j, LoadContext& context) {
    Ref<Rigidbody2D> ref;
    FieldCodec<Ref<Rigidbody2D>>::read(j, ref, context);
    target.setConnectedBody(ref.get());
  });
  joint.setter("enableCollision", &Joint2D::setEnableCollision);
  joint.setter("anchor", &Joint2D::setAnchor);
  // Scene data gives the flag and the anchor in either order: the anchor field itself
  // must not switch the flag off.
  joint.custom("connectedAnchor", [](Joint2D& target, const nlohmann::json& j, LoadContext& context) {
    Vec2 value;
    FieldCodec<Vec2>::read(j, value, context);
    // setConnectedAnchor clears the flag, so it is saved and put back. If it was on, the loaded
    // anchor is overwritten when the joint is made, unless a later autoConfigureConnectedAnchor of
    // false keeps it.
    const bool autoConfigure = target.autoConfigureConnectedAnchor();
    target.setConnectedAnchor(value);
    target.setAutoConfigureConnectedAnchor(autoConfigure);
  });
  joint.setter("autoConfigureConnectedAnchor", &Joint2D::setAutoConfigureConnectedAnchor);
}
