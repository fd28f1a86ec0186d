#include "engine/scene/Transform.h"

#include <utility>

namespace drennholt {

namespace {

/// Nothing can be placed along an axis that is scaled to nothing, as a hidden panel's are.
Vec3 Unscale(Vec3 value, Vec3 scale) {
    for (int axis = 0; axis < 3; ++axis)
        value[axis] = scale[axis] == 0 ? 0 : value[axis] / scale[axis];
    return value;
}

} // namespace

void Transform::SetLocalPosition(Vec3 position) {
    if (std::exchange(local.position, position) != position)
        Invalidate();
}

void Transform::SetLocalRotation(Quat rotation) {
    if (local.rotation == rotation)
        return;
    // Turning by a little every frame would otherwise let the quaternion's length drift.
    const bool drifted = std::abs(glm::dot(rotation, rotation) - 1) > 1e-6f;
    local.rotation = drifted ? glm::normalize(rotation) : rotation;
    Invalidate();
}

void Transform::SetLocalScale(Vec3 scale) {
    if (std::exchange(local.scale, scale) != scale)
        Invalidate();
}

void Transform::SetPosition(Vec3 position) {
    SetLocalPosition(parentTransform ? parentTransform->ToLocal(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    SetLocalRotation(parentTransform ? glm::conjugate(parentTransform->Rotation()) * rotation : rotation);
}

void Transform::SetPose(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::ToWorld(Vec3 localPoint) const {
    const Pose& pose = World();
    return pose.position + pose.rotation * (pose.scale * localPoint);
}

Vec3 Transform::ToLocal(Vec3 worldPoint) const {
    const Pose& pose = World();
    return Unscale(glm::conjugate(pose.rotation) * (worldPoint - pose.position), pose.scale);
}

void Transform::SetParentTransform(const Transform* parent, bool keepWorldPose) {
    const Pose before = World();
    parentTransform = parent;
    Invalidate();
    if (keepWorldPose) {
        SetPose(before.position, before.rotation);
        SetLocalScale(parent ? Unscale(before.scale, parent->WorldScale()) : before.scale);
    }
}

void Transform::Invalidate() {
    // Reading a pose refreshes everything above it, so whatever is below a stale one is stale already.
    if (!std::exchange(stale, true))
        OnMoved();
}

void Transform::Refresh() const {
    world = local;
    if (parentTransform) {
        world.position = parentTransform->ToWorld(local.position);
        world.rotation = parentTransform->Rotation() * local.rotation;
        world.scale *= parentTransform->WorldScale();
    }
    stale = false;
}

} // namespace drennholt
