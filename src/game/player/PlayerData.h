#pragma once

#include "net/session/NetworkBehaviour.h"

namespace drennholt {

/// What stands for a player in a room until their character does.
class PlayerData : public NetworkBehaviour {
public:
    bool IsLobbyIdentity() const { return lobbyIdentity; }

    bool lobbyIdentity = true;
};

} // namespace drennholt
