#pragma once

#include "engine/input/Key.h"
#include "game/player/DanceManager.h"

namespace drennholt {

/// Opens and closes the panel.
inline constexpr Key kDanceKey = Key::T;

/// The panel, closed, with a button and a key for each dance.
DanceManager& WireDancePanel(SceneObject& parent);

} // namespace drennholt
