#pragma once

#include "engine/scene/Singleton.h"
#include "game/career/contracts/CompanyContractSnapshot.h"
#include "game/career/contracts/ContractRecorder.h"
#include "game/career/contracts/ContractSet.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace drennholt {

/// The player's daily and weekly contracts: it draws them, counts what is reported (see `ContractRecorder`),
/// pays them and keeps them in the preferences. Reports, claims, tokens and snapshots all refresh first, so
/// none meets a set whose time is up. A listener may call back in.
class CompanyContractsManager : public Component,
                                public Singleton<CompanyContractsManager>,
                                public ContractRecorder {
public:
    using enum CompanyContractCadence;

    /// Without a catalogue it draws, counts and pays nothing.
    explicit CompanyContractsManager(std::shared_ptr<const CompanyContractCatalog> catalog = nullptr)
        : catalog(std::move(catalog)) {}

    const std::shared_ptr<const CompanyContractCatalog>& Catalog() const { return catalog; }
    void SetCatalog(std::shared_ptr<const CompanyContractCatalog> value);
    /// Redraws a set that is due, unclaimed contracts and all, or else fits it to the catalogue's slots.
    void RefreshContracts();

    /// In slot order.
    std::vector<CompanyContractSnapshot> GetSnapshots(CompanyContractCadence cadence);
    std::vector<CompanyContractSnapshot> GetDailySnapshots() { return GetSnapshots(Daily); }
    std::vector<CompanyContractSnapshot> GetWeeklySnapshots() { return GetSnapshots(Weekly); }
    std::optional<CompanyContractSnapshot> TryGetSnapshot(std::string_view contractId);
    /// As they stand, without a refresh. Only to be read.
    const ContractSet::States& GetStates(CompanyContractCadence cadence) const {
        return SetOf(cadence).states;
    }

    /// 0 when unknown.
    UtcTicks GetNextResetTicks(CompanyContractCadence cadence) const {
        return SetOf(cadence).nextResetUtcTicks;
    }
    /// Saves nothing.
    void SetNextResetTicks(CompanyContractCadence cadence, UtcTicks ticks);
    UtcDate DailyResetUtc() const { return TicksToUtc(GetNextResetTicks(Daily)); }
    UtcDate WeeklyResetUtc() const { return TicksToUtc(GetNextResetTicks(Weekly)); }
    static UtcDate TicksToUtc(UtcTicks ticks) { return ToDate(ticks); }

    void RecordProgress(const CompanyContractProgressEvent& event) override;
    /// Pays a complete contract, once.
    bool ClaimContract(std::string_view contractId);
    /// Of both sets. Returns how many there were; one that these claims complete is left for the next time.
    int ClaimAllCompletedContracts();

    static int RerollTokens(CompanyContractCadence cadence);
    static int ResetTokens(CompanyContractCadence cadence);
    static int DailyRerollTokens() { return RerollTokens(Daily); }
    static int DailyResetTokens() { return ResetTokens(Daily); }
    static int WeeklyRerollTokens() { return RerollTokens(Weekly); }
    static int WeeklyResetTokens() { return ResetTokens(Weekly); }

    /// Does nothing for a reward that is not a token.
    void GrantTokens(CompanyContractRewardType token, int amount);
    void GrantDailyRerollTokens(int amount) { GrantTokens(Reward::DailyRerollToken, amount); }
    void GrantDailyResetTokens(int amount) { GrantTokens(Reward::DailyResetToken, amount); }
    void GrantWeeklyRerollTokens(int amount) { GrantTokens(Reward::WeeklyRerollToken, amount); }
    void GrantWeeklyResetTokens(int amount) { GrantTokens(Reward::WeeklyResetToken, amount); }

    // A reroll replaces one contract and a reset all of a set, however far they had come; a contract that is
    // done and not yet claimed is paid first, as its claim would pay it. The time of the next reset stays.
    // When there is nothing to draw, so does the token, and nothing is paid.
    bool TryUseRerollToken(CompanyContractCadence cadence, int slot);
    bool TryUseDailyRerollToken(int slot) { return TryUseRerollToken(Daily, slot); }
    bool TryUseWeeklyRerollToken(int slot) { return TryUseRerollToken(Weekly, slot); }
    bool TryUseResetToken(CompanyContractCadence cadence);
    bool TryUseDailyResetToken() { return TryUseResetToken(Daily); }
    bool TryUseWeeklyResetToken() { return TryUseResetToken(Weekly); }

    static void SetMultiplayerAvailable(bool available);
    static bool IsMultiplayerAvailable();

    void LoadProgress();
    void SaveProgress();
    /// For whoever has rewritten the contracts' keys in the preferences.
    void ReloadProgressFromExternalSave();

    void DebugForceDailyReset() { ForceReset(Daily); }
    void DebugForceWeeklyReset() { ForceReset(Weekly); }
    void DebugGrantTestTokens();
    void DebugCompleteFirstDaily();

    bool persistAcrossScenes = true;
    /// For the sets and their reset times. Tokens, the salt and the check-in are stored either way.
    bool saveToPlayerPrefs = true;
    bool autoRefreshWhileRunning = true;
    /// Unscaled, and never less than 5.
    float resetCheckIntervalSeconds = 60;
    bool autoRecordDailyCheckIn = true;
    bool logDebugMessages = false;

    /// Anything that a screen shows may have changed.
    Signal<> ContractsChanged;
    /// Also raised for a contract that completes, ahead of `ContractCompleted`.
    Signal<const CompanyContractSnapshot&> ContractProgressChanged;
    Signal<const CompanyContractSnapshot&> ContractCompleted;
    Signal<const CompanyContractSnapshot&> ContractClaimed;
    Signal<CompanyContractCadence> ContractSetReset;

    // For a scene's wiring; each is raised just before its namesake above.
    Signal<> onContractsChanged;
    Signal<> onContractCompleted;
    Signal<> onContractClaimed;
    Signal<> onContractReset;

private:
    using Reward = CompanyContractRewardType;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnFocus(bool focused) override;
    void OnQuit() override { SaveProgress(); }

    ContractSet& SetOf(CompanyContractCadence cadence) { return sets[cadence == Weekly]; }
    const ContractSet& SetOf(CompanyContractCadence cadence) const { return sets[cadence == Weekly]; }
    std::shared_ptr<CompanyContractState> FindState(std::string_view contractId) const;
    std::optional<CompanyContractSnapshot>
    SnapshotOf(const std::shared_ptr<CompanyContractState>& state) const;

    bool RefreshSet(ContractSet& set, UtcTicks now);
    void ForceReset(CompanyContractCadence cadence);
    void CatchUpWithCalendar();
    void AutoRecordDailyCheckInIfNeeded();
    void AddToken(std::string_view key, int delta);
    /// Claims those of `states` that are done and not yet claimed.
    void PayClaimable(const ContractSet::States& states);

    void AnnounceProgress(std::span<const CompanyContractSnapshot> changed);
    void RecordMetaCompletionProgress(std::span<const CompanyContractSnapshot> changed);
    void AnnounceChange();
    void AnnounceReset(CompanyContractCadence cadence);

    std::shared_ptr<const CompanyContractCatalog> catalog;
    std::array<ContractSet, 2> sets{{{Daily}, {Weekly}}};
    float resetCheckTimer = 0;
    bool hasLoaded = false;
    bool isRefreshing = false;
    bool isRecordingMetaProgress = false;
};

} // namespace drennholt
