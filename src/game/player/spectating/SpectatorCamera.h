#pragma once

#include "engine/scene/SceneObject.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

/// The point from which the dead watch a character. It orbits with this peer's look axes, and keeps on the
/// near side of walls.
class SpectatorCamera : public NetworkBehaviour {
public:
    /// Another player's, who is alive.
    bool IsWatchable() const;

    // As of its last move. Its object is swung about by the character in between.
    Vec3 Position() const { return position; }
    Quat Rotation() const { return smoothedRotation; }

    Ref<SceneObject> target;
    /// The target, unless it is set.
    Ref<SceneObject> rotateAround;
    float distance = 5;
    // Sixtieths of a degree for each unit of the look axes.
    float lookSpeedX = 200;
    float lookSpeedY = 200;
    float upperLookLimit = 80;
    float lowerLookLimit = -80;
    // Seconds.
    float followSmoothness = 0.1f;
    float rotationSmoothness = 0.1f;
    float cameraCollisionOffset = 0.2f;
    LayerMask collisionLayers = LayerMask::All();

private:
    void OnStart() override;
    void OnLateFrame() override;
    void FollowCenter();
    Vec3 ClearOfWalls(Vec3 desired) const;

    float pitch = 15;
    float yaw = 0;
    Quat smoothedRotation = kNoRotation;
    Vec3 position{};
    Vec3 targetFollowPosition{};
    Vec3 followVelocity{};
};

} // namespace drennholt
