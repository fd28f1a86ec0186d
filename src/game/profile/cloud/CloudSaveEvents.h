#pragma once

#include "engine/core/Signal.h"

#include <string>

namespace drennholt {

/// What the cloud's mirror tells the folders above it. A device's service, so it is there before the mirror
/// is.
struct CloudSaveEvents {
    /// The saved name has been set or cleared, and whatever shows it should look again.
    Signal<> playerNameApplied;

    // For sections of their own, each after the profile's sections have had their turn.
    /// Time for `CloudSection::Resolve`.
    Signal<const std::string&> keyChanged;
    /// Time for `CloudSection::Seed` and `Load`.
    Signal<> synchronized;
};

} // namespace drennholt
