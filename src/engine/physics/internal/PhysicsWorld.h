#pragma once

#include "engine/physics/internal/Bullet.h"
#include "engine/physics/internal/ColliderProxy.h"
#include "engine/physics/internal/TriggerTracker.h"

#include <functional>
#include <vector>

namespace drennholt {

class FreeBody;

/// A device's Bullet world. It uses none of Bullet's process-wide callbacks, and runs no game code while
/// Bullet is at work: contacts are read afterwards.
class PhysicsWorld : public Referable {
public:
    using Visit = std::function<void(const ColliderProxy&)>;

    PhysicsWorld();

    btDiscreteDynamicsWorld& Bullet() { return dynamics; }

    // A collider that lives in the broad phase alone. Bullet's step walks every object on its own list
    // several times over, and these it never moves: bodies still pair with them, and its solver meets them as
    // fixed.
    void Enter(btCollisionObject& object, int group, int mask);
    void Move(btCollisionObject& object);
    void Leave(btCollisionObject& object);

    void NoteStale(ColliderProxy& proxy) { stale.emplace_back(proxy); }
    void CatchUp();

    // The colliders whose bounds are in reach. `visit` changes nothing and makes no query of its own.
    void VisitWithin(const Bounds& region, const Visit& visit);
    void VisitAlong(Vec3 origin, float radius, Vec3 motion, const Visit& visit);

    void Add(FreeBody& body) { bodies.push_back(&body); }
    void Remove(FreeBody& body) { std::erase(bodies, &body); }
    /// Only those that `mover` meets, when it is given: one that passes through a body leaves it asleep.
    void WakeBodiesWithin(const Bounds& region, const Collider* mover = nullptr);

    TriggerTracker triggers{*this};

private:
    /// Keeps apart what `Collider::Meets` says does not meet.
    struct Dispatcher final : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* first, const btCollisionObject* second) override;
    };

    /// Moves only the bodies that are awake: Bullet's own step also moves those asleep, by nothing.
    struct Dynamics final : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void predictUnconstraintMotion(btScalar timeStep) override;
    };

    void Step();
    void Simulate();
    void BalanceTree();
    void ReportContacts();
    void ShowBodies(float blend);

    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadPhase;
    btSequentialImpulseConstraintSolver solver;
    Dynamics dynamics{&dispatcher, &broadPhase, &solver, &configuration};

    std::vector<Ref<ColliderProxy>> stale;
    std::vector<FreeBody*> bodies;
    int leavesWhenBalanced = 0;
};

} // namespace drennholt
