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

    void NoteStale(ColliderProxy& proxy) { stale.emplace_back(proxy); }
    void CatchUp();

    // The colliders whose bounds are in reach. `visit` changes nothing and makes no query of its own.
    void VisitWithin(const Bounds& region, const Visit& visit);
    void VisitAlong(Vec3 origin, float radius, Vec3 motion, const Visit& visit);

    void Add(FreeBody& body) { bodies.push_back(&body); }
    void Remove(FreeBody& body) { std::erase(bodies, &body); }
    void WakeBodiesWithin(const Bounds& region);

    TriggerTracker triggers{*this};

private:
    /// Keeps apart what `Collider::Meets` says does not meet.
    struct Dispatcher final : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* first, const btCollisionObject* second) override;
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
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadPhase, &solver, &configuration};

    std::vector<Ref<ColliderProxy>> stale;
    std::vector<FreeBody*> bodies;
    int leavesWhenBalanced = 0;
};

} // namespace drennholt
