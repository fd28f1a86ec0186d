#pragma once

#include "engine/physics/internal/ColliderProxy.h"

#include <unordered_map>
#include <vector>

namespace drennholt {

/// Knows which mover is in which trigger. It looks only at what has changed since the last step, so things
/// that lie still cost nothing.
class TriggerTracker {
public:
    explicit TriggerTracker(PhysicsWorld& world) : world(world) {}

    void NoteChanged(ColliderProxy& proxy);
    /// Drops the collider's visits without telling anybody.
    void Forget(const Collider& collider);
    /// Finds who has come and gone, and tells the listeners.
    void Update();

private:
    struct Visit {
        Ref<Collider> trigger;
        Ref<Collider> mover;

        bool operator==(const Visit&) const = default;
    };

    void Compare(const ColliderProxy& proxy);
    std::vector<Visit> VisitsOf(const ColliderProxy& proxy) const;
    void Begin(const Visit& visit);
    void End(const Visit& visit);
    /// Those that the collider is in, oldest first.
    const std::vector<Visit>& VisitsInvolving(const Collider& collider) const;

    PhysicsWorld& world;
    std::vector<Ref<ColliderProxy>> changed;
    /// Each visit under both of its colliders, so that a collider that moves compares only its own.
    std::unordered_map<const Collider*, std::vector<Visit>> visits;
    std::vector<Visit> beginning;
    std::vector<Visit> ending;
};

} // namespace drennholt
