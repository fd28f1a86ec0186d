#include "engine/physics/internal/FreeBody.h"

#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/Surroundings.h"
#include "engine/scene/SceneObject.h"

namespace drennholt {

namespace {

constexpr float kLeastMass = 0.001f;
constexpr float kSleepSpeed = 0.1f;
constexpr float kSleepSpin = 0.5f;
/// The radius of a body's core, as a share of its least width.
constexpr float kCoreShare = 0.3f;
constexpr float kLeastCore = 2 * kSweepSlop;

} // namespace

FreeBody::FreeBody(PhysicsWorld& world, RigidBody& owner)
    : owner(owner), world(world), previous{owner.Object().Position(), owner.Object().Rotation()},
      current(previous), shown(LocalPose()) {
    body.setUserPointer(this);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setSleepingThresholds(kSleepSpeed, kSleepSpin);
    world.Add(*this);
}

FreeBody::~FreeBody() {
    ending();
    world.Remove(*this);
    if (!body.isInWorld())
        return;
    const btBroadphaseProxy& entry = *body.getBroadphaseHandle();
    const Bounds was{FromBullet(entry.m_aabbMin), FromBullet(entry.m_aabbMax)};
    // Out of the broad phase first, so that it does not find itself among the bodies that it wakes.
    world.Bullet().removeRigidBody(&body);
    world.WakeBodiesWithin(was);
}

btRigidBody& FreeBody::Bullet() {
    AdoptOutsideMove();
    if (std::exchange(reshaped, false) || mask != WantedMask())
        Rebuild();
    ApplySettings();
    return body;
}

void FreeBody::BeginStep() {
    Bullet();
    previous = current;
}

void FreeBody::EndStep() {
    if (!IsAwake())
        return;
    current.rotation = FromBullet(body.getOrientation());
    current.position = FromBullet(body.getCenterOfMassPosition()) - current.rotation * centerOfMass;
    StopAtScenery();
}

void FreeBody::Show(float blend) {
    AdoptOutsideMove();
    if (blend == 1 || previous == current)
        owner.Object().SetPose(current.position, current.rotation);
    else
        owner.Object().SetPose(Lerp(previous.position, current.position, blend),
                               Lerp(previous.rotation, current.rotation, blend));
    shown = LocalPose();
}

void FreeBody::Sleep() {
    Bullet().setLinearVelocity({0, 0, 0});
    body.setAngularVelocity({0, 0, 0});
    body.setActivationState(ISLAND_SLEEPING);
}

bool FreeBody::Reaches(const Bounds& region) const {
    const btBroadphaseProxy* entry = body.getBroadphaseHandle();
    return entry && region.Overlaps({FromBullet(entry->m_aabbMin), FromBullet(entry->m_aabbMax)});
}

bool FreeBody::Meets(const Collider& other) const {
    return parts.empty() || std::ranges::any_of(parts, [&](const Part& part) {
               return !part.collider || part.collider->Meets(other);
           });
}

Collider* FreeBody::ColliderNear(Vec3 point) const {
    const auto nearest = std::ranges::min_element(parts, {}, [&](const Part& part) {
        return DistanceSquared(part.collider->ClosestPoint(point), point);
    });
    return nearest == parts.end() ? nullptr : nearest->collider.Get();
}

void FreeBody::AdoptOutsideMove() {
    if (std::exchange(shown, LocalPose()) == LocalPose())
        return;
    previous = current = {owner.Object().Position(), owner.Object().Rotation()};
    PlaceBody();
    WakeUp();
}

void FreeBody::PlaceBody() {
    body.setCenterOfMassTransform(ToBullet(CenterAt(current), current.rotation));
}

void FreeBody::Rebuild() {
    if (body.isInWorld())
        world.Bullet().removeRigidBody(&body);
    compound = std::make_unique<btCompoundShape>(false);
    parts.clear();

    const SceneObject& object = owner.Object();
    const btTransform toObject = ToBullet(object.Position(), object.Rotation()).inverse();
    for (Collider* collider : object.GetAllInChildren<Collider>()) {
        if (!collider->IsLive() || collider->IsTrigger() || collider->Body() != &owner)
            continue;
        const Shape shape = collider->WorldShape();
        parts.push_back({collider, MakeBulletShape(shape, MeshAs::Hull)});
        compound->addChildShape(toObject * BulletPoseOf(shape), parts.back().shape.get());
    }

    // Bullet turns a body about its shape's origin, so that is moved to the middle.
    btVector3 min;
    btVector3 max;
    compound->getAabb(btTransform::getIdentity(), min, max);
    const Bounds bounds{FromBullet(min), FromBullet(max)};
    centerOfMass = bounds.Center();
    coreRadius =
        std::max(std::min({bounds.Size().x, bounds.Size().y, bounds.Size().z}) * kCoreShare, kLeastCore);
    for (int index = 0; index < compound->getNumChildShapes(); ++index)
        compound->getChildTransform(index).getOrigin() -= ToBullet(centerOfMass);
    compound->recalculateLocalAabb();

    body.setCollisionShape(compound.get());
    if (!parts.empty())
        ApplyMaterial(body, parts.front().collider->GetMaterial());
    PlaceBody();
    mask = WantedMask();
    world.Bullet().addRigidBody(&body, kDynamicGroup, mask);
    WakeUp();
}

void FreeBody::ApplySettings() {
    const float mass = std::max(owner.mass, kLeastMass);
    btVector3 inertia(0, 0, 0);
    if (owner.freezeRotation)
        body.setAngularVelocity({0, 0, 0});
    else
        compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setGravity(ToBullet(owner.useGravity ? RigidBody::kGravity : Vec3(0)));
    body.setDamping(owner.linearDamping, owner.angularDamping);
}

/// Bullet joins whatever overlaps in the broad phase into one island, which sleeps only when all of it is
/// still. So bodies that never touch, such as two fallen people lying across each other, are kept apart
/// there.
int FreeBody::WantedMask() const {
    const bool meetsBodies = std::ranges::any_of(
        parts, [](const Part& part) { return !part.collider || !part.collider->MeetsOnlyScenery(); });
    return kObstacleGroup | (meetsBodies || parts.empty() ? kDynamicGroup : 0);
}

/// Bullet finds no contact with a wall that a body has jumped in one step, and lets one that has sunk deep
/// into a mesh roll on through it. So a small sphere in the middle of the body is swept, and never goes in.
void FreeBody::StopAtScenery() {
    if (parts.empty())
        return;
    const Vec3 start = CenterAt(previous);
    const Vec3 motion = CenterAt(current) - start;
    const Capsule core{.radius = coreRadius};
    Surroundings scenery(*parts.front().collider, start, Surroundings::Of::Scenery);
    const auto hit = scenery.Sweep(core, motion);
    const bool wasStopped = std::exchange(stopped, hit.has_value());
    if (!hit)
        return;

    const auto along = [&](Vec3 v) { return v - hit->normal * std::min(glm::dot(v, hit->normal), 0.0f); };
    const Vec3 reached = motion * hit->fraction;
    const Vec3 slide = along(motion - reached);
    const auto nextHit = scenery.Sweep(core.Moved(reached), slide);
    current.position += reached + slide * (nextHit ? nextHit->fraction : 1) - motion;
    PlaceBody();

    // Bullet gets one step to make a proper bounce of it.
    if (wasStopped)
        body.setLinearVelocity(ToBullet(along(FromBullet(body.getLinearVelocity()))));
}

FreeBody::Pose FreeBody::LocalPose() const {
    return {owner.Object().LocalPosition(), owner.Object().LocalRotation()};
}

} // namespace drennholt
