/*
 * Fixes the figures of one active contract at the moment of construction and hands them to
 * analytics in that form. They are measured against the definition's target, as the state stores
 * none.
 */
#include "game/career/contracts/CompanyContractSnapshot.h"

#include "game/profile/FirebasePlayerAnalytics.h"

namespace drennholt {

// Both pointers are followed here, so neither may be null. The initialisers depend on the member
// order in the header, since `progress` needs `targetAmount` and the two after it need `progress`.
// With a target of 5, a saved 8 becomes progress 5, fraction 1.0 and complete.
CompanyContractSnapshot::CompanyContractSnapshot(std::shared_ptr<const CompanyContractDefinition> contract,
                                                 std::shared_ptr<const CompanyContractState> liveState)
    : definition(std::move(contract)), state(std::move(liveState)),
      targetAmount(definition->objective.TargetAmount()),
      progress(std::clamp(state->progress, 0, targetAmount)),
      progress01(static_cast<float>(progress) / static_cast<float>(targetAmount)),
      isComplete(state->completed || progress == targetAmount), isClaimed(state->claimed) {}

TrackedContract CompanyContractSnapshot::ForAnalytics() const {
    return {.contractId = definition->contractId,
            .cadence = std::string(EnumName(definition->cadence)),
            .objective = std::string(EnumName(definition->objective.objectiveType)),
            .progress01 = progress01,
            .targetAmount = targetAmount,
            .isComplete = isComplete,
            .isClaimed = isClaimed};
}

} // namespace drennholt
