#pragma once

#include "engine/core/Math.h"

namespace drennholt {

/// Where a scene object is, relative to its parent and in the world. The world pose is worked out when it
/// is asked for. Scale multiplies axis by axis, so a turned child of a stretched parent is not skewed.
class Transform {
public:
    Vec3 LocalPosition() const { return local.position; }
    Quat LocalRotation() const { return local.rotation; }
    Vec3 LocalScale() const { return local.scale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const { return World().position; }
    Quat Rotation() const { return World().rotation; }
    Vec3 WorldScale() const { return World().scale; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetPose(Vec3 position, Quat rotation);

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    void LookAt(Vec3 point) { SetRotation(LookRotation(point - Position())); }

    Vec3 ToWorld(Vec3 localPoint) const;
    Vec3 ToLocal(Vec3 worldPoint) const;
    Mat4 WorldMatrix() const { return ComposeMatrix(Position(), Rotation(), WorldScale()); }

protected:
    ~Transform() = default;

    void SetParentTransform(const Transform* parent, bool keepWorldPose);
    void Invalidate();

private:
    struct Pose {
        Vec3 position{};
        Quat rotation = kNoRotation;
        Vec3 scale{1};
    };

    /// The world pose has changed for the first time since it was last read.
    virtual void OnMoved() = 0;

    const Pose& World() const {
        if (stale)
            Refresh();
        return world;
    }
    void Refresh() const;

    Pose local;
    const Transform* parentTransform = nullptr;
    mutable Pose world;
    mutable bool stale = true;
};

} // namespace drennholt
