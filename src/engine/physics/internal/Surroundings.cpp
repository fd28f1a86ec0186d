/*
 * Answers a mover's sweeps, traces and overlap questions from a cached list of convex pieces
 * around it. Each query goes through `VisitWithin`, which has `Gather` refill the cache when the
 * region is not wholly inside what was gathered, then tests the pieces whose boxes overlap it.
 * Bodies set aside stay hidden until `Restore`, even across a refill, because `heldAt` and
 * `bodyLayers` are kept and asked again for each new piece.
 */
#include "engine/physics/internal/Surroundings.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

/// Gathered beyond what is asked for, which covers the rest of an ordinary move.
constexpr float kSpareReach = 0.4f;
/// Deeper than any sweep leaves a capsule.
constexpr float kStuckDepth = 2 * kSweepSlop;

} // namespace

template <class Visit>
void Surroundings::VisitWithin(const Bounds& region, Visit visit) {
    // A box that holds both corners holds all between them. A query from 0 to 1 gathers -0.4 to
    // 1.4, so a following one from 0.3 to 1.3 is answered from the same pieces.
    if (!gathered.Contains(region.min) || !gathered.Contains(region.max))
        Gather({region.min - kSpareReach, region.max + kSpareReach});
    for (const Piece& piece : pieces)
        if (!piece.setAside && piece.bounds.Overlaps(region))
            visit(piece);
}

std::optional<Surroundings::Hit> Surroundings::Sweep(const Capsule& capsule, Vec3 motion) {
    std::optional<Hit> first;
    VisitWithin(BoundsOf(capsule, motion), [&](const Piece& piece) {
        // Qualified, since the member of the same name would hide the free function. On equal
        // fractions the piece gathered first is kept.
        const auto hit = drennholt::Sweep(capsule, motion, piece.convex);
        if (hit && (!first || hit->fraction < first->fraction))
            first = {*hit, piece.collider};
    });
    return first;
}

std::optional<SweepHit> Surroundings::Trace(Vec3 from, Vec3 motion) {
    std::optional<SweepHit> first;
    VisitWithin(BoundsOf({from, from}, motion), [&](const Piece& piece) {
        const auto hit = drennholt::Trace(from, motion, piece.convex);
        if (hit && (!first || hit->fraction < first->fraction))
            first = hit;
    });
    return first;
}

std::vector<Vec3> Surroundings::WaysOut(const Capsule& capsule) {
    std::vector<Vec3> ways;
    VisitWithin(BoundsOf(capsule), [&](const Piece& piece) {
        // The gap is negative by the depth of the overlap, so a stuck gap of -0.3 gives a way of
        // 0.3 along the normal.
        if (const Separation separation = Separate(capsule, piece.convex); separation.gap < -kStuckDepth)
            ways.push_back(separation.normal * -separation.gap);
    });
    return ways;
}

void Surroundings::SetAsideBodiesThatHold(const Capsule& capsule, LayerMask layers) {
    // The empty visit only makes sure that the pieces about the capsule are gathered before they
    // are marked.
    VisitWithin(BoundsOf(capsule), [](const Piece&) {});
    heldAt = capsule;
    bodyLayers = layers;
    // Goes over all pieces, so marks left by an earlier capsule are cleared as well.
    for (Piece& piece : pieces)
        piece.setAside = IsSetAside(piece);
}

void Surroundings::Restore() {
    // Without this the next `Gather` would set the same bodies aside again.
    heldAt.reset();
    for (Piece& piece : pieces)
        piece.setAside = false;
}

bool Surroundings::IsSetAside(const Piece& piece) const {
    return heldAt && IsBody(*piece.collider, bodyLayers) && Holds(*heldAt, piece);
}

// One piece that is no body is enough for false, and so is being stuck in nothing. Pieces already
// set aside are not visited and count for neither side.
bool Surroundings::IsHeldByBodiesAlone(const Capsule& capsule, LayerMask layers) {
    bool held = false;
    bool byOther = false;
    VisitWithin(BoundsOf(capsule), [&](const Piece& piece) {
        if (Holds(capsule, piece))
            (IsBody(*piece.collider, layers) ? held : byOther) = true;
    });
    return held && !byOther;
}

/// A kinematic body goes only where it is put, as a door does, and may well be one: a door or a gate that
/// shuts on a character keeps it out, and is only ever pushed out of.
bool Surroundings::IsBody(const Collider& collider, LayerMask layers) {
    // A mover without a rigid body counts as a body, and so does a kinematic one when its layer is
    // in the mask.
    const bool moves = collider.IsMover() && !(collider.Body() && collider.Body()->IsKinematic());
    return moves || layers.Contains(collider.Object().GetLayer());
}

bool Surroundings::Holds(const Capsule& capsule, const Piece& piece) {
    return piece.bounds.Overlaps(BoundsOf(capsule)) && Separate(capsule, piece.convex).gap < -kStuckDepth;
}

void Surroundings::Gather(const Bounds& region) {
    gathered = region;
    // Pieces hold bare pointers to their colliders, so they are good only while those colliders
    // live.
    pieces.clear();
    const Bounds inWorld{region.min + origin, region.max + origin};
    Service<PhysicsWorld>().VisitWithin(inWorld, [&](const ColliderProxy& proxy) {
        Collider& other = proxy.collider;
        const bool counts = kind == Of::Scenery ? other.IsScenery() : !other.IsTrigger();
        if (!counts || !mover.Meets(other) || other.Object().IsWithin(mover.Object()))
            return;
        const auto add = [&](const auto& convex) {
            const auto moved = convex.Moved(-origin);
            pieces.push_back({moved, BoundsOf(moved), &other});
            pieces.back().setAside = IsSetAside(pieces.back());
        };
        // A shape may consist of several convex pieces, and each is kept separately under the same
        // collider, moved to be relative to `origin`.
        VisitPieces(proxy.GetShape(), inWorld, [&](const Convex& convex) { std::visit(add, convex); });
    });
}

} // namespace drennholt
