/*
 * Wraps the manager's operations in methods without a result, so that scene controls can call them
 * directly. Most pass a member pointer and its arguments to Forward, while snapshots and claims by
 * slot go through private helpers that look the manager up themselves. No contract state is kept
 * here: the only data is a catalogue to lend to a manager that lacks one.
 */
#pragma once

#include "game/career/ManagerLinker.h"
#include "game/career/contracts/CompanyContractsManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace drennholt {

/// A scene's way to the contracts, with operations that a button can be bound to. Each does nothing without
/// a manager, or for a slot that the set does not have.
class CompanyContractsManagerLinker : public ManagerLinker<CompanyContractsManager> {
public:
    CompanyContractsManagerLinker();

    // Empty without a manager, which looks the same as a set with no contracts.
    std::vector<CompanyContractSnapshot> GetDailySnapshots() { return GetSnapshots(Daily); }
    std::vector<CompanyContractSnapshot> GetWeeklySnapshots() { return GetSnapshots(Weekly); }

    // The manager's answer is dropped here and in the other forwarded calls, so a caller cannot
    // tell a refused claim from a paid one. Listen to the manager's signals for the outcome.
    void ClaimContract(std::string_view contractId) { Forward(&Contracts::ClaimContract, contractId); }
    void ClaimAllCompletedContracts() { Forward(&Contracts::ClaimAllCompletedContracts); }
    void ClaimDailySlot(int slot) { ClaimSlot(Daily, slot); }
    void ClaimWeeklySlot(int slot) { ClaimSlot(Weekly, slot); }

    void UseDailyRerollToken(int slot) { Forward(&Contracts::TryUseDailyRerollToken, slot); }
    // The numbered versions fix the slot, for controls that cannot pass an argument. Slots count
    // from 0, and a number beyond the current set spends no token, because the manager checks it.
    void UseDailyRerollTokenSlot0() { UseDailyRerollToken(0); }
    void UseDailyRerollTokenSlot1() { UseDailyRerollToken(1); }
    void UseDailyRerollTokenSlot2() { UseDailyRerollToken(2); }
    void UseDailyRerollTokenSlot3() { UseDailyRerollToken(3); }
    void UseDailyRerollTokenSlot4() { UseDailyRerollToken(4); }
    void UseDailyResetToken() { Forward(&Contracts::TryUseDailyResetToken); }

    void UseWeeklyRerollToken(int slot) { Forward(&Contracts::TryUseWeeklyRerollToken, slot); }
    void UseWeeklyRerollTokenSlot0() { UseWeeklyRerollToken(0); }
    void UseWeeklyRerollTokenSlot1() { UseWeeklyRerollToken(1); }
    void UseWeeklyRerollTokenSlot2() { UseWeeklyRerollToken(2); }
    void UseWeeklyRerollTokenSlot3() { UseWeeklyRerollToken(3); }
    void UseWeeklyRerollTokenSlot4() { UseWeeklyRerollToken(4); }
    void UseWeeklyRerollTokenSlot5() { UseWeeklyRerollToken(5); }
    void UseWeeklyRerollTokenSlot6() { UseWeeklyRerollToken(6); }
    void UseWeeklyResetToken() { Forward(&Contracts::TryUseWeeklyResetToken); }

    void RecordRunStarted() { Forward(&Contracts::RecordRunStarted); }
    void RecordRunCompleted() {
        // The lambda makes an ordinary call, which can use overloads or default arguments where a
        // bare member pointer cannot.
        Forward([](Contracts& manager) { manager.RecordRunCompleted(); });
    }

    void DebugForceDailyReset() { Forward(&Contracts::DebugForceDailyReset); }
    void DebugForceWeeklyReset() { Forward(&Contracts::DebugForceWeeklyReset); }
    void DebugGrantTestTokens() { Forward(&Contracts::DebugGrantTestTokens); }

    /// For a manager that has no catalogue.
    std::shared_ptr<const CompanyContractCatalog> fallbackCatalog;

private:
    using Contracts = CompanyContractsManager;
    using enum CompanyContractCadence;

    void SupplyFallback(Contracts& manager) override;
    std::vector<CompanyContractSnapshot> GetSnapshots(CompanyContractCadence cadence);
    void ClaimSlot(CompanyContractCadence cadence, int slot);
};

} // namespace drennholt
