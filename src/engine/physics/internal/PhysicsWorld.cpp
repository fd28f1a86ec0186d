/*
 * Runs a device's physics step and keeps the broad phase that queries, contacts and waking share.
 * Colliders lie in the broad phase as proxies, while free bodies are also on Bullet's own list;
 * the collision group tells them apart, and the user pointer's type goes with it. A step lets the
 * bodies take up outside changes, catches up with stale proxies, simulates if a body is awake,
 * tells listeners of contacts and updates the triggers. Between steps the objects are shown at
 * blended poses, and are put back at the last step's result before the next tick.
 */
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/physics/internal/FreeBody.h"
#include "engine/physics/internal/TellListeners.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

/// Bullet's pools fall back on the heap when they run out; its own sizes take megabytes for each device.
constexpr int kPoolSize = 256;
/// Bullet keeps contact points that have drifted further apart than this.
constexpr float kContactDistance = 0.005f;

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    return info;
}

// The user pointer is a `FreeBody` on a rigid body and a `ColliderProxy` on anything else, so
// Bullet's own type check has to come before the cast.
FreeBody* FreeBodyOf(const btCollisionObject& object) {
    return btRigidBody::upcast(&object) ? static_cast<FreeBody*>(object.getUserPointer()) : nullptr;
}

// Null for a body without colliders. Of several, the one closest to `near` is given.
Collider* ColliderOf(const btCollisionObject& object, Vec3 near) {
    if (const FreeBody* body = FreeBodyOf(object))
        return body->ColliderNear(near);
    return &static_cast<const ColliderProxy*>(object.getUserPointer())->collider;
}

/// Serves for boxes as well as rays: Bullet's ray callback is a kind of its box callback.
struct ProxyVisitor final : btBroadphaseRayCallback {
    explicit ProxyVisitor(const PhysicsWorld::Visit& visit) : visit(visit) {}

    // Bullet's box test wants the inverse of each axis and whether it runs backwards. The motion
    // keeps its length, so 1 is its end: (2, 0, -4) gives inverses 0.5, BT_LARGE_FLOAT and -0.25,
    // with only the last sign set.
    void Aim(Vec3 motion) {
        m_lambda_max = 1;
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = motion[axis] == 0 ? BT_LARGE_FLOAT : 1 / motion[axis];
            m_signs[axis] = motion[axis] < 0;
        }
    }

    bool process(const btBroadphaseProxy* entry) override {
        // A free body's entry leads to a `FreeBody`, which the cast below would misread as a
        // proxy.
        if (entry->m_collisionFilterGroup != kDynamicGroup) {
            const auto* object = static_cast<const btCollisionObject*>(entry->m_clientObject);
            visit(*static_cast<const ColliderProxy*>(object->getUserPointer()));
        }
        return true;
    }

    const PhysicsWorld::Visit& visit;
};

/// Gathers the free bodies whose boxes a box meets, from the broad phase, so that the cost goes with those
/// near rather than with every body in the world.
struct BodyGatherer final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* entry) override {
        if (entry->m_collisionFilterGroup == kDynamicGroup)
            if (FreeBody* body = FreeBodyOf(*static_cast<const btCollisionObject*>(entry->m_clientObject)))
                found.push_back(body);
        return true;
    }

    std::vector<FreeBody*> found;
};

// One body's meeting with one collider, with its points from all manifolds. Held by `Ref`, since a
// listener may destroy either before its turn comes.
struct Contact {
    Ref<RigidBody> body;
    Ref<Collider> other;
    std::vector<ContactPoint> points;
};

bool IsAwakeBody(const btCollisionObject& object) {
    const FreeBody* body = FreeBodyOf(object);
    return body && body->IsAwake();
}

/// Adds the point to what `object` is to be told, if it is a free body and awake.
void NoteContact(std::vector<Contact>& contacts, const btCollisionObject& object,
                 const btCollisionObject& otherObject, const ContactPoint& point) {
    const FreeBody* body = FreeBodyOf(object);
    if (!body || !body->IsAwake())
        return;
    Collider* other = ColliderOf(otherObject, point.point);
    auto contact = std::ranges::find_if(
        contacts, [&](const Contact& known) { return known.body == &body->owner && known.other == other; });
    // `insert` returns the new entry, so the point is added the same way whether the pair was
    // known or not.
    if (contact == contacts.end())
        contact = contacts.insert(contact, {body->owner, other});
    contact->points.push_back(point);
}

} // namespace

// Bullet's cheaper test goes first, and turns down pairs that are both asleep. A body without
// colliders yields null and so meets nothing.
bool PhysicsWorld::Dispatcher::needsCollision(const btCollisionObject* first,
                                              const btCollisionObject* second) {
    if (!btCollisionDispatcher::needsCollision(first, second))
        return false;
    const Collider* one = ColliderOf(*first, FromBullet(second->getWorldTransform().getOrigin()));
    const Collider* other = ColliderOf(*second, FromBullet(first->getWorldTransform().getOrigin()));
    return one && other && one->Meets(*other);
}

void PhysicsWorld::Dynamics::predictUnconstraintMotion(btScalar timeStep) {
    for (int index = 0; index < m_nonStaticRigidBodies.size(); ++index) {
        btRigidBody* body = m_nonStaticRigidBodies[index];
        if (body->isActive() && !body->isStaticOrKinematicObject()) {
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
}

PhysicsWorld::PhysicsWorld() : configuration(SmallPools()) {
    // Bullet then refreshes the boxes of active bodies only, so whoever moves a sleeping body must
    // wake it too, as `FreeBody::AdoptOutsideMove` does.
    dynamics.setForceUpdateAllAabbs(false);

    Device& device = Device::Current();
    device.On(Stage::BeforeTick).Connect(this, [this] { ShowBodies(1); });
    device.On(Stage::Physics).Connect(this, &PhysicsWorld::Step);
    device.On(Stage::Changes).Connect(this, [this] { ShowBodies(Time().FixedBlend()); });
}

void PhysicsWorld::CatchUp() {
    // Nothing called in this loop may mark a proxy stale: growing the list would upset the
    // iteration, and `clear` would drop the newcomer with its flag still set. A proxy destroyed
    // while waiting has left a null `Ref`.
    for (const Ref<ColliderProxy>& proxy : stale)
        if (proxy)
            proxy->CatchUp();
    stale.clear();
}

void PhysicsWorld::Enter(btCollisionObject& object, int group, int mask) {
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    object.setBroadphaseHandle(broadPhase.createProxy(min, max, object.getCollisionShape()->getShapeType(),
                                                      &object, group, mask, &dispatcher));
}

void PhysicsWorld::Move(btCollisionObject& object) {
    // As Bullet would, with its margin for contacts.
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    broadPhase.setAabb(object.getBroadphaseHandle(), min - margin, max + margin, &dispatcher);
}

// May be called for an object that has no entry, as a proxy does before it first enters. Clearing
// the handle keeps the freed entry from being used again.
void PhysicsWorld::Leave(btCollisionObject& object) {
    btBroadphaseProxy* entry = object.getBroadphaseHandle();
    if (!entry)
        return;
    broadPhase.getOverlappingPairCache()->cleanProxyFromPairs(entry, &dispatcher);
    broadPhase.destroyProxy(entry, &dispatcher);
    object.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::VisitWithin(const Bounds& region, const Visit& visit) {
    CatchUp();
    ProxyVisitor visitor(visit);
    broadPhase.aabbTest(ToBullet(region.min), ToBullet(region.max), visitor);
}

void PhysicsWorld::VisitAlong(Vec3 origin, float radius, Vec3 motion, const Visit& visit) {
    CatchUp();
    ProxyVisitor visitor(visit);
    visitor.Aim(motion);
    // The two corners widen each box by the radius, so with a radius of 0.5 a box 0.4 to the side
    // of the line is still visited.
    broadPhase.rayTest(ToBullet(origin), ToBullet(origin + motion), visitor, ToBullet(Vec3(-radius)),
                       ToBullet(Vec3(radius)));
}

// Must not catch up first, as the queries do: proxies call this in the middle of their own
// catching up.
void PhysicsWorld::WakeBodiesWithin(const Bounds& region, const Collider* mover) {
    // The tree's boxes may be a little larger than the bodies' own, which `Reaches` tests.
    BodyGatherer near;
    broadPhase.aabbTest(ToBullet(region.min), ToBullet(region.max), near);
    for (FreeBody* body : near.found)
        if (!body->IsAwake() && body->Reaches(region) && (!mover || body->Meets(*mover)))
            body->WakeUp();
}

void PhysicsWorld::Step() {
    for (FreeBody* body : bodies)
        body->BeginStep();
    // Comes before the test for awake bodies, because a collider that has moved may wake some.
    CatchUp();

    // Bullet's step walks every collider several times over, which a world at rest can do without.
    if (std::ranges::any_of(bodies, &FreeBody::IsAwake)) {
        Simulate();
        ReportContacts();
    } else {
        // Pairs are still kept current without a step. This is also where Bullet passes entries
        // that have stayed still to the tree at rest, which `BalanceTree` looks at next.
        broadPhase.calculateOverlappingPairs(&dispatcher);
    }
    BalanceTree();
    triggers.Update();
}

void PhysicsWorld::Simulate() {
    // With 0 substeps Bullet takes a single step of just this length and keeps no time over for
    // later.
    dynamics.stepSimulation(Clock::kFixedStep, 0);
    for (FreeBody* body : bodies)
        body->EndStep();
    // Listeners and triggers come next, and find the objects where the step left them.
    ShowBodies(1);
}

/// A level's colliders arrive in rows, which grows the tree of things at rest into long chains.
void PhysicsWorld::BalanceTree() {
    constexpr int kLeastGrowth = 64;
    constexpr int kBottomUpLeaves = 4;

    btDbvt& atRest = broadPhase.m_sets[btDbvtBroadphase::FIXED_SET];
    // The mark follows the tree down when leaves go, so that later growth counts from the smaller
    // size. From a mark of 1000 the tree is rebuilt at 1251 leaves; had it shrunk to 400 in
    // between, at 501.
    leavesWhenBalanced = std::min(leavesWhenBalanced, atRest.m_leaves);
    if (atRest.m_leaves > leavesWhenBalanced + std::max(kLeastGrowth, leavesWhenBalanced / 4)) {
        atRest.optimizeTopDown(kBottomUpLeaves);
        leavesWhenBalanced = atRest.m_leaves;
    }
}

void PhysicsWorld::ReportContacts() {
    std::vector<Contact> contacts;
    for (int index = 0; index < dispatcher.getNumManifolds(); ++index) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(index);
        const btCollisionObject& first = *manifold.getBody0();
        const btCollisionObject& second = *manifold.getBody1();
        // Only an awake body is told, and most of those that touch lie asleep.
        if (!IsAwakeBody(first) && !IsAwakeBody(second))
            continue;
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold.getContactPoint(i);
            // A point that is apart still counts if it pushed during the step: at 0.01 with an
            // impulse it is told, without one it is not.
            if (point.getDistance() > kContactDistance && point.getAppliedImpulse() <= 0)
                continue;
            // Bullet's normal points from the second object to the first. Each body is thus told
            // the point on the other's surface and a normal towards itself, hence the minus for
            // the second.
            const Vec3 normal = FromBullet(point.m_normalWorldOnB);
            NoteContact(contacts, first, second, {FromBullet(point.getPositionWorldOnB()), normal});
            NoteContact(contacts, second, first, {FromBullet(point.getPositionWorldOnA()), -normal});
        }
    }

    // Told only after the manifolds have been read, since a listener may change the world and with
    // it Bullet's lists.
    for (const Contact& contact : contacts)
        if (contact.body)
            TellListeners(contact.body->Object(), &ContactListener::OnContact, contact.other, contact.points);
}

// Setting a pose can mark the object's proxies as moved; they catch up at the next query or step.
void PhysicsWorld::ShowBodies(float blend) {
    for (FreeBody* body : bodies)
        body->Show(blend);
}

} // namespace drennholt
