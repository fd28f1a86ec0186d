#pragma once

#include "content/player/PlayerHud.h"

namespace drennholt {

/// The scanner, which sees what `camera` does, with its button, its flash and its total.
void WireScanner(const PlayerHud& hud, SceneObject& camera);

} // namespace drennholt
