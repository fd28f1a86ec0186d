#pragma once

#include "content/player/PlayerHud.h"

namespace drennholt {

class RoundManager;

/// The run's panels over the HUD: the pause menu, the interaction errors, the death messages, the clock,
/// the pop-ups of items and sales, the days banner, the players' board, the quota's sequences, the rewards
/// and exit, and the tutorial's hints with their markers on the lab's machines; its lesson brings an item to
/// the lab's "TutorialItem" spot.
void WireRunHud(const PlayerHud& hud, RoundManager& round, SceneObject& lab);

/// The lab's machines: the sales computer, counter, button and gate, and the lab computer with its shop.
void WireLabMachines(SceneObject& lab, const PlayerHud& hud);

} // namespace drennholt
