#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

class RoomManager;

/// The identity that each player in a room spawns for the others to read: their name, level and rank. Adds
/// its template to the device's networked ones.
const Template& AddLobbyIdentity();

/// Fills the menu's lobby panel: the room list with its region and ping, joining by name, the create-room
/// panel, the room with its players and the start. `backdrop` is the panel that the menu opens.
RoomManager& WireLobby(SceneObject& backdrop, SceneObject& body, SceneObject& screen);

} // namespace drennholt
