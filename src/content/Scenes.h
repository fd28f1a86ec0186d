#pragma once

#include "engine/scene/SceneLoader.h"

namespace drennholt {

inline constexpr int kGameplaySceneIndex = 2;

/// The game's scenes. It starts in the one with build index 0.
void AddScenes(SceneLoader& scenes);

} // namespace drennholt
