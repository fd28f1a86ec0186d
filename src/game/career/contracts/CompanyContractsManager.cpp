/*
 * Keeps two sets of contracts current and takes each contract from drawn to counted, completed and
 * claimed. The frame timer, a regained focus and most calls lead into RefreshContracts, which
 * loads the sets on its first run and then redraws them or fits them to the catalogue. Progress
 * and claims mark the shared state objects first, then save, then raise their own signals. A
 * completion or a claim is reported in turn as progress for other contracts. Since listeners can
 * call back in, two flags stop nested refreshes and nested completion reports.
 */
#include "game/career/contracts/CompanyContractsManager.h"

#include "engine/core/Text.h"
#include "game/career/CareerEvents.h"
#include "game/career/ScopedFlag.h"
#include "game/career/contracts/ContractDraw.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/career/contracts/ContractProgress.h"
#include "game/career/contracts/ContractRewards.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

constexpr float kShortestResetCheckInterval = 5;

// For keys that are already written to the preferences: asks for them to be saved and tells
// listeners. AddToken does not use it, because AddToStoredCount has already asked for the save.
void PublishStoredKeys() {
    PlayerPrefsSaveScheduler::RequestSave();
    Service<CareerEvents>().contractsSaved();
}

} // namespace

// Life and storage

void CompanyContractsManager::OnCreate() {
    // A manager that does not become the instance stops before it connects to the wallet, so the
    // same money is not recorded by two of them.
    if (!BecomeLastingInstance(persistAcrossScenes))
        return;
    Service<WalletEvents>().earned.Connect(this, &ContractRecorder::RecordCurrencyEarned);
    Service<WalletEvents>().spent.Connect(this, &ContractRecorder::RecordCurrencySpent);
    RefreshContracts();
}

// Announces even when no check-in is recorded, so a screen that is already listening gets a first
// signal to draw from.
void CompanyContractsManager::OnStart() {
    AutoRecordDailyCheckInIfNeeded();
    AnnounceChange();
}

void CompanyContractsManager::OnFrame() {
    if (!autoRefreshWhileRunning)
        return;
    resetCheckTimer += Time().UnscaledDelta();
    // The lower limit keeps a setting of 0 from causing a refresh on every frame: 0 or 2 gives 5,
    // while 60 stays 60.
    if (resetCheckTimer >= std::max(kShortestResetCheckInterval, resetCheckIntervalSeconds)) {
        resetCheckTimer = 0;
        CatchUpWithCalendar();
    }
}

// An app in the background may be ended without a quit event, so losing focus saves at once. Time
// spent away is not seen by the frame timer, so coming back checks the calendar without waiting
// for it.
void CompanyContractsManager::OnFocus(bool focused) {
    if (focused)
        CatchUpWithCalendar();
    else
        SaveProgress();
}

// Only fills the sets. Callers that need them redrawn or shown must refresh and announce
// afterwards, as ReloadProgressFromExternalSave does. With saving off, the states are emptied but
// the reset times are left as they were.
void CompanyContractsManager::LoadProgress() {
    for (ContractSet& set : sets)
        if (saveToPlayerPrefs)
            set.Load();
        else
            set.states.clear();
    // Set with saving off too; otherwise every refresh would load again and clear the states that
    // the last one drew.
    hasLoaded = true;
}

void CompanyContractsManager::SaveProgress() {
    if (!saveToPlayerPrefs)
        return;
    for (const ContractSet& set : sets)
        set.Store();
    PublishStoredKeys();
}

// Loads explicitly because RefreshContracts does so only the first time. The announcement is
// needed as well, since a refresh that finds nothing to redraw or fit stays silent about the newly
// loaded values.
void CompanyContractsManager::ReloadProgressFromExternalSave() {
    LoadProgress();
    RefreshContracts();
    AnnounceChange();
}

// Announces even if the refresh changes no state, because snapshots take their definitions from
// the catalogue. With null the states are kept, but snapshots come back empty and nothing can be
// claimed.
void CompanyContractsManager::SetCatalog(std::shared_ptr<const CompanyContractCatalog> value) {
    catalog = std::move(value);
    RefreshContracts();
    AnnounceChange();
}

void CompanyContractsManager::SetMultiplayerAvailable(bool available) {
    Prefs().SetInt(kMultiplayerAvailableKey, available ? 1 : 0);
    PublishStoredKeys();
}

bool CompanyContractsManager::IsMultiplayerAvailable() {
    return IsMultiplayerMarkedAvailable();
}

// Resets

void CompanyContractsManager::CatchUpWithCalendar() {
    RefreshContracts();
    AutoRecordDailyCheckInIfNeeded();
}

// The flag stays up until the method returns, so it also covers the signals raised below. A
// listener that asks for snapshots meanwhile gets the sets as they stand instead of starting a
// second refresh.
void CompanyContractsManager::RefreshContracts() {
    if (isRefreshing)
        return;
    if (!hasLoaded)
        LoadProgress();

    const ScopedFlag refreshing(isRefreshing);
    // One moment serves both sets, so a reset that falls between them cannot be due for one and
    // not yet for the other.
    const UtcTicks now = Time().UtcNow();
    // The |= below does not short-circuit: the second set is refreshed even when the first has
    // already changed.
    bool changed = false;
    for (ContractSet& set : sets)
        changed |= catalog && RefreshSet(set, now);
    if (changed) {
        SaveProgress();
        AnnounceChange();
    }
}

// Returns whether the set changed and so has to be saved. Only a redraw raises the reset signal; a
// fit to the slots is announced merely as a change.
bool CompanyContractsManager::RefreshSet(ContractSet& set, UtcTicks now) {
    if (!set.IsDueForRedraw(*catalog, now))
        return set.FitToSlots(*catalog, now);
    set.Redraw(*catalog, now);
    AnnounceReset(set.cadence);
    return true;
}

void CompanyContractsManager::SetNextResetTicks(CompanyContractCadence cadence, UtcTicks ticks) {
    SetOf(cadence).nextResetUtcTicks = ticks;
}

void CompanyContractsManager::AutoRecordDailyCheckInIfNeeded() {
    const std::string today = FormatDayKey(Time().UtcNow());
    // Without a catalogue the day is not marked as done, so the check-in can still be recorded
    // once there is one. The day is the UTC day, whatever the player's clock shows.
    if (!autoRecordDailyCheckIn || !catalog || Prefs().GetString(kLastCheckInKey) == today)
        return;
    // Stored before the check-in is recorded, because recording can raise signals: a listener that
    // leads back here finds today's key and does not count the day twice.
    Prefs().SetString(kLastCheckInKey, today);
    PublishStoredKeys();
    RecordDailyCheckInForToday();
}

// Snapshots

std::vector<CompanyContractSnapshot> CompanyContractsManager::GetSnapshots(CompanyContractCadence cadence) {
    RefreshContracts();
    std::vector<CompanyContractSnapshot> snapshots;
    // A state whose contract is not in the catalogue is left out, so the result can be shorter
    // than the set.
    for (const auto& state : SetOf(cadence).states)
        if (auto snapshot = SnapshotOf(state))
            snapshots.push_back(std::move(*snapshot));
    return snapshots;
}

std::optional<CompanyContractSnapshot> CompanyContractsManager::TryGetSnapshot(std::string_view contractId) {
    RefreshContracts();
    return SnapshotOf(FindState(contractId));
}

// Compares ids without regard to case and searches the daily set first. The shared pointer keeps
// the state alive for the caller even if a listener has the set replaced.
std::shared_ptr<CompanyContractState> CompanyContractsManager::FindState(std::string_view contractId) const {
    for (const ContractSet& set : sets)
        for (const auto& state : set.states)
            if (EqualsIgnoreCase(state->contractId, contractId))
                return state;
    return nullptr;
}

// Gives nothing for a null state, a missing catalogue or an id that the catalogue does not have,
// so callers can pass on the result of FindState unchecked.
std::optional<CompanyContractSnapshot>
CompanyContractsManager::SnapshotOf(const std::shared_ptr<CompanyContractState>& state) const {
    const CompanyContractDefinition* contract =
        state && catalog ? catalog->GetContract(state->contractId) : nullptr;
    if (!contract)
        return std::nullopt;
    return CompanyContractSnapshot({catalog, contract}, state);
}

// Progress and claims

void CompanyContractsManager::RecordProgress(const CompanyContractProgressEvent& event) {
    RefreshContracts();
    // Collected first and announced after the loop, because a listener may replace the states that
    // the loop is walking through. Each entry is a new snapshot, taken once the progress has been
    // applied; the earlier one only supplies the definition.
    std::vector<CompanyContractSnapshot> changed;
    for (const ContractSet& set : sets)
        for (const auto& state : set.states)
            if (const auto before = SnapshotOf(state))
                if (TryApplyProgress(*state, before->definition->objective, event))
                    changed.emplace_back(before->definition, state);
    if (changed.empty())
        return;

    // Saved before any signal goes out, and completions are reported last, so listeners hear of
    // the original progress before what follows from it.
    SaveProgress();
    AnnounceProgress(changed);
    RecordMetaCompletionProgress(changed);
}

void CompanyContractsManager::RecordMetaCompletionProgress(std::span<const CompanyContractSnapshot> changed) {
    // A contract that is completed by completing others does not count as one more.
    if (isRecordingMetaProgress)
        return;
    // While this is up, a contract that these reports complete is still saved and announced, but
    // makes no report of its own. If finishing a third daily contract completes a weekly one, the
    // daily one is reported as completed and the weekly one is not.
    const ScopedFlag recording(isRecordingMetaProgress);
    using enum CompanyContractObjectiveType;
    for (const CompanyContractSnapshot& snapshot : changed)
        if (snapshot.isComplete)
            Report(snapshot.definition->cadence == Weekly ? WeeklyContractsCompleted
                                                          : DailyContractsCompleted,
                   snapshot.definition->contractId);
}

bool CompanyContractsManager::ClaimContract(std::string_view contractId) {
    RefreshContracts();
    const std::shared_ptr<CompanyContractState> state = FindState(contractId);
    const std::optional<CompanyContractSnapshot> before = SnapshotOf(state);
    if (!before || !before->IsClaimable())
        return false;

    // Marked before the rewards are applied, since they can raise signals: a listener that claims
    // the same contract again must not be paid a second time.
    state->claimed = true;
    ApplyRewards(*before->definition, *this);
    SaveProgress();

    // Taken anew so that listeners receive the contract as claimed.
    const CompanyContractSnapshot claimed(before->definition, state);
    onContractClaimed();
    ContractClaimed(claimed);
    AnnounceChange();
    // Comes last because it can move or complete other contracts, whose signals then follow those
    // of the claim.
    Report(CompanyContractObjectiveType::CompletedRewardsClaimed, EnumName(claimed.definition->cadence));
    return true;
}

int CompanyContractsManager::ClaimAllCompletedContracts() {
    // Ids are copied before the first claim, because claiming can change the sets. A contract that
    // a listener has claimed in the meantime is not counted: of 3 ids, one claimed that way leaves
    // a result of 2.
    std::vector<std::string> claimable;
    for (const ContractSet& set : sets)
        for (const CompanyContractSnapshot& snapshot : GetSnapshots(set.cadence))
            if (snapshot.IsClaimable())
                claimable.push_back(snapshot.state->contractId);

    int claimed = 0;
    for (const std::string& contractId : claimable)
        claimed += ClaimContract(contractId) ? 1 : 0;
    return claimed;
}

// Tokens

int CompanyContractsManager::RerollTokens(CompanyContractCadence cadence) {
    return Prefs().GetInt(ContractKeysOf(cadence).rerollTokens);
}

int CompanyContractsManager::ResetTokens(CompanyContractCadence cadence) {
    return Prefs().GetInt(ContractKeysOf(cadence).resetTokens);
}

// A negative amount takes tokens away, though the stored count stops at 0.
void CompanyContractsManager::GrantTokens(CompanyContractRewardType token, int amount) {
    if (const std::optional<std::string_view> key = TokenKeyOf(token)) {
        AddToken(*key, amount);
        AnnounceChange();
    }
}

void CompanyContractsManager::AddToken(std::string_view key, int delta) {
    AddToStoredCount(key, delta);
    Service<CareerEvents>().contractsSaved();
    AnnounceChange();
}

// Claims by id, so the states must still be in their set when this is called: both token methods
// pay before they swap anything out. Each claim raises signals, so the list passed in must not be
// the live one.
void CompanyContractsManager::PayClaimable(const ContractSet::States& states) {
    for (const std::shared_ptr<CompanyContractState>& state : states)
        if (const std::optional<CompanyContractSnapshot> snapshot = SnapshotOf(state);
            snapshot && snapshot->IsClaimable())
            ClaimContract(state->contractId);
}

bool CompanyContractsManager::TryUseRerollToken(CompanyContractCadence cadence, int slot) {
    RefreshContracts();
    ContractSet& set = SetOf(cadence);
    // Checked after the refresh, which may have changed the number of slots. With 3 states, slot 2
    // is accepted and slot 3 refused.
    if (!catalog || slot < 0 || slot >= std::ssize(set.states) || RerollTokens(cadence) <= 0)
        return false;
    const ContractSet::States drawn = set.DrawOthers(*catalog, 1, Time().UtcNow());
    if (drawn.empty())
        return false;

    // Paying and spending the token call listeners, after which the slot's number can no longer be trusted.
    const std::shared_ptr<CompanyContractState> rerolled = set.states[slot];
    PayClaimable({rerolled});
    AddToken(ContractKeysOf(cadence).rerollTokens, -1);
    std::ranges::replace(set.states, rerolled, drawn.front());
    SaveProgress();
    AnnounceChange();
    return true;
}

bool CompanyContractsManager::TryUseResetToken(CompanyContractCadence cadence) {
    RefreshContracts();
    if (ResetTokens(cadence) <= 0)
        return false;
    // Must come before the draw: with the same salt on the same day the seed is the same too, and
    // the token could buy the set that is already there. The salt stays raised even if the draw
    // turns out empty.
    IncrementGenerationSalt();
    ContractSet& set = SetOf(cadence);
    ContractSet::States drawn = catalog ? set.DrawWholeSet(*catalog, Time().UtcNow()) : ContractSet::States();
    if (drawn.empty())
        return false;

    // A copy, because listeners to the claims may alter the set's own list during the loop.
    PayClaimable(ContractSet::States(set.states));
    AddToken(ContractKeysOf(cadence).resetTokens, -1);
    set.states = std::move(drawn);
    SaveProgress();
    AnnounceReset(cadence);
    AnnounceChange();
    return true;
}

// Debugging

void CompanyContractsManager::ForceReset(CompanyContractCadence cadence) {
    // Unlike a reset token, this costs nothing and does not first pay contracts that are done and
    // unclaimed.
    if (!catalog)
        return;
    IncrementGenerationSalt();
    SetOf(cadence).Redraw(*catalog, Time().UtcNow());
    SaveProgress();
    AnnounceReset(cadence);
    AnnounceChange();
}

void CompanyContractsManager::DebugGrantTestTokens() {
    GrantDailyRerollTokens(3);
    GrantDailyResetTokens(1);
    GrantWeeklyRerollTokens(2);
    GrantWeeklyResetTokens(1);
    AnnounceChange();
}

// Writes the state directly, so no progress or completion signal is raised and no completion is
// reported to other contracts. The contract is left to be claimed.
void CompanyContractsManager::DebugCompleteFirstDaily() {
    const std::vector<CompanyContractSnapshot> daily = GetDailySnapshots();
    if (daily.empty())
        return;
    CompanyContractState& first = *SetOf(Daily).states.front();
    first.progress = daily.front().targetAmount;
    first.completed = true;
    SaveProgress();
    AnnounceChange();
}

// Signals

void CompanyContractsManager::AnnounceProgress(std::span<const CompanyContractSnapshot> changed) {
    // Two passes, so every progress signal precedes the first completion. If one event moves A and
    // completes B, listeners get progress for A, progress for B, completion of B and then a single
    // change.
    for (const CompanyContractSnapshot& snapshot : changed)
        ContractProgressChanged(snapshot);
    for (const CompanyContractSnapshot& snapshot : changed) {
        if (!snapshot.isComplete)
            continue;
        onContractCompleted();
        ContractCompleted(snapshot);
        if (logDebugMessages)
            LogInfo("CompanyContractsManager: Completed {}.", snapshot.definition->title);
    }
    AnnounceChange();
}

void CompanyContractsManager::AnnounceChange() {
    onContractsChanged();
    ContractsChanged();
}

void CompanyContractsManager::AnnounceReset(CompanyContractCadence cadence) {
    onContractReset();
    ContractSetReset(cadence);
}

} // namespace drennholt
