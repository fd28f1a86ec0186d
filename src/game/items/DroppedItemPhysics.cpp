/*
 * Brings a dropped item to rest on ground, on a peer that may control it. Prepare places the item
 * near the player and calls Release, which frees the body and starts the Fall routine. Fall and
 * OnContact both keep safePoint and touchedGround up to date: the last good resting place, and
 * whether ground has been met since the release. Settle freezes the body, moves it to its resting
 * place and sets the settled flag, whose networked copy makes other peers freeze theirs.
 */
#include "game/items/DroppedItemPhysics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Layers.h"
#include "game/player/Tags.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTransform.h"

namespace drennholt {

namespace {

// Taken out of the mask for the wall cast and the ground probes alike, so none of these layers can
// stop an item, whatever droppedItemGroundMask holds.
constexpr LayerMask kNeverGround{kInteractionLayer, kPlayerLayer,           kEnemyLayer,
                                 Layer::Ragdoll,    kDelayInteractionLayer, Layer::IgnoreRaycast};

// An item at rest lies droppedItemGroundSnapOffset above its ground, 0.06 by default, which is
// well within the 0.35 searched below it.
constexpr float kTouchProbeHeight = 0.2f;
constexpr float kTouchProbeDistance = 0.35f;

/// A probe keeps this far from the floor that it rises from, and from a ceiling above.
constexpr float kProbeClearance = 0.05f;
constexpr float kWallClearance = 0.25f;

} // namespace

void DroppedItemPhysics::OnCreate() {
    body = Object().GetOrAdd<RigidBody>();
}

void DroppedItemPhysics::OnSpawned() {
    auto* transform = Object().Get<NetworkTransform>();
    // With the transform gone, Place falls back to SetPose.
    if (transform && Runner()->IsSinglePlayer())
        transform->Destroy();
    if (!HasStateAuthority() || IsSettled())
        Freeze();
}

// Losing authority only freezes the body here; a running Fall notices at its next physics step and
// ends without settling.
void DroppedItemPhysics::OnStateAuthorityChanged() {
    if (!HasStateAuthority())
        Freeze();
    else if (!IsSettled() && !GroundTouched())
        Release();
}

void DroppedItemPhysics::OnDroppedPhysicsSettledChanged() {
    if (IsSettled())
        Freeze();
}

void DroppedItemPhysics::Prepare(const FirstPersonController* player, bool applyThrowForce) {
    if (!MayControl())
        return;
    // Set before the ground is looked for, because IsGround uses it to refuse the player's own
    // colliders.
    dropper = player ? &player->Object() : nullptr;
    Object().SetParent(nullptr);

    const SceneObject& from = player ? player->Object() : Object();
    const Vec3 requested = player && player->itemDropPosition ? DropPointOf(*player) : Object().Position();
    // Tried in order: below the drop point, below the player, and last the drop point itself, in
    // mid-air.
    std::optional<Vec3> ground = GroundBelow(requested);
    if (!ground)
        ground = GroundBelow(from.Position());
    Place(ground.value_or(requested), from.Rotation());

    // Comes after Place, since Release takes the current position as safePoint, and before the
    // impulse, since it zeroes the velocity.
    Release();
    if (applyThrowForce && player)
        body->AddImpulse(from.Forward() * kDroppedItemThrowForce);
}

/// Stops short of a wall, in or behind which the item would be lost.
Vec3 DroppedItemPhysics::DropPointOf(const FirstPersonController& player) const {
    const Vec3 point = player.itemDropPosition->Position();
    const Vec3 reach = Horizontal(point - player.Object().Position());
    // The cast runs level, at the height of the drop point, from above or below the player's
    // origin. If the drop point is 1 m ahead and a wall is met after 0.4 m, the item goes 0.4 m
    // ahead.
    const auto wall =
        SphereCast(point - reach, kWallClearance, reach, Length(reach),
                   {LayerMask::All().Without(kNeverGround), Triggers::Ignore, {&player.Object()}});
    return wall ? point - reach + Normalized(reach) * wall->distance : point;
}

void DroppedItemPhysics::Place(Vec3 position, Quat rotation) const {
    auto* transform = Object().Get<NetworkTransform>();
    if (transform && IsSpawned())
        transform->Teleport(position, rotation);
    else
        Object().SetPose(position, rotation);
}

bool DroppedItemPhysics::IsGround(const Collider& collider, Vec3 normal) const {
    const SceneObject& object = collider.Object();
    // A normal of 0.45 upwards allows slopes to about 63 degrees; level ground gives 1. The tags
    // are checked besides the layers, so items do not come to rest on one another.
    return normal.y >= droppedItemMinGroundNormalY && !collider.IsTrigger() && !object.IsWithin(Object()) &&
           !(dropper && object.IsWithin(*dropper)) && object.Tag() != kItemTag && object.Tag() != kEnemyTag &&
           object.Tag() != kPlayerTag &&
           droppedItemGroundMask.Without(kNeverGround).Contains(object.GetLayer());
}

std::optional<Vec3> DroppedItemPhysics::ProbeGround(Vec3 point, float height, float distance) const {
    const QueryFilter filter{droppedItemGroundMask.Without(kNeverGround), Triggers::Ignore};
    // From above a low ceiling it would find the roof.
    if (const auto ceiling = Linecast(point + kUp * kProbeClearance, point + kUp * height, filter))
        height = ceiling->point.y - point.y - kProbeClearance;

    for (const RayHit& hit : RaycastAll(point + kUp * height, -kUp, height + distance, filter))
        if (IsGround(*hit.collider, hit.normal))
            return hit.point + kUp * droppedItemGroundSnapOffset;
    return std::nullopt;
}

std::optional<Vec3> DroppedItemPhysics::GroundBelow(Vec3 point) const {
    return ProbeGround(point, droppedItemGroundProbeHeight, droppedItemGroundProbeDistance);
}

std::optional<Vec3> DroppedItemPhysics::GroundTouched() const {
    return ProbeGround(Object().Position(), kTouchProbeHeight, kTouchProbeDistance);
}

void DroppedItemPhysics::OnContact(Collider& other, std::span<const ContactPoint> points) {
    if (!MayControl())
        return;
    for (const ContactPoint& contact : points)
        if (IsGround(other, contact.normal)) {
            // One good contact is enough, and lets the item count as grounded before the next
            // timed probe.
            safePoint = contact.point + kUp * droppedItemGroundSnapOffset;
            touchedGround = true;
            return;
        }
}

void DroppedItemPhysics::Release() {
    // An earlier fall must end first, or two routines would move and settle the same body.
    settling.Stop();
    safePoint = Object().Position();
    touchedGround = false;
    SetSettled(false);

    for (Collider* collider : Object().GetAllInChildren<Collider>(Inactive::Include))
        collider->SetEnabled(true);
    body->SetKinematic(false);
    body->useGravity = true;
    body->SetVelocity({});
    body->SetAngularVelocity({});
    body->WakeUp();
    settling = StartRoutine(Fall());
}

Routine DroppedItemPhysics::Fall() {
    constexpr float kStep = Clock::kFixedStep;
    float stillFor = 0;
    float untilProbe = 0;
    // Time out, a fall too far below safePoint and lying still all lead to Settle. Only the loss
    // of control or of the body leaves without it.
    for (float elapsed = 0; elapsed < droppedItemMaxDynamicSeconds; elapsed += kStep) {
        if (Object().Position().y < safePoint.y - droppedItemFallRecoveryDistance)
            break;

        // Starting from zero, this probes on the first pass and then once per interval.
        untilProbe -= kStep;
        if (untilProbe <= 0) {
            untilProbe = droppedItemGroundProbeInterval;
            if (const auto ground = GroundTouched()) {
                safePoint = *ground;
                touchedGround = true;
            }
        }

        // A single step of movement starts the count again, so the stillness has to be unbroken.
        stillFor = LiesStill() ? stillFor + kStep : 0;
        if (stillFor >= droppedItemSettleStillSeconds)
            break;

        co_await NextPhysicsStep();
        if (!MayControl() || !body)
            co_return;
    }
    Settle();
}

bool DroppedItemPhysics::LiesStill() const {
    // Speed alone is not enough: a body that has just been released is also at zero speed.
    return touchedGround && Length(body->Velocity()) <= droppedItemSettleLinearVelocity &&
           Length(body->AngularVelocity()) <= droppedItemSettleAngularVelocity;
}

void DroppedItemPhysics::Settle() {
    // Searches below the present position first; when nothing is there, as after a fall out of the
    // level, the item returns to safePoint. The dropper is cleared only at the end, because this
    // search still excludes it.
    safePoint = GroundBelow(Object().Position()).value_or(safePoint);
    Freeze();
    Place(safePoint, Object().Rotation());
    SetSettled(true);
    dropper = nullptr;
}

void DroppedItemPhysics::SetSettled(bool value) {
    // The plain flag is what IsSettled reads before the spawn, the networked one after it.
    settled = value;
    if (IsSpawned())
        networkedDroppedPhysicsSettled = value;
}

void DroppedItemPhysics::Freeze() const {
    if (body)
        body->SetKinematic(true);
}

} // namespace drennholt
