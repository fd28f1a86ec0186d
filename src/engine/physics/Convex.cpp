/*
 * Answers how far a capsule is from a convex piece, whether a box overlaps one, and where a moving
 * capsule or point meets one. Each public function picks the overload for the kind of piece it is
 * given. Separation finds the nearest points of the capsule's segment and the piece, and takes the
 * radius off afterwards; `Sweep` repeats that along the motion. Box overlap looks for a separating
 * axis, except against a capsule, where it uses the separation. Work on a box is done in the box's
 * own space, and results are turned back to the world.
 */
#include "engine/physics/Convex.h"

#include <array>
#include <span>

namespace drennholt {

namespace {

/// Nearer than this, two points give no direction that can be trusted.
constexpr float kTouching = 1e-4f;
// Compared with squared lengths, so a segment shorter than 1e-6 counts as a point.
constexpr float kNearlyZero = 1e-12f;

/// The nearest points of a capsule's segment and of a piece.
struct Nearest {
    Vec3 onSegment{};
    Vec3 onPiece{};

    float DistanceSquared() const { return LengthSquared(onSegment - onPiece); }
    bool Touch() const { return DistanceSquared() < kTouching * kTouching; }

    // Divides by the distance, so callers rule out `Touch` first. The normal points from the piece
    // to the segment.
    Separation Apart(float radius) const {
        const float distance = Distance(onSegment, onPiece);
        return {distance - radius, (onSegment - onPiece) / distance, onPiece};
    }
};

// The clamp keeps the answer between the ends; a segment without length answers with `a`, which
// avoids a division by zero.
Vec3 NearestOnSegment(Vec3 a, Vec3 b, Vec3 point) {
    const float lengthSquared = DistanceSquared(a, b);
    return lengthSquared < kNearlyZero ? a : Lerp(a, b, Clamp01(glm::dot(point - a, b - a) / lengthSquared));
}

Nearest NearestToEdge(const Capsule& capsule, Vec3 from, Vec3 to) {
    const Vec3 along = capsule.b - capsule.a;
    const Vec3 across = glm::cross(along, to - from);
    const float skew = LengthSquared(across);
    // Where the two endless lines come closest, as a share of the capsule's segment. For a segment
    // from (0, 0, 0) to (2, 0, 0) and an edge from (1, 1, -1) to (1, 1, 1) this is 8 / 16 = 0.5.
    // Parallel lines have no single such place, so they start from 0.
    const float t = skew < kNearlyZero ? 0 : glm::dot(glm::cross(from - capsule.a, to - from), across) / skew;
    // Clamping one line can shift the best place on the other, so the point is carried to the
    // edge, back to the segment and to the edge again.
    const Vec3 onEdge = NearestOnSegment(from, to, capsule.a + along * Clamp01(t));
    const Vec3 onSegment = NearestOnSegment(capsule.a, capsule.b, onEdge);
    return {onSegment, NearestOnSegment(from, to, onSegment)};
}

/// Whether the point is straight in front of or behind the triangle. An edge belongs to both its triangles.
bool IsOver(const Triangle& triangle, Vec3 normal, Vec3 point) {
    const auto isInside = [&](Vec3 from, Vec3 to) {
        // The product is the distance from the edge times the edge's length, so the tolerance is
        // multiplied by that length as well.
        return glm::dot(glm::cross(to - from, point - from), normal) >= -kTouching * Distance(from, to);
    };
    return isInside(triangle.a, triangle.b) && isInside(triangle.b, triangle.c) &&
           isInside(triangle.c, triangle.a);
}

Separation SeparateFrom(const Capsule& capsule, const Capsule& other) {
    const Nearest nearest = NearestToEdge(capsule, other.a, other.b);
    const float radii = capsule.radius + other.radius;
    // Segments that meet give no direction, so any normal will do, and the gap is as deep as it
    // can be. Otherwise radii of 0.5 and 0.3 with segments 1 apart leave a gap of 0.2.
    Separation separation =
        nearest.Touch() ? Separation{-radii, kRight, nearest.onPiece} : nearest.Apart(radii);
    // Moves the point from the other capsule's middle line out to its surface.
    separation.point += separation.normal * other.radius;
    return separation;
}

Separation SeparateFrom(const Capsule& capsule, const Triangle& triangle) {
    const Vec3 normal = triangle.Normal();
    const float heightA = glm::dot(capsule.a - triangle.a, normal);
    const float heightB = glm::dot(capsule.b - triangle.a, normal);

    const bool crosses = heightA * heightB < 0;
    // The place where the segment goes through the plane: heights of 1 and -3 give 1 / 4 of the
    // way from `a`. If it does not cross, the end nearer to the plane is taken.
    const Vec3 lowest = crosses ? Lerp(capsule.a, capsule.b, heightA / (heightA - heightB))
                                : (std::abs(heightA) <= std::abs(heightB) ? capsule.a : capsule.b);
    Nearest nearest{lowest, lowest - normal * glm::dot(lowest - triangle.a, normal)};
    // Beside the face, or without a face at all, the nearest point of the triangle lies on an
    // edge.
    if (normal == Vec3(0) || !IsOver(triangle, normal, lowest))
        nearest = std::ranges::min({NearestToEdge(capsule, triangle.a, triangle.b),
                                    NearestToEdge(capsule, triangle.b, triangle.c),
                                    NearestToEdge(capsule, triangle.c, triangle.a)},
                                   {}, &Nearest::DistanceSquared);

    // The segment pierces or touches the triangle, so the way out is through the front, far enough
    // for the deeper end: heights of 1 and -3 with a radius of 0.5 give a gap of -3.5.
    if (nearest.Touch())
        return {std::min(heightA, heightB) - capsule.radius, normal, nearest.onPiece};
    return nearest.Apart(capsule.radius);
}

/// Along a segment, the slope of the squared distance to a box only rises, and is straight between the
/// places where the segment crosses the plane of a face. The nearest point is where it passes zero.
Nearest NearestToBox(Vec3 a, Vec3 b, Vec3 halfSize) {
    const auto nearestAt = [&](float t) {
        const Vec3 point = Lerp(a, b, t);
        return Nearest{point, glm::clamp(point, -halfSize, halfSize)};
    };
    // Half the true slope, which is enough because only its sign and its zero matter. A segment
    // without length has a slope of 0 and is answered by the first return below.
    const auto slopeAt = [&](float t) {
        const Nearest nearest = nearestAt(t);
        return glm::dot(nearest.onSegment - nearest.onPiece, b - a);
    };
    if (slopeAt(0) >= 0)
        return nearestAt(0);
    if (slopeAt(1) <= 0)
        return nearestAt(1);

    // The slope is negative at `falling` and not negative at `rising`. Each face crossing between
    // them narrows the bracket, until no bend is left inside it.
    float falling = 0;
    float rising = 1;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float face : {-halfSize[axis], halfSize[axis]}) {
            const float t = InverseLerp(a[axis], b[axis], face);
            if (t > falling && t < rising)
                (slopeAt(t) < 0 ? falling : rising) = t;
        }
    }
    // The slope is straight here, so its zero follows from the two ends: -3 at 0.25 and 1 at 0.75
    // put it at 0.625.
    return nearestAt(Lerp(falling, rising, InverseLerp(slopeAt(falling), slopeAt(rising), 0)));
}

/// For a segment that runs into a box: the face through which it gets out soonest.
Separation NearestWayOut(const Capsule& capsule, Vec3 halfSize, Vec3 inside) {
    Separation best{-kInfinity};
    // The gap is minus the distance to move along this normal, so the largest gap is the shortest
    // way. In a box of half size 1, a sphere of radius 0.5 at x = 0.9 has -0.6 to the right and
    // -2.4 to the left. On a tie the earlier direction wins, and up comes first.
    for (const Vec3 normal : {kUp, kRight, kForward, -kRight, -kForward, -kUp}) {
        const float deepest = std::min(glm::dot(capsule.a, normal), glm::dot(capsule.b, normal));
        const float gap = deepest - glm::dot(halfSize, glm::abs(normal)) - capsule.radius;
        if (gap > best.gap)
            best = {gap, normal, inside};
    }
    return best;
}

Separation SeparateFrom(const Capsule& capsule, const Box& box) {
    const Capsule local{box.ToLocal(capsule.a), box.ToLocal(capsule.b), capsule.radius};
    const Nearest nearest = NearestToBox(local.a, local.b, box.halfSize);
    const Separation separation =
        nearest.Touch() ? NearestWayOut(local, box.halfSize, nearest.onPiece) : nearest.Apart(capsule.radius);
    // Turning and shifting keep lengths, so the gap needs no conversion.
    return {separation.gap, box.rotation * separation.normal, box.ToWorld(separation.point)};
}

/// Two flat-sided solids are apart exactly when their shadows are, on an axis that is square to two of
/// their edges. The corners and edges are in the box's own space.
bool OverlapsHull(Vec3 halfSize, std::span<const Vec3> corners, const std::array<Vec3, 3>& hullEdges) {
    const std::array edges{kRight, kUp, kForward, hullEdges[0], hullEdges[1], hullEdges[2]};
    for (std::size_t first = 0; first < edges.size(); ++first) {
        // The 15 pairs cover the face normals of both solids and each edge of one against each
        // edge of the other. Parallel edges yield no useful axis, but they cannot separate solids
        // that overlap.
        for (std::size_t second = 0; second < first; ++second) {
            const Vec3 axis = Normalized(glm::cross(edges[first], edges[second]));
            const float reach = glm::dot(halfSize, glm::abs(axis));
            // The comparisons are strict, so solids that just touch count as overlapping.
            if (std::ranges::all_of(corners, [&](Vec3 corner) { return glm::dot(corner, axis) > reach; }) ||
                std::ranges::all_of(corners, [&](Vec3 corner) { return glm::dot(corner, axis) < -reach; }))
                return false;
        }
    }
    return true;
}

bool OverlapsPiece(const Box& box, const Capsule& capsule) {
    return SeparateFrom(capsule, box).gap <= 0;
}

bool OverlapsPiece(const Box& box, const Box& other) {
    std::array<Vec3, 8> corners = other.Corners();
    for (Vec3& corner : corners)
        corner = box.ToLocal(corner);
    // The other box's axes as seen from this one, to match the corners.
    const Mat3 axes = glm::mat3_cast(glm::conjugate(box.rotation) * other.rotation);
    return OverlapsHull(box.halfSize, corners, {axes[0], axes[1], axes[2]});
}

bool OverlapsPiece(const Box& box, const Triangle& triangle) {
    const Vec3 a = box.ToLocal(triangle.a);
    const Vec3 b = box.ToLocal(triangle.b);
    const Vec3 c = box.ToLocal(triangle.c);
    return OverlapsHull(box.halfSize, std::array{a, b, c}, {b - a, c - b, a - c});
}

std::optional<SweepHit> TraceTo(Vec3 origin, Vec3 motion, const Capsule& capsule) {
    const Capsule point{origin, origin};
    // A point is a capsule without length or radius. `Sweep` would report a hit at 0 from inside,
    // so that start is turned away first.
    return SeparateFrom(point, capsule).gap < 0 ? std::nullopt : Sweep(point, motion, capsule);
}

std::optional<SweepHit> TraceTo(Vec3 origin, Vec3 motion, const Box& box) {
    const Vec3 from = box.ToLocal(origin);
    const Vec3 along = glm::conjugate(box.rotation) * motion;
    float enter = -kInfinity;
    // Starting at 1 rejects a box that lies beyond the end of the motion.
    float leave = 1;
    Vec3 normal{};
    for (int axis = 0; axis < 3; ++axis) {
        // Motion along these two faces never crosses them: the point is between them throughout or
        // misses the box, and dividing by 0 is avoided.
        if (along[axis] == 0) {
            if (std::abs(from[axis]) > box.halfSize[axis])
                return std::nullopt;
            continue;
        }
        // The face that the motion reaches first. With half size 1, a start at -3 and a motion of
        // 4, it is -1, entered at 0.5 and left at 1.
        const float nearFace = -std::copysign(box.halfSize[axis], along[axis]);
        leave = std::min(leave, (-nearFace - from[axis]) / along[axis]);
        if (const float t = (nearFace - from[axis]) / along[axis]; t > enter) {
            enter = t;
            normal = {};
            normal[axis] = std::copysign(1.0f, nearFace);
        }
    }
    // A negative `enter` means that the point starts inside or has the box behind it. It is also
    // what a motion of zero leaves.
    if (enter < 0 || enter > leave)
        return std::nullopt;
    return SweepHit{enter, box.rotation * normal, origin + motion * enter};
}

std::optional<SweepHit> TraceTo(Vec3 origin, Vec3 motion, const Triangle& triangle) {
    const Vec3 normal = triangle.Normal();
    const float height = glm::dot(origin - triangle.a, normal);
    const float descent = -glm::dot(motion, normal);
    // Rejects a start behind the face, a motion that does not descend and one that ends too soon.
    // A height of 2 and a descent of 8 hit at 0.25. A triangle without area has a zero normal, so
    // its descent is 0 and it is never hit.
    if (height < 0 || descent <= 0 || height > descent)
        return std::nullopt;
    const SweepHit hit{height / descent, normal, origin + motion * (height / descent)};
    return IsOver(triangle, normal, hit.point) ? std::optional(hit) : std::nullopt;
}

} // namespace

std::array<Vec3, 8> Box::Corners() const {
    std::array<Vec3, 8> corners{};
    for (int i = 0; i < 8; ++i)
        corners[i] = ToWorld(halfSize * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    return corners;
}

Vec3 Triangle::Normal() const {
    const Vec3 across = glm::cross(b - a, c - a);
    return LengthSquared(across) < kNearlyZero ? Vec3(0) : glm::normalize(across);
}

Bounds BoundsOf(const Capsule& capsule) {
    return {glm::min(capsule.a, capsule.b) - capsule.radius, glm::max(capsule.a, capsule.b) + capsule.radius};
}

Bounds BoundsOf(const Box& box) {
    const Mat3 axes = glm::mat3_cast(box.rotation);
    // Each axis adds its full reach whichever way it points: a cube of half size 1 turned 45
    // degrees about the vertical reaches about 1.41 sideways.
    const Vec3 reach = Mat3(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2])) * box.halfSize;
    return {box.center - reach, box.center + reach};
}

Bounds BoundsOf(const Triangle& triangle) {
    return {glm::min(triangle.a, glm::min(triangle.b, triangle.c)),
            glm::max(triangle.a, glm::max(triangle.b, triangle.c))};
}

Bounds BoundsOf(const Capsule& capsule, Vec3 motion) {
    const Bounds start = BoundsOf(capsule);
    // Grows only on the side moved towards: a motion of (3, -1, 0) adds 3 to the greatest x and
    // takes 1 from the least y.
    return {start.min + glm::min(motion, 0.0f), start.max + glm::max(motion, 0.0f)};
}

Separation Separate(const Capsule& capsule, const Convex& piece) {
    // A new kind of piece does not compile until it has its own `SeparateFrom`, `OverlapsPiece`
    // and `TraceTo`.
    return std::visit([&](const auto& other) { return SeparateFrom(capsule, other); }, piece);
}

bool Overlaps(const Box& box, const Convex& piece) {
    return std::visit([&](const auto& other) { return OverlapsPiece(box, other); }, piece);
}

// The gap between convex things never closes faster than it does now. So it is safe to advance to where it
// would close at this rate, and a few such advances arrive at the contact without ever passing it.
std::optional<SweepHit> Sweep(const Capsule& capsule, Vec3 motion, const Convex& piece) {
    constexpr int kMostAdvances = 24;
    const float leastApproach = Length(motion) * kParallelTolerance;

    float fraction = 0;
    for (int advance = 0;; ++advance) {
        const Separation now = Separate(capsule.Moved(motion * fraction), piece);
        const float approach = -glm::dot(motion, now.normal);
        // Nothing is hit if the motion runs along or away from the piece, or if the rest of it
        // would end no deeper than the slop: a gap of 0.5 with an approach of 0.4 leaves 0.1.
        if (approach <= leastApproach || now.gap - approach * (1 - fraction) >= -kSweepSlop)
            return std::nullopt;
        // A capsule that already overlaps and moves deeper stops here at fraction 0. When the
        // advances run out, the place reached so far counts as the contact.
        if (now.gap <= kTouching || advance == kMostAdvances)
            return SweepHit{fraction, now.normal, now.point};
        // A gap of 0.5 and an approach of 2 advance by 0.25. The test above has ruled out an
        // approach of 0 and keeps the sum below 1.
        fraction += now.gap / approach;
    }
}

std::optional<SweepHit> Trace(Vec3 origin, Vec3 motion, const Convex& piece) {
    return std::visit([&](const auto& other) { return TraceTo(origin, motion, other); }, piece);
}

} // namespace drennholt
