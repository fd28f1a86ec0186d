#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

/// The scene in which the game is played. Load it through a session's runner: each peer then spawns its own
/// character in the lab.
void WireGameplay(Scene& scene);

} // namespace drennholt
