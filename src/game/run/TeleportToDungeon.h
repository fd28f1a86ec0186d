#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

/// Puts whoever works it straight at the level's entrance.
class TeleportToDungeon : public Component {
public:
    TeleportToDungeon();

    /// With the player's character's object.
    void Interaction(SceneObject* player);
};

} // namespace drennholt
