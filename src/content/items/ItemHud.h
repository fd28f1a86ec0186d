#pragma once

#include "content/player/PlayerHud.h"

namespace drennholt {

/// The hot bar along the bottom, the prompt in the middle, and the buttons for what is held on the right.
void WireItemHud(const PlayerHud& hud);

} // namespace drennholt
