#pragma once

#include "engine/core/Utc.h"
#include "game/career/contracts/CompanyContractDefinition.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

struct CompanyContractProgressBucket {
    std::string targetId;
    int progress = 0;
    bool operator==(const CompanyContractProgressBucket&) const = default;
};

/// The saved progress of one active contract. It only moves forward: in progress, completed, claimed.
struct CompanyContractState {
    std::string contractId;
    CompanyContractCadence cadence = CompanyContractCadence::Daily;
    /// From 0 to the target, on reaching which `completed` is set.
    int progress = 0;
    bool completed = false;
    bool claimed = false;
    UtcTicks assignedAtUtcTicks = 0;
    /// The contract's id again. No rule reads it, but stored profiles and cloud records carry it.
    std::string uniqueProgressKey;
    /// For an objective that counts different targets: those seen so far, normalised.
    std::vector<std::string> uniqueProgressValues;
    /// For an objective that wants one and the same target: a count for each. The largest is the progress.
    std::vector<CompanyContractProgressBucket> targetProgressBuckets;

    bool operator==(const CompanyContractState&) const = default;
};

struct ContractJsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A set of contracts as the preferences and the cloud hold it: {"states":[...]}.
struct CompanyContractStateListWrapper {
    /// None for a text that is blank or has no list of states. Throws `ContractJsonError` for one that is
    /// not JSON or has a member of the wrong kind.
    static std::optional<CompanyContractStateListWrapper> FromJson(std::string_view text);
    std::string ToJson() const;

    std::vector<CompanyContractState> states;
};

} // namespace drennholt
