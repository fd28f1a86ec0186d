/*
 * Works out how strongly a lamp lights a point, leaving shadows to the caller. The constructor
 * turns the lamp's settings into a cone edge and two vectors across its disc, which the other
 * methods only read. StrengthAt multiplies the falloff over distance by Spread, the falloff across
 * the cone.
 */
#include "engine/render/bake/LampLight.h"

#include "engine/render/Shading.h"

namespace drennholt {

namespace {

/// Makes the strength 1 at two metres.
constexpr float kStrengthAtLamp = 5;
constexpr float kGoldenAngle = 2.39996323f;

} // namespace

LampLight::LampLight(const Lamp& lamp)
    : position(lamp.position), range(lamp.range), direction(Normalized(lamp.direction)),
      edge(std::cos(glm::radians(lamp.angle / 2))) {
    const Vec3 linear = ToLinear(lamp.color) * lamp.intensity;
    light = {linear, lamp.state == Lamp::State::Flickering ? Brightness(linear) : 0};
    const Quat facing = FromToRotation(kForward, direction);
    right = facing * kRight * lamp.radius;
    up = facing * kUp * lamp.radius;
}

bool LampLight::Reaches(const Bounds& bounds) const {
    return bounds.DistanceTo(position) < range;
}

float LampLight::StrengthAt(Vec3 point) const {
    const float squared = DistanceSquared(point, position);
    const float share = squared / (range * range);
    if (share >= 1)
        return 0;
    // Eases the strength down to 0 at the range: 2 m from a lamp of range 4, share is 0.25 and
    // fade 0.9375.
    const float fade = 1 - share * share;
    return kStrengthAtLamp / (1 + squared) * fade * fade * Spread(Normalized(point - position));
}

float LampLight::Spread(Vec3 along) const {
    if (edge <= -1)
        return 1;
    const float inside = InverseLerp(edge, 1, glm::dot(along, direction));
    return inside * (2 - inside);
}

Vec3 LampLight::PointOnLamp(int index, int count) const {
    const Vec2 point = PointOnDisc(index, count);
    return position + right * point.x + up * point.y;
}

Vec2 PointOnDisc(int index, int count) {
    const float angle = kGoldenAngle * index;
    // The root gives each point an equal share of the area: of 8 points, the first lies at radius
    // 0.25 and the last at 0.97.
    return Vec2(std::cos(angle), std::sin(angle)) * std::sqrt((index + 0.5f) / count);
}

} // namespace drennholt
