#pragma once

#include "net/session/NetworkBehaviour.h"

namespace drennholt {

/// For a test scene: the least that walks and jumps, the way the main camera faces. It needs a
/// `CharacterController`.
class PlayerMovement : public NetworkBehaviour {
public:
    float playerSpeed = 2;
    float jumpForce = 5;
    float gravity = -9.81f;

private:
    void OnNetworkTick() override;

    float verticalSpeed = 0;
};

} // namespace drennholt
