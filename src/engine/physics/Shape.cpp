/*
 * Answers geometric questions by cutting shapes into convex pieces: a capsule or box is one piece,
 * a mesh gives its triangles near a region. Meshes are searched in their own space, but the
 * triangles are brought back to world space before testing, so gaps and fractions need no
 * conversion.
 */
#include "engine/physics/Shape.h"

namespace drennholt {

namespace {

Vec3 ToLocal(const PlacedMesh& placed, Vec3 point) {
    // Undoes ToWorld in reverse order: position, rotation, then scale. The conjugate is the
    // inverse only for a unit quaternion.
    return glm::conjugate(placed.rotation) * (point - placed.position) / placed.scale;
}

Bounds ToLocal(const PlacedMesh& placed, const Bounds& region) {
    const Quat back = glm::conjugate(placed.rotation);
    // The turned region is boxed in again, so it can only grow: a unit cube turned 45 degrees
    // about y becomes about 1.41 wide. Hence the few extra triangles.
    const Bounds turned =
        BoundsOf(Box{back * (region.Center() - placed.position), region.Size() / 2.0f, back});
    // Minimum and maximum keep their order only because the scale is above 0.
    return {turned.min / placed.scale, turned.max / placed.scale};
}

Triangle ToWorld(const PlacedMesh& placed, const Triangle& triangle) {
    const auto place = [&](Vec3 point) { return placed.position + placed.rotation * (point * placed.scale); };
    return {place(triangle.a), place(triangle.b), place(triangle.c)};
}

Convex AsConvex(const Shape& shape) {
    if (const auto* capsule = std::get_if<Capsule>(&shape))
        return *capsule;
    // Throws for a mesh, so callers must have dealt with meshes first.
    return std::get<Box>(shape);
}

} // namespace

Bounds BoundsOf(const Shape& shape) {
    if (const auto* capsule = std::get_if<Capsule>(&shape))
        return BoundsOf(*capsule);
    if (const auto* box = std::get_if<Box>(&shape))
        return BoundsOf(*box);
    const auto& placed = std::get<PlacedMesh>(shape);
    return placed.mesh->LocalBounds().Transformed(
        ComposeMatrix(placed.position, placed.rotation, placed.scale));
}

// A capsule or box is visited even when it lies outside the region, so the visitor still has to
// test each piece.
void VisitPieces(const Shape& shape, const Bounds& region, const std::function<void(const Convex&)>& visit) {
    if (const auto* placed = std::get_if<PlacedMesh>(&shape))
        placed->mesh->VisitWithin(ToLocal(*placed, region),
                                  [&](const Triangle& triangle) { visit(ToWorld(*placed, triangle)); });
    else
        visit(AsConvex(shape));
}

Vec3 ClosestPoint(const Shape& shape, Vec3 point) {
    Separation nearest{kInfinity};
    // The region is the shape's entire bounds, so a mesh has all its triangles compared.
    VisitPieces(shape, BoundsOf(shape), [&](const Convex& piece) {
        nearest = std::ranges::min(nearest, Separate({point, point}, piece), {}, &Separation::gap);
    });
    return nearest.gap > 0 ? nearest.point : point;
}

bool Overlaps(const Shape& first, const Shape& second) {
    // A lone mesh is swapped into second place, so below this the first shape is a capsule or a
    // box.
    if (std::holds_alternative<PlacedMesh>(first))
        return std::holds_alternative<PlacedMesh>(second) ? BoundsOf(first).Overlaps(BoundsOf(second))
                                                          : Overlaps(second, first);
    bool overlaps = false;
    VisitPieces(second, BoundsOf(first), [&](const Convex& piece) {
        const auto* capsule = std::get_if<Capsule>(&first);
        // The visit cannot be stopped early, but once one piece overlaps the rest go untested.
        // Touching, a gap of 0, counts.
        overlaps = overlaps ||
                   (capsule ? Separate(*capsule, piece).gap <= 0 : Overlaps(std::get<Box>(first), piece));
    });
    return overlaps;
}

std::optional<SweepHit> Cast(const Shape& shape, Vec3 origin, float radius, Vec3 motion) {
    const Capsule sphere{origin, origin, radius};
    std::optional<SweepHit> first;
    const auto tryPiece = [&](const Convex& piece) {
        // Judged for each piece, so a sphere that starts across one triangle of a mesh can still
        // hit another. One that merely touches a piece is still swept against it.
        if (radius > 0 && Separate(sphere, piece).gap < 0)
            return;
        const auto hit = radius > 0 ? Sweep(sphere, motion, piece) : Trace(origin, motion, piece);
        if (hit && (!first || hit->fraction < first->fraction))
            first = hit;
    };

    // A sphere needs the triangles around its whole sweep, a point only those along its line. Both
    // ends of that line are mapped alike, so it stays straight and meets the same triangles even
    // under uneven scale.
    const auto* placed = std::get_if<PlacedMesh>(&shape);
    if (!placed)
        tryPiece(AsConvex(shape));
    else if (radius > 0)
        VisitPieces(shape, BoundsOf(sphere, motion), tryPiece);
    else
        placed->mesh->VisitAlong(ToLocal(*placed, origin), ToLocal(*placed, origin + motion),
                                 [&](const Triangle& triangle) { tryPiece(ToWorld(*placed, triangle)); });
    return first;
}

} // namespace drennholt
