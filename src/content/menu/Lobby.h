#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

class RoomManager;

/// Fills the menu's lobby panel: the room list with its region and ping, joining by name, the create-room
/// panel, the room with its players and the start. `backdrop` is the panel that the menu opens.
RoomManager& WireLobby(SceneObject& backdrop, SceneObject& body, SceneObject& screen);

} // namespace drennholt
