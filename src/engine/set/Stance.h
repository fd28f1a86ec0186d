#pragma once

#include "engine/core/DataNode.h"

namespace drennholt {

/// Where something stands, and which way it faces.
struct Stance {
    /// Reads `at`, and `turn`, which is a yaw or [pitch, yaw, roll]. Both are optional.
    static Stance From(const DataNode& node) {
        Stance pose{node.Get("at", Vec3(0))};
        if (const DataNode* turn = node.Find("turn"))
            pose.rotation = turn->IsList() ? Euler(turn->As<Vec3>()) : Euler(0, turn->As<float>(), 0);
        return pose;
    }

    Vec3 operator*(Vec3 point) const { return position + rotation * point; }
    Stance operator*(const Stance& inner) const {
        return {*this * inner.position, rotation * inner.rotation};
    }
    Mat4 Matrix() const { return ComposeMatrix(position, rotation, Vec3(1)); }

    Vec3 position{};
    Quat rotation = kNoRotation;
};

} // namespace drennholt
