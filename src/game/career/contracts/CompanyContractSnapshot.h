#pragma once

#include "game/career/contracts/CompanyContractDefinition.h"
#include "game/career/contracts/CompanyContractState.h"

#include <memory>

namespace drennholt {

struct TrackedContract;

/// One active contract, for a screen or a listener. It may be kept, even past the contract's end.
struct CompanyContractSnapshot {
    CompanyContractSnapshot(std::shared_ptr<const CompanyContractDefinition> contract,
                            std::shared_ptr<const CompanyContractState> liveState);

    bool IsClaimable() const { return isComplete && !isClaimed; }
    TrackedContract ForAnalytics() const;

    /// Neither is ever empty. The state goes on changing; the figures below stay as they were.
    std::shared_ptr<const CompanyContractDefinition> definition;
    std::shared_ptr<const CompanyContractState> state;
    int targetAmount;
    /// From 0 to the target.
    int progress;
    float progress01;
    /// Also when the catalogue has since lowered the target to what the player had.
    bool isComplete;
    bool isClaimed;
};

} // namespace drennholt
