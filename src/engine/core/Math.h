#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

// The world is left-handed: x right, y up, z forward. Lengths are metres and angles degrees.
// glm leaves a vector declared without an initialiser undefined: write `Vec3 velocity{};`.

namespace drennholt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Quat kNoRotation{1, 0, 0, 0};

constexpr float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

/// Does not clamp `t`, so an ease may overshoot.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

/// Turns the short way round.
inline Quat Lerp(const Quat& from, const Quat& to, float t) {
    return glm::slerp(from, to, t);
}

/// Where `value` lies between the two, from 0 to 1.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// To the nearest integer, halves to the even neighbour. Stops at the 32-bit limits; NaN gives 0.
int RoundToInt(double value);

/// Stops at the 32-bit limits instead of wrapping.
constexpr int SaturateToInt(std::int64_t value) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

constexpr int SaturatingAdd(int a, int b) {
    return SaturateToInt(std::int64_t{a} + b);
}

float MoveTowards(float current, float target, float maxStep);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep);

template <glm::length_t N>
float LengthSquared(glm::vec<N, float> v) {
    return glm::dot(v, v);
}
template <glm::length_t N>
float Length(glm::vec<N, float> v) {
    return glm::length(v);
}
template <glm::length_t N>
float Distance(glm::vec<N, float> a, glm::vec<N, float> b) {
    return Length(a - b);
}
template <glm::length_t N>
float DistanceSquared(glm::vec<N, float> a, glm::vec<N, float> b) {
    return LengthSquared(a - b);
}

/// Zero for a vector too short to have a direction.
template <glm::length_t N>
glm::vec<N, float> Normalized(glm::vec<N, float> v) {
    const float length = Length(v);
    return length > 1e-5f ? v / length : glm::vec<N, float>(0);
}

constexpr Vec3 Horizontal(Vec3 v) {
    return {v.x, 0, v.z};
}

/// From 0 to 180; 0 when either vector has no direction.
float Angle(Vec3 a, Vec3 b);
float Angle(Quat a, Quat b);

/// The shortest signed turn from one angle to the other, from -180 to 180.
float DeltaAngle(float from, float to);

/// Applies roll, then pitch, then yaw. Positive pitch looks down; positive yaw turns right.
Quat Euler(float pitch, float yaw, float roll);
inline Quat Euler(Vec3 angles) {
    return Euler(angles.x, angles.y, angles.z);
}

/// Pitch from -90 to 90, yaw and roll from -180 to 180.
Vec3 EulerAngles(Quat rotation);

Quat AngleAxis(float degrees, Vec3 axis);

/// No rotation when `forward` has no direction.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
Quat FromToRotation(Vec3 from, Vec3 to);
Quat RotateTowards(Quat current, Quat target, float maxDegrees);

/// Scales, then rotates, then moves.
Mat4 ComposeMatrix(Vec3 position, Quat rotation, Vec3 scale);

struct Ray {
    Vec3 origin{};
    Vec3 direction = kForward;
};

/// A box along the axes. The default one is empty, and grows to hold what it is given.
struct Bounds {
    Vec3 min{kInfinity};
    Vec3 max{-kInfinity};

    bool IsEmpty() const { return min.x > max.x; }
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    bool Contains(Vec3 point) const { return point == glm::clamp(point, min, max) && !IsEmpty(); }
    bool Overlaps(const Bounds& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
               min.z <= other.max.z && max.z >= other.min.z;
    }
    /// 0 from inside.
    float DistanceTo(Vec3 point) const { return Distance(point, glm::min(glm::max(point, min), max)); }

    void Include(Vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }

    void Include(const Bounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }

    /// The bounds of this box after it has been transformed.
    Bounds Transformed(const Mat4& matrix) const;
};

struct Rect {
    Vec2 min{};
    Vec2 max{};

    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    bool operator==(const Rect&) const = default;
};

} // namespace drennholt
