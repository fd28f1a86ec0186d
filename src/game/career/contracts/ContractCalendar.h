#pragma once

#include "engine/core/Utc.h"
#include "game/career/contracts/CompanyContractCatalog.h"

#include <cstdint>

// What the date means to the contracts.

namespace drennholt {

/// Always after `now`.
UtcTicks CalculateNextResetUtc(const CompanyContractCatalog& catalog, CompanyContractCadence cadence,
                               UtcTicks now);

/// Weeks start on Monday, and the first is the first with four days in the year. Unlike in ISO 8601, the last
/// days of December never count toward the next year.
int GetIsoWeekNumber(UtcTicks moment);

/// The same all through one UTC day. `extraSalt` sets a draw for some slots apart from the draw of a whole
/// set, and `salt` one whole set from the next.
std::int32_t CreateGenerationSeed(CompanyContractCadence cadence, UtcTicks now, int extraSalt, int salt);

} // namespace drennholt
