#pragma once

#include "engine/physics/Listeners.h"
#include "engine/physics/RigidBody.h"
#include "net/session/NetworkBehaviour.h"
#include "net/session/Networked.h"

namespace drennholt {

class FirstPersonController;

/// Lets a dropped item fall for a moment on its state authority, and then freezes it on ground where it can
/// be found again. Lengths are metres and times seconds.
class DroppedItemPhysics : public NetworkBehaviour, public ContactListener {
public:
    static constexpr float kDroppedItemThrowForce = 3;

    /// See `ItemObject::PrepareDroppedItem`.
    void Prepare(const FirstPersonController* player, bool applyThrowForce);

    bool IsSettled() const { return IsSpawned() ? networkedDroppedPhysicsSettled : settled; }

    LayerMask droppedItemGroundMask = LayerMask::All();
    /// Ground is looked for from this far above a point to this far below it.
    float droppedItemGroundProbeHeight = 1.5f;
    float droppedItemGroundProbeDistance = 5;
    /// It rests this far above the ground.
    float droppedItemGroundSnapOffset = 0.06f;
    float droppedItemSettleStillSeconds = 0.25f;
    float droppedItemMaxDynamicSeconds = 1.25f;
    /// This far below the last ground that it knew, it is fetched back.
    float droppedItemFallRecoveryDistance = 2;
    float droppedItemGroundProbeInterval = 0.1f;
    /// It counts as still up to this speed, and this many radians a second.
    float droppedItemSettleLinearVelocity = 0.05f;
    float droppedItemSettleAngularVelocity = 0.4f;
    float droppedItemMinGroundNormalY = 0.45f;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnDespawned() override { settling.Stop(); }
    void OnStateAuthorityChanged() override;
    void OnContact(Collider& other, std::span<const ContactPoint> points) override;
    void OnDroppedPhysicsSettledChanged();

    bool MayControl() const { return !IsSpawned() || HasStateAuthority(); }

    bool IsGround(const Collider& collider, Vec3 normal) const;
    /// These give the place where the item would rest.
    std::optional<Vec3> ProbeGround(Vec3 point, float height, float distance) const;
    std::optional<Vec3> GroundBelow(Vec3 point) const;
    std::optional<Vec3> GroundTouched() const;

    Vec3 DropPointOf(const FirstPersonController& player) const;
    void Place(Vec3 position, Quat rotation) const;

    void Release();
    Routine Fall();
    bool LiesStill() const;
    void Settle();
    void SetSettled(bool value);
    void Freeze() const;

    Networked<bool> networkedDroppedPhysicsSettled{this, "networkedDroppedPhysicsSettled",
                                                   &DroppedItemPhysics::OnDroppedPhysicsSettledChanged};
    bool settled = false;

    Ref<RigidBody> body;
    Ref<SceneObject> dropper;
    Vec3 safePoint{};
    bool touchedGround = false;
    RoutineHandle settling;
};

} // namespace drennholt
