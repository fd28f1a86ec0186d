/*
 * Picks contracts by weighted chance, without repeats, from a seed that depends on the date and a
 * stored salt. A pool of eligible contracts is built first, then each pick is removed from it
 * until enough are drawn or none are left. Raising the salt changes the seed of later draws.
 */
#include "game/career/contracts/ContractDraw.h"

#include "engine/core/Text.h"
#include "game/career/contracts/ContractCalendar.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/career/contracts/SubtractiveRandom.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

/// Every entry has a weight above 0.
using Pool = std::vector<const CompanyContractDefinition*>;

// Leaves out contracts that are excluded (whatever the case of the id), have a blank id, have no
// positive weight or are still locked. The entries point into the catalogue's own contracts, so
// they are valid only as long as those are.
Pool BuildSelectionPool(std::span<const CompanyContractDefinition> contracts,
                        std::span<const std::string> excludedIds) {
    Pool pool;
    for (const CompanyContractDefinition& contract : contracts) {
        const bool excluded = std::ranges::any_of(
            excludedIds, [&](const std::string& id) { return EqualsIgnoreCase(id, contract.contractId); });
        if (!excluded && !IsBlank(contract.contractId) && contract.weight > 0 && contract.IsUnlocked())
            pool.push_back(&contract);
    }
    return pool;
}

/// The precision of each sum is part of the draw: wider ones would now and then pick a neighbour.
Pool::const_iterator PickWeightedContract(const Pool& pool, SubtractiveRandom& random) {
    float total = 0;
    for (const CompanyContractDefinition* contract : pool)
        total += contract->weight;

    const double target = random.NextFraction() * total;
    float reached = 0;
    auto pick = pool.begin();
    // Stops at the last entry rather than the end, so rounding in the sums still yields a
    // contract; the pool must not be empty. With weights 1 and 3, a fraction of 0.2 gives a target
    // of 0.8 and the first contract, and 0.5 gives 2 and the second.
    for (; pick != pool.end() - 1; ++pick) {
        reached += (*pick)->weight;
        if (target <= reached)
            break;
    }
    return pick;
}

} // namespace

std::vector<CompanyContractState> GenerateContractStates(const CompanyContractCatalog& catalog,
                                                         CompanyContractCadence cadence, int count,
                                                         UtcTicks now,
                                                         std::span<const std::string> excludedIds) {
    Pool pool = BuildSelectionPool(catalog.GetContracts(cadence), excludedIds);
    // The number of excluded ids serves as the extra salt: 0 for a draw without exclusions, 3 when
    // three contracts are kept out.
    SubtractiveRandom random(CreateGenerationSeed(cadence, now, static_cast<int>(excludedIds.size()),
                                                  Prefs().GetInt(kGenerationSaltKey)));

    std::vector<CompanyContractState> states;
    while (std::ssize(states) < count && !pool.empty()) {
        const auto pick = PickWeightedContract(pool, random);
        // Refers to the contract in the catalogue, not to the pool's entry, so it outlives the
        // erase that invalidates the iterator.
        const CompanyContractDefinition& contract = **pick;
        pool.erase(pick);
        states.push_back({.contractId = contract.contractId,
                          .cadence = contract.cadence,
                          .assignedAtUtcTicks = now,
                          .uniqueProgressKey = contract.contractId});
    }
    return states;
}

// The sum is made in 64 bits because overflowing an int is undefined: 2147483647 becomes
// -2147483648.
void IncrementGenerationSalt() {
    // At the limit it wraps, as the seed does: a salt that stopped there would give the same set for good.
    Prefs().SetInt(kGenerationSaltKey,
                   static_cast<int>(std::int64_t{Prefs().GetInt(kGenerationSaltKey)} + 1));
    PlayerPrefsSaveScheduler::RequestSave();
}

} // namespace drennholt
