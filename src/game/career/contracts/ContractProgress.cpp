/*
 * Decides whether one event counts for one contract and by how much it moves its state.
 * `TryApplyProgress` first asks `DoesEventMatchObjective`; then `Count` lists different targets,
 * keeps a tally for each target, or adds to a plain sum, and the result is held within the
 * objective's amount. `RestoreInvariants` works the other way: it derives the progress again from
 * those same lists.
 */
#include "game/career/contracts/ContractProgress.h"

#include "engine/core/Math.h"
#include "engine/core/Text.h"

namespace drennholt {

namespace {

// Three types count different targets whatever the definition's own flag says.
bool CountsUniqueTargets(const CompanyContractObjectiveDefinition& objective) {
    using enum CompanyContractObjectiveType;
    const CompanyContractObjectiveType type = objective.objectiveType;
    return objective.countUniqueTargetIds || type == DifferentItemTypesSold || type == StoreTabsOpened ||
           type == DailyCheckIn;
}

/// Returns the number of different targets.
int CountUnique(std::vector<std::string>& seen, const std::string& target) {
    // An event without a usable target adds nothing here, so the number stays as it was.
    if (!target.empty() && !ListsTarget(seen, target))
        seen.push_back(target);
    return static_cast<int>(seen.size());
}

/// Returns the best target's count.
int CountInBucket(std::vector<CompanyContractProgressBucket>& buckets, std::string_view id, int amount) {
    auto bucket = std::ranges::find_if(
        buckets, [&](const auto& other) { return EqualsIgnoreCase(other.targetId, id); });
    if (bucket == buckets.end())
        bucket = buckets.insert(bucket, {std::string(id)});
    bucket->progress = SaturatingAdd(bucket->progress, amount);
    // The contract follows its best single target, not the sum: with 3 of one and 2 of another,
    // one more of the second still gives 3. The step above left at least one bucket, so there is
    // an element to point at.
    return std::ranges::max_element(buckets, {}, &CompanyContractProgressBucket::progress)->progress;
}

/// Returns the progress with the event counted, which may lie past the target.
int Count(CompanyContractState& state, const CompanyContractObjectiveDefinition& objective,
          const CompanyContractProgressEvent& event) {
    const std::string target = NormalizeTargetId(event.targetId);
    if (CountsUniqueTargets(objective))
        return CountUnique(state.uniqueProgressValues, target);

    // A zero or negative figure still moves the contract by one.
    const int amount = std::max(1, objective.useEventValueAsProgress ? event.eventValue : event.amount);
    // Events without a target share one bucket, named after their type.
    if (objective.requireSameTargetId)
        return CountInBucket(state.targetProgressBuckets,
                             target.empty() ? EnumName(event.objectiveType) : target, amount);
    return SaturatingAdd(state.progress, amount);
}

} // namespace

std::string NormalizeTargetId(std::string_view id) {
    std::string normalized = ToLower(id);
    // An id with none of these characters becomes empty, which `Count` treats as no target.
    std::erase_if(normalized, [](char c) { return (c < 'a' || c > 'z') && (c < '0' || c > '9'); });
    return normalized;
}

// Only the listed ids are normalized here. The caller must normalize the target, or "Level_0"
// would never be found.
bool ListsTarget(const std::vector<std::string>& ids, std::string_view normalizedTarget) {
    return std::ranges::any_of(
        ids, [&](const std::string& id) { return NormalizeTargetId(id) == normalizedTarget; });
}

bool DoesEventMatchObjective(const CompanyContractProgressEvent& event,
                             const CompanyContractObjectiveDefinition& objective) {
    // An empty target list takes any target. The first two bounds are off at 0 or below, but
    // `maximumAllowedValue` is off only when negative: a 0 there is a real limit, which an event
    // value of 1 fails.
    return event.objectiveType == objective.objectiveType &&
           (objective.targetIds.empty() ||
            ListsTarget(objective.targetIds, NormalizeTargetId(event.targetId))) &&
           (objective.minimumEventValue <= 0 || event.eventValue >= objective.minimumEventValue) &&
           (objective.maximumEventValue <= 0 || event.eventValue <= objective.maximumEventValue) &&
           (objective.maximumAllowedValue < 0 || event.eventValue <= objective.maximumAllowedValue);
}

bool TryApplyProgress(CompanyContractState& state, const CompanyContractObjectiveDefinition& objective,
                      const CompanyContractProgressEvent& event) {
    if (state.completed || state.claimed || !DoesEventMatchObjective(event, objective))
        return false;

    const int before = state.progress;
    // With 4 of 5 done, an amount of 3 gives 7, which is held at 5 and so completes the contract.
    state.progress = std::clamp(Count(state, objective, event), 0, objective.TargetAmount());
    state.completed = state.progress == objective.TargetAmount();
    return state.completed || state.progress != before;
}

void RestoreInvariants(CompanyContractState& state, const CompanyContractObjectiveDefinition& objective) {
    if (CountsUniqueTargets(objective)) {
        // The list is emptied first and refilled through `CountUnique`, so "Level_0" and "level 0"
        // end up as a single "level0".
        for (const std::string& target : std::exchange(state.uniqueProgressValues, {}))
            CountUnique(state.uniqueProgressValues, NormalizeTargetId(target));
        state.progress = static_cast<int>(state.uniqueProgressValues.size());
    } else if (objective.requireSameTargetId) {
        state.progress = 0;
        for (const CompanyContractProgressBucket& bucket : state.targetProgressBuckets)
            state.progress = std::max(state.progress, bucket.progress);
    }
    // Completion is settled before progress, because it wins over the lists: a claimed contract
    // whose lists show 3 of 5 goes back to 5.
    state.completed = state.completed || state.claimed || state.progress >= objective.TargetAmount();
    state.progress = state.completed ? objective.TargetAmount() : std::max(0, state.progress);
}

} // namespace drennholt
