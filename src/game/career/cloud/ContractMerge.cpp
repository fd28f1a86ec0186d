#include "game/career/cloud/ContractMerge.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "game/career/contracts/ContractProgress.h"

namespace drennholt {

namespace {

int SumProgress(int a, int b) {
    return SaturatingAdd(std::max(0, a), std::max(0, b));
}

const std::string& FirstNotBlank(const std::string& first, const std::string& second) {
    return IsBlank(first) ? second : first;
}

bool IsSameContract(const CompanyContractState& a, const CompanyContractState& b) {
    return EqualsIgnoreCase(a.contractId, b.contractId) && a.cadence == b.cadence;
}

auto FindContract(auto& states, const CompanyContractState& wanted) {
    return std::ranges::find_if(states, [&](const auto& state) { return IsSameContract(state, wanted); });
}

void AddUniqueValues(std::vector<std::string>& merged, const std::vector<std::string>& values) {
    for (const std::string& value : values)
        if (!IsBlank(value) &&
            std::ranges::none_of(merged, [&](const auto& taken) { return EqualsIgnoreCase(taken, value); }))
            merged.push_back(value);
}

void AddBuckets(std::vector<CompanyContractProgressBucket>& merged,
                const std::vector<CompanyContractProgressBucket>& buckets) {
    for (const CompanyContractProgressBucket& bucket : buckets) {
        if (IsBlank(bucket.targetId))
            continue;
        auto sum = std::ranges::find_if(
            merged, [&](const auto& taken) { return EqualsIgnoreCase(taken.targetId, bucket.targetId); });
        if (sum == merged.end())
            sum = merged.insert(sum, {bucket.targetId});
        sum->progress = SumProgress(sum->progress, bucket.progress);
    }
}

CompanyContractState SumStates(const CompanyContractState& cloud, const CompanyContractState& cached) {
    CompanyContractState sum{
        .contractId = cloud.contractId,
        .cadence = cloud.cadence,
        .progress = SumProgress(cloud.progress, cached.progress),
        .completed = cloud.completed || cached.completed || cloud.claimed || cached.claimed,
        .claimed = cloud.claimed || cached.claimed,
        .assignedAtUtcTicks = std::max(cloud.assignedAtUtcTicks, cached.assignedAtUtcTicks),
        .uniqueProgressKey = FirstNotBlank(cloud.uniqueProgressKey, cached.uniqueProgressKey),
    };
    for (const CompanyContractState* side : {&cloud, &cached}) {
        AddUniqueValues(sum.uniqueProgressValues, side->uniqueProgressValues);
        AddBuckets(sum.targetProgressBuckets, side->targetProgressBuckets);
    }
    return sum;
}

struct MergedSlots {
    /// Rerolls may have put one contract in different slots on the two sides. It keeps the first.
    void Keep(const CompanyContractState& state) {
        if (const auto twin = FindContract(kept, state); twin != kept.end())
            *twin = SumStates(*twin, state);
        else
            kept.push_back(state);
    }

    void Merge(const CompanyContractState& cloud, const CompanyContractState& cached) {
        if (IsSameContract(cloud, cached)) {
            Keep(SumStates(cloud, cached));
            return;
        }
        const bool cachedIsLater = cached.assignedAtUtcTicks > cloud.assignedAtUtcTicks;
        Keep(cachedIsLater ? cached : cloud);
        displaced.push_back(cachedIsLater ? cloud : cached);
    }

    /// A slot that a twin left empty goes to a contract that one of the sides was still working on.
    void FillUpTo(std::size_t slots) {
        for (auto state = displaced.rbegin(); state != displaced.rend() && kept.size() < slots; ++state)
            if (FindContract(kept, *state) == kept.end())
                kept.push_back(*state);
    }

    ContractStates kept;
    ContractStates displaced;
};

ContractStates MergeStates(const ContractStates& cloud, const ContractStates& cached) {
    const ContractStates& longer = cached.size() > cloud.size() ? cached : cloud;
    MergedSlots slots;
    for (std::size_t slot = 0; slot < longer.size(); ++slot)
        if (slot < std::min(cloud.size(), cached.size()))
            slots.Merge(cloud[slot], cached[slot]);
        else
            slots.Keep(longer[slot]);
    slots.FillUpTo(longer.size());
    return std::move(slots.kept);
}

} // namespace

std::optional<ContractStates> TryReadStateList(std::string_view statesJson) {
    try {
        if (auto list = CompanyContractStateListWrapper::FromJson(statesJson))
            return std::move(list->states);
    } catch (const ContractJsonError& error) {
        LogWarning("CloudSaveManager: Could not parse company contract state list. {}", error.what());
    }
    return std::nullopt;
}

std::string MergeCompanyContractStateListJson(const StoredContractSet& cloud, const StoredContractSet& cached,
                                              const CompanyContractCatalog& catalog) {
    if (IsBlank(cloud.statesJson))
        return std::string(cached.statesJson);
    if (IsBlank(cached.statesJson) || cloud.nextResetUtcTicks > cached.nextResetUtcTicks)
        return std::string(cloud.statesJson);
    if (cached.nextResetUtcTicks > cloud.nextResetUtcTicks)
        return std::string(cached.statesJson);

    const std::optional<ContractStates> cloudStates = TryReadStateList(cloud.statesJson);
    if (!cloudStates)
        return std::string(cached.statesJson);
    const std::optional<ContractStates> cachedStates = TryReadStateList(cached.statesJson);
    if (!cachedStates)
        return std::string(cloud.statesJson);

    CompanyContractStateListWrapper merged{MergeStates(*cloudStates, *cachedStates)};
    for (CompanyContractState& state : merged.states)
        if (const CompanyContractDefinition* contract = catalog.GetContract(state.contractId))
            RestoreInvariants(state, contract->objective);
    return merged.ToJson();
}

} // namespace drennholt
