#pragma once

#include "engine/scene/Scene.h"
#include "game/run/RoomLevel.h"

namespace drennholt {

/// The portal's lever, door and rooms on the round controller's object, the tunnel's door into the level,
/// the level itself, its spawn director and the run clock, and the ambience of the lab and the levels.
void WirePortalRun(Scene& scene, SceneObject& round, SceneObject& lab);

/// What waits behind the open portal door while `level` is chosen: its light down the tunnel.
SceneObject& AddLevelLight(SceneObject& door, RoomLevel level);
/// The lab's portal door as it stands once it has opened on `level`, for a picture of it.
void StandPortalOpen(SceneObject& lab, RoomLevel level);

} // namespace drennholt
