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
    /// Leaves out of every later sweep and trace each body that the capsule is stuck in, until `Restore`:
    /// another character, a body that is not kinematic, or what is on `bodyLayers`. Never the rest, which may
    /// be a wall.
    void SetAsideBodiesThatHold(const Capsule& capsule, LayerMask bodyLayers);
    void Restore();
    /// Whether it is stuck in one of those bodies, and in nothing else.
    bool IsHeldByBodiesAlone(const Capsule& capsule, LayerMask bodyLayers);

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
    bool IsSetAside(const Piece& piece) const;
    static bool IsBody(const Collider& collider, LayerMask layers);
    static bool Holds(const Capsule& capsule, const Piece& piece);

    const Collider& mover;
    Vec3 origin;
    Of kind;
    Bounds gathered;
    std::vector<Piece> pieces;
    std::optional<Capsule> heldAt;
    LayerMask bodyLayers;
};

} // namespace drennholt
