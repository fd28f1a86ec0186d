/*
 * Measures signed distances to four simple forms and places them in the space of the mesh.
 * FleshShape::Distance takes a point into the form's own space, lets the form in the variant
 * measure it, and scales the answer back. The bounds are worked out once on construction, and both
 * Distance and IsBeyond depend on them.
 */
#include "engine/model/FleshShape.h"

namespace drennholt {

namespace {

constexpr float kTiny = 1e-6f;

} // namespace

float FleshShape::Capsule::Distance(Vec3 point) const {
    // Keeps a capsule whose ends coincide from dividing by zero; with equal radii it is then a
    // plain sphere.
    const float length = std::max(Length(to - from), kTiny);
    const Vec3 axis = (to - from) / length;
    const float along = glm::dot(point - from, axis);
    const float aside = Length(point - from - axis * along);

    // On a tapered capsule the nearest of the spheres that make it up lies towards the thick end.
    const float taper = (toRadius - fromRadius) / length;
    const float t = Clamp01((along + aside * taper / std::sqrt(std::max(1 - taper * taper, kTiny))) / length);
    return Length(Vec2(along - t * length, aside)) - Lerp(fromRadius, toRadius, t);
}

Bounds FleshShape::Capsule::GetBounds() const {
    return {glm::min(from - fromRadius, to - toRadius), glm::max(from + fromRadius, to + toRadius)};
}

// An estimate from the gradient, exact for a sphere, where it comes down to distance minus radius.
// At the centre the gradient vanishes, so the least radius stands in.
float FleshShape::Ellipsoid::Distance(Vec3 point) const {
    const float level = Length(point / radii);
    const float slope = Length(point / (radii * radii));
    return slope > kTiny ? level * (level - 1) / slope : -std::min({radii.x, radii.y, radii.z});
}

float FleshShape::Box::Distance(Vec3 point) const {
    // Measured from a box smaller by `rounding`, which is taken off again at the end, so round
    // corners do not make the box any bigger.
    const Vec3 out = glm::abs(point) - halfSize + rounding;
    return Length(glm::max(out, 0.0f)) + std::min(std::max({out.x, out.y, out.z}), 0.0f) - rounding;
}

float FleshShape::Ring::Distance(Vec3 point) const {
    return Length(Vec2(Length(Horizontal(point)) - radius, point.y)) - thickness;
}

Bounds FleshShape::Ring::GetBounds() const {
    const Vec3 half = Vec3(radius, 0, radius) + thickness;
    return {-half, half};
}

Bounds BoundsOf(const FleshShape::Form& form) {
    return std::visit([](const auto& shape) { return shape.GetBounds(); }, form);
}

// The lengths of the matrix's columns are its scales. Using the least keeps distances from being
// overstated: at scales 1, 1 and 3, a local 1 along the third is really 3 but counts as 1.
FleshShape::FleshShape(const Form& form, const Mat4& matrix)
    : form(form), toForm(glm::inverse(matrix)),
      leastScale(std::min({Length(matrix[0]), Length(matrix[1]), Length(matrix[2])})),
      bounds(BoundsOf(form).Transformed(matrix)) {}

float FleshShape::Distance(Vec3 point) const {
    const Vec3 local = toForm * Vec4(point, 1);
    const float distance =
        leastScale * std::visit([local](const auto& shape) { return shape.Distance(local); }, form);

    // Never nearer than its bounds, or skipping it by `IsBeyond` would leave a step in the surface.
    return distance > 0 ? std::max(distance, Length(Outside(point))) : distance;
}

} // namespace drennholt
