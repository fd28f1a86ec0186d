#pragma once

#include "game/career/contracts/CompanyContractDefinition.h"
#include "game/career/contracts/CompanyContractState.h"

#include <string>
#include <string_view>
#include <vector>

// How one report moves one contract.

namespace drennholt {

/// Only the letters a to z and the digits of the lower-cased id: "Level_0" and "level 0" are both "level0".
/// Targets are compared in no other form.
std::string NormalizeTargetId(std::string_view id);
bool ListsTarget(const std::vector<std::string>& ids, std::string_view normalizedTarget);

bool DoesEventMatchObjective(const CompanyContractProgressEvent& event,
                             const CompanyContractObjectiveDefinition& objective);

/// True when the state's progress changed or it became complete. One that was complete never changes.
bool TryApplyProgress(CompanyContractState& state, const CompanyContractObjectiveDefinition& objective,
                      const CompanyContractProgressEvent& event);

/// Makes a state that was put together from two into one that play could have reached: no target counted
/// twice, progress that agrees with its lists and stops at the target, and complete exactly there.
void RestoreInvariants(CompanyContractState& state, const CompanyContractObjectiveDefinition& objective);

} // namespace drennholt
