#pragma once

#include "engine/core/Math.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

/// Makes its object trail the owner's camera, as a hand trails the eyes. With a `NetworkTransform` beside it,
/// the other peers know where the light points.
class OffsetFlashlight : public NetworkBehaviour {
public:
    /// From the camera, along the world's axes.
    Vec3 vecOffset{};
    /// How eagerly it turns after the camera: it lags by about one over this many seconds.
    float speed = 3;

private:
    void OnSpawned() override;
    void OnLateFrame() override;

    Ref<SceneObject> goFollow;
    /// Kept here, since the object also turns with whatever carries it.
    Quat rotation = kNoRotation;
};

} // namespace drennholt
