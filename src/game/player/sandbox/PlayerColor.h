#pragma once

#include "engine/render/MeshRenderer.h"
#include "net/session/NetworkBehaviour.h"
#include "net/session/Networked.h"

namespace drennholt {

/// For a test scene: E gives the owner's mesh a new colour on every peer.
class PlayerColor : public NetworkBehaviour {
public:
    /// Red, green and blue.
    Networked<Vec3> NetworkedColor{this, "NetworkedColor", Vec3(1), &PlayerColor::Paint};
    Ref<MeshRenderer> meshRenderer;

private:
    void OnFrame() override;
    void Paint();
};

} // namespace drennholt
