#pragma once

#include "game/career/contracts/CompanyContractCatalog.h"
#include "game/career/contracts/CompanyContractState.h"

// How two devices' contracts become one set.

namespace drennholt {

using ContractStates = std::vector<CompanyContractState>;

/// A set as a cloud record carries it.
struct StoredContractSet {
    std::string_view statesJson;
    UtcTicks nextResetUtcTicks = 0;
};

/// None for a text that has no list, with a warning if it cannot be read at all.
std::optional<ContractStates> TryReadStateList(std::string_view statesJson);

/// The set of the later period, whole. Two of one period are merged slot by slot: of different contracts the
/// one assigned later stays, and the same contract keeps the progress that each side made since `base`, the
/// set that both started from, or, where the base does not hold that contract's draw, the sum of both
/// sides' progress. No contract ends up in two slots, and none with a state that play could not have
/// reached.
std::string MergeCompanyContractStateListJson(const StoredContractSet& cloud, const StoredContractSet& cached,
                                              const std::optional<StoredContractSet>& base,
                                              const CompanyContractCatalog& catalog);

} // namespace drennholt
