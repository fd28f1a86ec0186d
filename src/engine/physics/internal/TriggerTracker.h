#pragma once

#include "engine/physics/internal/ColliderProxy.h"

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
        bool Involves(const Collider& collider) const { return trigger == &collider || mover == &collider; }
    };

    void Compare(const ColliderProxy& proxy);
    std::vector<Visit> VisitsOf(const ColliderProxy& proxy) const;
    void Begin(const Visit& visit);
    void End(const Visit& visit);

    PhysicsWorld& world;
    std::vector<Ref<ColliderProxy>> changed;
    std::vector<Visit> visits;
    std::vector<Visit> beginning;
    std::vector<Visit> ending;
};

} // namespace drennholt
