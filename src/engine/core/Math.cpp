/*
 * Computes rotations, angles, limited steps and box transforms on top of glm, with defined results
 * where the plain formula would divide by zero or lack a direction. The functions keep no state
 * and build on one another: `LookRotation` falls back on `FromToRotation`, which turns by `Angle`
 * about an axis through `AngleAxis`. `Euler` and `EulerAngles` are inverses and must agree on the
 * order of axes.
 */
#include "engine/core/Math.h"

namespace drennholt {

int RoundToInt(double value) {
    using Limits = std::numeric_limits<int>;
    // `clamp` lets NaN through, and converting NaN or an out-of-range double to int is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp<double>(value, Limits::min(), Limits::max())));
}

float MoveTowards(float current, float target, float maxStep) {
    return std::abs(target - current) <= maxStep ? target
                                                 : current + std::copysign(maxStep, target - current);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
    const float distance = Distance(current, target);
    return distance <= maxStep || distance == 0 ? target : Lerp(current, target, maxStep / distance);
}

float Angle(Vec3 a, Vec3 b) {
    a = Normalized(a);
    b = Normalized(b);
    // Adding zero turns a negative zero positive, which atan2 would otherwise read as half a turn.
    return glm::degrees(std::atan2(Length(glm::cross(a, b)), glm::dot(a, b) + 0.0f));
}

float Angle(Quat a, Quat b) {
    const Quat turn = glm::conjugate(a) * b;
    // A quaternion and its negation are the same rotation; `abs` picks the short way, so the
    // result stays within 180.
    return glm::degrees(2 * std::atan2(Length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference is -340, and what remains after the nearest multiple of 360 is
    // 20.
    return std::remainder(to - from, 360.0f);
}

Quat Euler(float pitch, float yaw, float roll) {
    return AngleAxis(yaw, kUp) * AngleAxis(pitch, kRight) * AngleAxis(roll, kForward);
}

Vec3 EulerAngles(Quat rotation) {
    const Mat3 axes = glm::mat3_cast(rotation);
    const Vec3 forward = axes[2];
    const float level = Length(Horizontal(forward));
    const float pitch = std::atan2(-forward.y, level);

    // Looking straight up or down, yaw and roll turn about the same axis: call all of it yaw.
    if (level < 1e-4f)
        return glm::degrees(Vec3(pitch, std::atan2(-axes[0].z, axes[0].x), 0));
    // Both `y` parts carry the same factor, the cosine of pitch, which cancels inside `atan2`.
    return glm::degrees(Vec3(pitch, std::atan2(forward.x, forward.z), std::atan2(axes[0].y, axes[1].y)));
}

Quat AngleAxis(float degrees, Vec3 axis) {
    axis = Normalized(axis);
    return axis == Vec3(0) ? kNoRotation : glm::angleAxis(glm::radians(degrees), axis);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    const Vec3 right = Normalized(glm::cross(up, forward));
    if (right == Vec3(0))
        return FromToRotation(kForward, forward);
    return glm::quat_cast(Mat3(right, glm::cross(forward, right), forward));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    from = Normalized(from);
    Vec3 axis = Normalized(glm::cross(from, Normalized(to)));
    // Opposite directions have no one axis between them, so any that stands across them will do.
    if (axis == Vec3(0))
        axis = glm::cross(from, std::abs(from.x) < 0.9f ? kRight : kForward);
    return AngleAxis(Angle(from, to), axis);
}

Quat RotateTowards(Quat current, Quat target, float maxDegrees) {
    const float angle = Angle(current, target);
    return angle <= maxDegrees || angle == 0 ? target : Lerp(current, target, maxDegrees / angle);
}

Mat4 ComposeMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    const Mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0),
            Vec4(position, 1)};
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    // The infinite corners of an empty box would turn into NaN below.
    if (IsEmpty())
        return {};
    const Vec3 center = matrix * Vec4(Center(), 1);
    // Each matrix column adds its absolute share of the half size. A box 2 wide on every side,
    // turned 45 degrees about up, reaches 0.71 + 0.71 = 1.41 along x.
    Vec3 reach{};
    for (int axis = 0; axis < 3; ++axis)
        reach += glm::abs(Vec3(matrix[axis])) * (Size()[axis] / 2);
    return {center - reach, center + reach};
}

} // namespace drennholt
