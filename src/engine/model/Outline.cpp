/*
 * Measures, shrinks and triangulates flat outlines given as a loop of corners. The sign of Turn
 * underlies both the area and the test for ears, and Triangulate uses the area's sign to accept
 * loops of either direction. Inset has no such correction, so there the direction matters.
 */
#include "engine/model/Outline.h"

#include <numeric>

namespace drennholt {

namespace {

/// Twice the signed area of a triangle.
float Turn(Vec2 a, Vec2 b, Vec2 c) {
    // Positive if a, b and c run counter-clockwise, with y up, and zero if they lie on one line.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// To the left of the edge, which is the inside only if the outline runs counter-clockwise: an edge
// along +x gives +y.
Vec2 Inward(Vec2 from, Vec2 to) {
    return Normalized(Vec2(from.y - to.y, to.x - from.x));
}

} // namespace

float SignedArea(std::span<const Vec2> outline) {
    float twice = 0;
    // A fan from the first corner; parts outside a hollow outline count negative and cancel out.
    // Fewer than three corners give 0.
    for (std::size_t corner = 2; corner < outline.size(); ++corner)
        twice += Turn(outline[0], outline[corner - 1], outline[corner]);
    return twice / 2;
}

Outline Inset(const Outline& outline, float distance) {
    // Keeps the mitre of a very sharp corner from running away.
    constexpr float kSharpest = 0.2f;
    const std::size_t count = outline.size();
    Outline inset;
    for (std::size_t corner = 0; corner < count; ++corner) {
        const Vec2 before = Inward(outline[(corner + count - 1) % count], outline[corner]);
        const Vec2 after = Inward(outline[corner], outline[(corner + 1) % count]);
        // Long enough to move both edges by `distance`: at a square corner the dot product is 0
        // and the mitre is the diagonal, sqrt(2) long. The limit takes over once the dot product
        // is below -0.8.
        const Vec2 mitre = (before + after) / std::max(1 + glm::dot(before, after), kSharpest);
        inset.push_back(outline[corner] + mitre * distance);
    }
    return inset;
}

std::vector<std::array<int, 3>> Triangulate(std::span<const Vec2> outline) {
    const float way = SignedArea(outline) < 0 ? -1 : 1;
    std::vector<int> left(outline.size());
    std::iota(left.begin(), left.end(), 0);

    // Indices into the outline, in its own order, of the corner at a place and its neighbours
    // among those left.
    const auto cornerAt = [&left](std::size_t place) {
        return std::array{left[(place + left.size() - 1) % left.size()], left[place],
                          left[(place + 1) % left.size()]};
    };
    const auto isEar = [&](std::array<int, 3> corner) {
        const Vec2 a = outline[corner[0]];
        const Vec2 b = outline[corner[1]];
        const Vec2 c = outline[corner[2]];
        // An ear bulges outward and has no other corner in it or on its edge. Corners are compared
        // by position, so a repeat of one of its own three does not rule it out.
        return way * Turn(a, b, c) > 0 && std::ranges::none_of(left, [&](int other) {
                   const Vec2 p = outline[other];
                   return p != a && p != b && p != c && way * Turn(a, b, p) >= 0 &&
                          way * Turn(b, c, p) >= 0 && way * Turn(c, a, p) >= 0;
               });
    };

    std::vector<std::array<int, 3>> triangles;
    // Every round cuts off one triangle and removes its middle corner, so the loop ends after two
    // fewer rounds than there are corners, and at once for fewer than three.
    while (left.size() >= 3) {
        // An outline that crosses itself may have no ear; then its last corner goes regardless.
        std::size_t place = 0;
        while (place + 1 < left.size() && !isEar(cornerAt(place)))
            ++place;
        triangles.push_back(cornerAt(place));
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(place));
    }
    return triangles;
}

} // namespace drennholt
