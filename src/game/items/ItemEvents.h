#pragma once

#include "engine/core/Signal.h"

#include <string>

namespace drennholt {

struct Item;

/// What the local player's items tell and ask the round, its HUD and the tutorial. A device's service.
struct ItemEvents {
    /// The player has reached for an item, whatever comes of it.
    Signal<> pickUpStarted;
    /// The player pressed at an item lying for sale with another in hand: what is in hand goes on the
    /// counter.
    Signal<> saleCounterPressed;

    /// An item has been put down in the lab, with its value.
    Signal<const Item&, int> extracted;

    /// Asks for the contracts' id of the chosen level. Unanswered, it stays empty.
    Signal<std::string&> levelIdWanted;

    Signal<> scanned;
};

} // namespace drennholt
