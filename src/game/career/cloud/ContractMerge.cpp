/*
 * Merges two stored lists of one contract set into one. A blank or unreadable side, or one of an
 * earlier period, gives way to the other whole; otherwise MergeStates walks both lists slot by
 * slot. Where a slot holds the same contract on both sides, the progress is added and what the
 * base already had is taken off once. Where it differs, the later draw stays and the other waits
 * for a slot that may come free. RestoreInvariants then goes over the result, since adding up can
 * leave a state at odds with its objective.
 */
#include "game/career/cloud/ContractMerge.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "game/career/contracts/ContractProgress.h"

namespace drennholt {

namespace {

// A negative progress counts as 0, so -2 and 5 give 5, and a sum too large for an int stops at the
// limit instead of overflowing.
int SumProgress(int a, int b) {
    return SaturatingAdd(std::max(0, a), std::max(0, b));
}

/// Both sides' progress, with what they had in common once.
int CombineProgress(int a, int b, std::optional<int> base) {
    // Progress of 6 and 7, both grown from 4, gives 13 - 4 = 9. Where progress was lost since, as
    // with 1 and 1 from 4, the result stops at 0.
    return base ? std::max(0, SumProgress(a, b) - std::max(0, *base)) : SumProgress(a, b);
}

const std::string& FirstNotBlank(const std::string& first, const std::string& second) {
    return IsBlank(first) ? second : first;
}

// The time of assignment is left out, so two separate draws of one contract match here;
// FindCommonState asks for more.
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
        // A target met before, on either side, is added to; a new one is appended first and then
        // gets its progress below. The iterator is taken anew from `insert`, which may move the
        // elements.
        auto sum = std::ranges::find_if(
            merged, [&](const auto& taken) { return EqualsIgnoreCase(taken.targetId, bucket.targetId); });
        if (sum == merged.end())
            sum = merged.insert(sum, {bucket.targetId});
        sum->progress = SumProgress(sum->progress, bucket.progress);
    }
}

/// The state that both sides' copies of one draw grew from, if the base holds it.
const CompanyContractState* FindCommonState(const ContractStates& base, const CompanyContractState& cloud,
                                            const CompanyContractState& cached) {
    // All three times of assignment must agree. A contract drawn again since the base has a new
    // time, and its progress contains nothing of the base's that could be taken off.
    const auto found = std::ranges::find_if(base, [&](const CompanyContractState& state) {
        return IsSameContract(state, cloud) && state.assignedAtUtcTicks == cloud.assignedAtUtcTicks &&
               state.assignedAtUtcTicks == cached.assignedAtUtcTicks;
    });
    return found == base.end() ? nullptr : &*found;
}

void RemoveCommonBuckets(std::vector<CompanyContractProgressBucket>& merged,
                         const std::vector<CompanyContractProgressBucket>& common) {
    for (CompanyContractProgressBucket& bucket : merged) {
        const auto before = std::ranges::find_if(
            common, [&](const auto& old) { return EqualsIgnoreCase(old.targetId, bucket.targetId); });
        // The bucket already holds both sides' sum, hence the 0: a sum of 13 with 4 in common
        // becomes 9. Taking the common part off each side instead would remove it twice.
        if (before != common.end())
            bucket.progress = CombineProgress(bucket.progress, 0, before->progress);
    }
}

CompanyContractState SumStates(const CompanyContractState& cloud, const CompanyContractState& cached,
                               const ContractStates& base) {
    const CompanyContractState* common = FindCommonState(base, cloud, cached);
    // A claim on either side also marks the contract completed, even if neither side's own flag
    // says so.
    CompanyContractState sum{
        .contractId = cloud.contractId,
        .cadence = cloud.cadence,
        .progress = CombineProgress(cloud.progress, cached.progress,
                                    common ? std::optional(common->progress) : std::nullopt),
        .completed = cloud.completed || cached.completed || cloud.claimed || cached.claimed,
        .claimed = cloud.claimed || cached.claimed,
        .assignedAtUtcTicks = std::max(cloud.assignedAtUtcTicks, cached.assignedAtUtcTicks),
        .uniqueProgressKey = FirstNotBlank(cloud.uniqueProgressKey, cached.uniqueProgressKey),
    };
    // Unique values form a set, so those that both sides share appear once without help from the
    // base. Buckets are sums, and need their common part removed afterwards.
    for (const CompanyContractState* side : {&cloud, &cached}) {
        AddUniqueValues(sum.uniqueProgressValues, side->uniqueProgressValues);
        AddBuckets(sum.targetProgressBuckets, side->targetProgressBuckets);
    }
    if (common)
        RemoveCommonBuckets(sum.targetProgressBuckets, common->targetProgressBuckets);
    return sum;
}

// Collects the merged list while the slots are fed in order. No contract is in `kept` twice,
// because both ways in look for a twin first. The base is held by reference and must outlive this
// object.
struct MergedSlots {
    /// Rerolls may have put one contract in different slots on the two sides. It keeps the first.
    void Keep(const CompanyContractState& state) {
        if (const auto twin = FindContract(kept, state); twin != kept.end())
            *twin = SumStates(*twin, state, base);
        else
            kept.push_back(state);
    }

    void Merge(const CompanyContractState& cloud, const CompanyContractState& cached) {
        if (IsSameContract(cloud, cached)) {
            Keep(SumStates(cloud, cached, base));
            return;
        }
        // The later draw keeps the slot, and equal times leave it to the cloud's. The loser is
        // remembered, since a twin in a later slot may leave room for it.
        const bool cachedIsLater = cached.assignedAtUtcTicks > cloud.assignedAtUtcTicks;
        Keep(cachedIsLater ? cached : cloud);
        displaced.push_back(cachedIsLater ? cloud : cached);
    }

    /// A slot that a twin left empty goes to a contract that one of the sides was still working on.
    void FillUpTo(std::size_t slots) {
        // Say the cloud has drive and park, the cached side wash and drive, and drive is the later
        // draw in both slots. The first slot keeps drive, the second is joined to it, and one slot
        // is left over. Going from the back, park fills it and wash is dropped.
        for (auto state = displaced.rbegin(); state != displaced.rend() && kept.size() < slots; ++state)
            if (FindContract(kept, *state) == kept.end())
                kept.push_back(*state);
    }

    const ContractStates& base;
    ContractStates kept;
    ContractStates displaced;
};

ContractStates MergeStates(const ContractStates& cloud, const ContractStates& cached,
                           const ContractStates& base) {
    const ContractStates& longer = cached.size() > cloud.size() ? cached : cloud;
    MergedSlots slots{base};
    // Slots beyond the shorter list have no counterpart, but still go through Keep, so a contract
    // already kept from an earlier slot is joined with its twin rather than listed again.
    for (std::size_t slot = 0; slot < longer.size(); ++slot)
        if (slot < std::min(cloud.size(), cached.size()))
            slots.Merge(cloud[slot], cached[slot]);
        else
            slots.Keep(longer[slot]);
    // Each slot adds at most one contract and the filling stops here, so the result never outgrows
    // the longer side.
    slots.FillUpTo(longer.size());
    // A member of a local object is not moved on return by itself, so without the explicit move
    // the list would be copied.
    return std::move(slots.kept);
}

} // namespace

// Gives none both for a text that yields no list and, with a warning, for one that throws. An
// empty list is a result of its own, and the merge treats it differently from none.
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
                                              const std::optional<StoredContractSet>& base,
                                              const CompanyContractCatalog& catalog) {
    // Blank texts are handled before the periods are compared, so a side without states cannot win
    // by its reset time alone.
    if (IsBlank(cloud.statesJson))
        return std::string(cached.statesJson);
    // A later reset time means a newer period, whose list is taken whole; progress from the period
    // that has ended is not added to it.
    if (IsBlank(cached.statesJson) || cloud.nextResetUtcTicks > cached.nextResetUtcTicks)
        return std::string(cloud.statesJson);
    if (cached.nextResetUtcTicks > cloud.nextResetUtcTicks)
        return std::string(cached.statesJson);

    // A side that cannot be read gives way to the other, whose text is passed on as it stands.
    const std::optional<ContractStates> cloudStates = TryReadStateList(cloud.statesJson);
    if (!cloudStates)
        return std::string(cached.statesJson);
    const std::optional<ContractStates> cachedStates = TryReadStateList(cached.statesJson);
    if (!cachedStates)
        return std::string(cloud.statesJson);

    // Only a base of the same period can hold the draws that both sides are working on.
    ContractStates common;
    // Both sides have the same reset time by now, so comparing the base with the cloud's is
    // enough. A base that cannot be read leaves `common` empty, and the progress is then added in
    // full.
    if (base && base->nextResetUtcTicks == cloud.nextResetUtcTicks && !IsBlank(base->statesJson))
        common = TryReadStateList(base->statesJson).value_or(ContractStates());
    CompanyContractStateListWrapper merged{MergeStates(*cloudStates, *cachedStates, common)};
    // Runs on the finished list, as progress of 3 and 4 can add up to more than an objective asks
    // for. A contract that the catalog does not have keeps its merged values.
    for (CompanyContractState& state : merged.states)
        if (const CompanyContractDefinition* contract = catalog.GetContract(state.contractId))
            RestoreInvariants(state, contract->objective);
    return merged.ToJson();
}

} // namespace drennholt
