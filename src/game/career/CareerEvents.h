#pragma once

#include "engine/core/Signal.h"

namespace drennholt {

/// What the career tells the cloud's copy, as soon as a change is in the preference store. A device's
/// service, so it is there before the managers are.
struct CareerEvents {
    /// Any of the keys in ContractKeys.h.
    Signal<> contractsSaved;
    /// The total XP, or a flag of a `RewardLedger`.
    Signal<> companyLevelSaved;
};

} // namespace drennholt
