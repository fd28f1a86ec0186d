#pragma once

#include "game/career/contracts/CompanyContractDefinition.h"

namespace drennholt {

class CompanyContractsManager;

/// Pays a contract's rewards in their order. Currency goes straight into the preferences when there is no
/// wallet; XP is lost when there is no level manager.
void ApplyRewards(const CompanyContractDefinition& contract, CompanyContractsManager& contracts);

} // namespace drennholt
