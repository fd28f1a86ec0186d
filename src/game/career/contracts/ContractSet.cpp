/*
 * Keeps one cadence's contracts in memory and moves them to and from the preferences. After
 * `Load`, `IsDueForRedraw` tells whether the set must be replaced by `Redraw`; `FitToSlots` only
 * adjusts its length. Neither of these writes anything, so a change lasts only once `Store` has
 * run.
 */
#include "game/career/contracts/ContractSet.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/career/contracts/ContractCalendar.h"
#include "game/career/contracts/ContractDraw.h"
#include "game/career/contracts/ContractKeys.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

ContractSet::States Share(std::vector<CompanyContractState> states) {
    ContractSet::States shared;
    for (CompanyContractState& state : states)
        shared.push_back(std::make_shared<CompanyContractState>(std::move(state)));
    return shared;
}

} // namespace

void ContractSet::Load() {
    const ContractSetKeys& keys = ContractKeysOf(cadence);
    // Text that is no number gives 0, a time long past, so the set is due at once.
    nextResetUtcTicks = ParseInteger(Prefs().GetString(keys.nextReset)).value_or(0);
    // Cleared before reading, so a failure leaves an empty set and not the contracts held before.
    states.clear();
    try {
        if (auto stored = CompanyContractStateListWrapper::FromJson(Prefs().GetString(keys.states)))
            states = Share(std::move(stored->states));
    } catch (const ContractJsonError& error) {
        LogWarning("CompanyContractsManager: Could not load saved contracts from {}. {}", keys.states,
                   error.what());
    }
}

void ContractSet::Store() const {
    CompanyContractStateListWrapper stored;
    for (const auto& state : states)
        stored.states.push_back(*state);

    const ContractSetKeys& keys = ContractKeysOf(cadence);
    Prefs().SetString(keys.states, stored.ToJson());
    Prefs().SetString(keys.nextReset, std::to_string(nextResetUtcTicks));
}

bool ContractSet::IsDueForRedraw(const CompanyContractCatalog& catalog, UtcTicks now) const {
    // One contract unknown to the catalogue is enough to make the whole set due.
    return now >= nextResetUtcTicks || states.empty() || std::ranges::any_of(states, [&](const auto& state) {
               return !catalog.GetContract(state->contractId);
           });
}

void ContractSet::Redraw(const CompanyContractCatalog& catalog, UtcTicks now) {
    // The list gets new state objects, so a snapshot that shares the old ones keeps them
    // unchanged.
    states = DrawWholeSet(catalog, now);
    nextResetUtcTicks = CalculateNextResetUtc(catalog, cadence, now);
}

bool ContractSet::FitToSlots(const CompanyContractCatalog& catalog, UtcTicks now) {
    const int held = static_cast<int>(states.size());
    const int slots = catalog.GetSlots(cadence);
    // With 3 held and 5 slots, 2 are drawn and added; with 5 held and 3 slots, the last 2 go. The
    // earlier slots keep their contracts and progress.
    if (held < slots)
        std::ranges::move(DrawOthers(catalog, slots - held, now), std::back_inserter(states));
    else
        states.resize(slots);
    // Compares the real length, because a draw may find nothing: then 3 stay 3 and the answer is
    // false.
    return std::ssize(states) != held;
}

ContractSet::States ContractSet::DrawWholeSet(const CompanyContractCatalog& catalog, UtcTicks now) const {
    return Share(GenerateContractStates(catalog, cadence, catalog.GetSlots(cadence), now));
}

ContractSet::States ContractSet::DrawOthers(const CompanyContractCatalog& catalog, int count,
                                            UtcTicks now) const {
    std::vector<std::string> activeIds;
    // Passed to the draw so that it leaves out what the set already holds.
    for (const auto& state : states)
        activeIds.push_back(state->contractId);
    return Share(GenerateContractStates(catalog, cadence, count, now, activeIds));
}

} // namespace drennholt
