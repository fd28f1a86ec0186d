#pragma once

#include "engine/physics/Collider.h"

#include <optional>
#include <vector>

namespace drennholt {

/// The pieces that a mover may run into, gathered once for the several sweeps of a move. Positions are
/// relative to `origin`, so that a level far from the world's own origin is as smooth as one at it.
class Surroundings {
public:
    struct Hit : SweepHit {
        Collider* collider = nullptr;
    };

    enum class Of { Everything, Scenery };

    Surroundings(const Collider& mover, Vec3 origin, Of kind) : mover(mover), origin(origin), kind(kind) {}

    std::optional<Hit> Sweep(const Capsule& capsule, Vec3 motion);
    std::optional<SweepHit> Trace(Vec3 from, Vec3 motion);
    /// The ways out of everything that the capsule is stuck in, each as long as it needs to be.
    std::vector<Vec3> WaysOut(const Capsule& capsule);
    /// Leaves out of every later sweep and trace whatever the capsule is stuck in, until `Restore`.
    void SetAsideWhatHolds(const Capsule& capsule);
    void Restore();

private:
    struct Piece {
        Convex convex;
        Bounds bounds;
        Collider* collider;
        bool setAside = false;
    };

    template <class Visit>
    void VisitWithin(const Bounds& region, Visit visit);
    void Gather(const Bounds& region);
    bool Holds(const Capsule& capsule, const Piece& piece) const;

    const Collider& mover;
    Vec3 origin;
    Of kind;
    Bounds gathered;
    std::vector<Piece> pieces;
    std::optional<Capsule> heldAt;
};

} // namespace drennholt
