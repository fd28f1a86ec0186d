#pragma once

#include "engine/scene/SceneObject.h"

namespace drennholt {

/// Keeps a blob of shadow on the ground under a player. With no ground in reach it stays where it is.
class ShadowScript : public Component {
public:
    /// The parent, unless it is set.
    Ref<SceneObject> playerTransform;
    float raycastDistance = 5;
    LayerMask groundLayerMask = Layer::Default;
    float yOffset = 0.01f;

private:
    void OnStart() override;
    void OnLateFrame() override;
};

} // namespace drennholt
