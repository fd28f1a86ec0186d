#pragma once

#include "engine/core/Math.h"

#include <array>
#include <optional>
#include <variant>

// The convex pieces that every shape is made of, and exact answers about them. Bullet's general convex
// solver is good to a centimetre or so: enough for tumbling things, but not for feet or lines of sight.

namespace drennholt {

/// Everything within `radius` of the segment from `a` to `b`: a sphere when they are the same, and a point
/// when the radius is 0 too.
struct Capsule {
    Vec3 a{};
    Vec3 b{};
    float radius = 0;

    /// `height` is from tip to tip, along a unit `axis`.
    static Capsule Around(Vec3 center, Vec3 axis, float radius, float height) {
        const Vec3 half = axis * std::max(height / 2 - radius, 0.0f);
        return {center - half, center + half, radius};
    }

    Capsule Moved(Vec3 by) const { return {a + by, b + by, radius}; }
};

struct Box {
    Vec3 center{};
    Vec3 halfSize{};
    Quat rotation = kNoRotation;

    Box Moved(Vec3 by) const { return {center + by, halfSize, rotation}; }
    Vec3 ToLocal(Vec3 point) const { return glm::conjugate(rotation) * (point - center); }
    Vec3 ToWorld(Vec3 point) const { return center + rotation * point; }
    /// Bits 0, 1 and 2 of a corner's index are set on the box's right, top and front.
    std::array<Vec3, 8> Corners() const;
};

struct Triangle {
    Vec3 a{};
    Vec3 b{};
    Vec3 c{};

    Triangle Moved(Vec3 by) const { return {a + by, b + by, c + by}; }
    /// Out of the front face; zero for a triangle without area.
    Vec3 Normal() const;
};

using Convex = std::variant<Capsule, Box, Triangle>;

Bounds BoundsOf(const Capsule& capsule);
Bounds BoundsOf(const Box& box);
Bounds BoundsOf(const Triangle& triangle);
/// Of everywhere that the capsule passes.
Bounds BoundsOf(const Capsule& capsule, Vec3 motion);

/// How a capsule stands to a piece.
struct Separation {
    /// Negative when they overlap.
    float gap = 0;
    /// The way to move the capsule to widen the gap fastest.
    Vec3 normal{};
    /// On the piece.
    Vec3 point{};
};

Separation Separate(const Capsule& capsule, const Convex& piece);
bool Overlaps(const Box& box, const Convex& piece);

struct SweepHit {
    /// How much of the motion was free, from 0 to 1.
    float fraction = 0;
    Vec3 normal{};
    Vec3 point{};
};

/// A sweep may end this deep in a piece without a hit, so that rounding never stops a slide along it.
inline constexpr float kSweepSlop = 0.001f;
/// A motion that closes on a surface by less than this share of its length runs along it.
inline constexpr float kParallelTolerance = 1e-5f;

/// Where a moving capsule first touches a piece. One that touches or overlaps it already may move along it
/// and away from it, but no deeper.
std::optional<SweepHit> Sweep(const Capsule& capsule, Vec3 motion, const Convex& piece);

/// Where a moving point enters a piece. None from inside, or from behind a triangle.
std::optional<SweepHit> Trace(Vec3 origin, Vec3 motion, const Convex& piece);

} // namespace drennholt
