#pragma once

#include "engine/core/Math.h"

#include <array>
#include <span>
#include <vector>

namespace drennholt {

/// The corners of a flat shape that does not cross itself.
using Outline = std::vector<Vec2>;

/// Above 0 when the corners turn from x towards y.
float SignedArea(std::span<const Vec2> outline);

/// Moves every side inwards. The outline's area must be positive.
Outline Inset(const Outline& outline, float distance);

/// Triangles that turn the way the outline does, as indices into it.
std::vector<std::array<int, 3>> Triangulate(std::span<const Vec2> outline);

/// Replaces each corner of a path by a curve of `steps` pieces, which begins `reach` before the corner, or
/// half way along the side if that is nearer. An open path keeps its ends.
template <class Point>
std::vector<Point> RoundCorners(const std::vector<Point>& path, float reach, int steps, bool closed) {
    constexpr float kSamePoint = 1e-5f;
    std::vector<Point> rounded;
    const auto add = [&rounded](Point point) {
        if (rounded.empty() || Distance(point, rounded.back()) > kSamePoint)
            rounded.push_back(point);
    };

    const std::size_t count = path.size();
    for (std::size_t index = 0; index < count; ++index) {
        const Point corner = path[index];
        if (!closed && (index == 0 || index + 1 == count)) {
            add(corner);
            continue;
        }
        const auto towards = [&](Point other) {
            return corner + Normalized(other - corner) * std::min(reach, Distance(corner, other) / 2);
        };
        const Point from = towards(path[(index + count - 1) % count]);
        const Point to = towards(path[(index + 1) % count]);
        for (int step = 0; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            add(Lerp(Lerp(from, corner, t), Lerp(corner, to, t), t));
        }
    }
    if (closed && rounded.size() > 1 && Distance(rounded.front(), rounded.back()) <= kSamePoint)
        rounded.pop_back();
    return rounded;
}

} // namespace drennholt
