#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

class FirstPersonController;

/// A door between the tunnel behind the portal and the level: the entrance takes this peer's player into the
/// level, the return door back into the tunnel. Each switches the ambience and the voice's echo to match.
class DungeonDoor : public Component {
public:
    /// Where each door takes the player.
    static constexpr std::string_view kEntranceTag = "DungeonEntrance";
    static constexpr std::string_view kReturnTag = "DungeonReturn";

    explicit DungeonDoor(bool returnDoor = false);

    void Interaction();

    bool returnDoor = false;

private:
    bool TeleportPlayer();
};

} // namespace drennholt
