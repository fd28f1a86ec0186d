#pragma once

#include "engine/core/Signal.h"

#include <string_view>

namespace drennholt {

/// What the store's counters tell the menu around them. A device's service.
struct StoreEvents {
    /// With `kGold` or `kSilver`, when a purchase failed for want of it: the menu shows where to get more.
    Signal<std::string_view> currencyShort;
};

} // namespace drennholt
