#include "game/player/hands/OffsetFlashlight.h"

#include "engine/render/Camera.h"
#include "engine/scene/Device.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTransform.h"

namespace drennholt {

void OffsetFlashlight::OnSpawned() {
    const Camera* camera = Camera::Main();
    if (!HasStateAuthority() || !camera)
        return;
    goFollow = camera->Object();
    rotation = goFollow->Rotation();

    auto* transform = Object().Get<NetworkTransform>();
    if (transform && Runner()->IsSinglePlayer())
        transform->Destroy();
}

/// By the frame and not by the tick, or the light would stutter against a view that does not.
void OffsetFlashlight::OnLateFrame() {
    if (!goFollow)
        return;
    rotation = Lerp(rotation, goFollow->Rotation(), 1 - std::exp(-speed * Time().Delta()));
    Object().SetPose(goFollow->Position() + vecOffset, rotation);
}

} // namespace drennholt
