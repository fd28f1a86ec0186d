/*
 * A press of E writes three random numbers to `NetworkedColor`, whose callback, `Paint`, copies
 * them to each of the mesh's material instances.
 */
#include "game/player/sandbox/PlayerColor.h"

#include "engine/input/Input.h"
#include "engine/scene/Device.h"

namespace drennholt {

void PlayerColor::OnFrame() {
    if (HasStateAuthority() && Controls().WasPressed(Key::E))
        NetworkedColor = Vec3{Rng().Value(), Rng().Value(), Rng().Value()};
}

void PlayerColor::Paint() {
    for (const auto& material : meshRenderer->MaterialInstances())
        material->color = {NetworkedColor->r, NetworkedColor->g, NetworkedColor->b};
}

} // namespace drennholt
