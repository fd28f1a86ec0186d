#pragma once

#include "game/player/PlayerSpawner.h"

namespace drennholt {

/// Adds a character's template for each skin of assets/data/skins.yaml to the `NetworkTemplates`, and
/// returns them. A skin's model is not read until somebody wears it.
std::vector<PlayerSpawner::SkinPlayerPrefab> AddCharacterTemplates();

inline constexpr float kEyeHeight = 1.65f;

} // namespace drennholt
