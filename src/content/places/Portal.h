#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

/// The portal's lever, door and rooms on the round controller's object, the tunnel's door into the level,
/// the level itself, its spawn director and the run clock, and the ambience of the lab and the levels.
void WirePortalRun(Scene& scene, SceneObject& round, SceneObject& lab);

} // namespace drennholt
