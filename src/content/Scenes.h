#pragma once

#include "engine/scene/SceneLoader.h"

namespace drennholt {

/// The game's scenes. It starts in the one with build index 0.
void AddScenes(SceneLoader& scenes);

} // namespace drennholt
