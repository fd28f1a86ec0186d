#pragma once

#include "engine/core/Math.h"

namespace drennholt {

/// Where a bone is, relative to its parent or to the model.
struct BonePose {
    Vec3 position{};
    Quat rotation = kNoRotation;
    float scale = 1;

    Vec3 operator*(Vec3 point) const { return position + rotation * (point * scale); }

    BonePose operator*(const BonePose& child) const {
        return {*this * child.position, rotation * child.rotation, scale * child.scale};
    }

    /// `scale` must not be 0.
    BonePose Inverse() const {
        const Quat back = glm::conjugate(rotation);
        return {back * -position / scale, back, 1 / scale};
    }

    Mat4 Matrix() const { return ComposeMatrix(position, rotation, Vec3(scale)); }
};

inline BonePose Lerp(const BonePose& from, const BonePose& to, float t) {
    return {Lerp(from.position, to.position, t), Lerp(from.rotation, to.rotation, t),
            Lerp(from.scale, to.scale, t)};
}

} // namespace drennholt
