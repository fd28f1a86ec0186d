/*
 * Keeps a ladder of daily rewards in the preferences: an amount for each slot, the number
 * collected and the moment of the next renewal. Enabling the component loads that ladder or draws
 * a new one, then starts a routine that refreshes the countdown every second and renews the ladder
 * when its time is up. A press of the button grants the next slot in order. The stored count is
 * also the index of that slot, so progress carries over when the component is disabled and enabled
 * again.
 */
#include "game/store/RewardAdSystem.h"

#include "engine/scene/Device.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/profile/AdsSystem.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

using namespace reward_ladder;

constexpr std::string_view kCollectedKey = "CollectedRewards";
constexpr std::string_view kResetKey = "RewardResetAtTicks";
/// Written by the ladder before the reset was kept in ticks.
constexpr std::string_view kLegacyResetKey = "RewardPrefsKey";
constexpr std::string_view kPlacement = "daily_rewards";

std::string ValueKey(int slot) {
    return fmt::format("RewardsValue_{}", slot);
}

UtcTicks Now() {
    return Time().UtcNow();
}

} // namespace

template <class... Args>
void RewardAdSystem::Note(fmt::format_string<Args...> format, Args&&... args) const {
    // The message is formatted only in debug mode, so the calls cost little otherwise.
    if (debugMode)
        LogInfo("[RewardAdSystem] {}", fmt::format(format, std::forward<Args>(args)...));
}

void RewardAdSystem::OnCreate() {
    BecomeInstance();
    if (rewardButton)
        rewardButton->clicked.Connect(this, &RewardAdSystem::OnWatchAdButtonPressed);
}

void RewardAdSystem::OnEnable() {
    // Must come first: the button reads `isRewardAvailable` and the cycle compares the clock with
    // `nextResetTimeUtc`, and both are set here.
    LoadOrInitRewards();
    UpdateButtonInteractivity();
    StartCycle();
}

void RewardAdSystem::OnDisable() {
    cycle.Stop();
    cycle = {};
}

void RewardAdSystem::StartCycle() {
    // Keeps a second cycle from starting beside the first, as `DebugForceResetNow` calls this
    // while one may be running.
    if (!cycle.IsRunning())
        cycle = StartRoutine(HandleRewardCycle());
}

int RewardAdSystem::Collected() const {
    return Prefs().GetInt(kCollectedKey);
}

void RewardAdSystem::LoadOrInitRewards() {
    std::optional<UtcTicks> resetAt;
    if (Prefs().Has(kResetKey)) {
        resetAt = ParseTicks(Prefs().GetString(kResetKey));
    } else if (Prefs().Has(kLegacyResetKey)) {
        // The old ladder kept the moment that it was set up.
        if (const std::optional<UtcTicks> setUp = ParseIso8601(Prefs().GetString(kLegacyResetKey)))
            if (*setUp <= kMaxUtcTicks - kCycle) {
                // The check above keeps this sum within `kMaxUtcTicks`. The result is stored under
                // the new key at once, so the old one is not consulted on the next load.
                resetAt = *setUp + kCycle;
                Prefs().SetString(kResetKey, fmt::format("{}", *resetAt));
            }
    }
    const int collected = Collected();
    // A moment further off than one cycle was not written by this ladder.
    const bool sound = resetAt && *resetAt <= Now() + kCycle && collected >= 0 && collected <= kSlots;
    // Damaged and expired ladders both start afresh. `sound` is tested first, since `resetAt` may
    // hold nothing when it is false.
    if (!sound || Now() >= *resetAt) {
        // A first run has no reset key and an expired ladder is still sound, so neither is logged
        // as damage.
        if (Prefs().Has(kResetKey) && !sound)
            LogWarning("The daily rewards were damaged, and start again.");
        SetupRewards();
        return;
    }
    nextResetTimeUtc = *resetAt;
    for (int slot = 0; slot < kSlots; ++slot)
        rewards[slot] = Prefs().GetInt(ValueKey(slot));
    isRewardAvailable = collected < kSlots;
    AssignRewardsUI();
}

void RewardAdSystem::SetupRewards() {
    for (int slot = 0; slot < kSlots; ++slot) {
        rewards[slot] = Rng().Range(kRanges[slot].minimum, kRanges[slot].maximum + 1);
        Prefs().SetInt(ValueKey(slot), rewards[slot]);
    }
    Prefs().SetInt(kCollectedKey, 0);
    // Counted from now and not from the old moment, so a player who returns after several cycles
    // gets one new ladder with a full cycle ahead.
    nextResetTimeUtc = Now() + kCycle;
    Prefs().SetString(kResetKey, fmt::format("{}", nextResetTimeUtc));
    isRewardAvailable = true;
    AssignRewardsUI();
    UpdateButtonInteractivity();
    PlayerPrefsSaveScheduler::RequestSave();
    Note("New rewards until {}", FormatIso8601(nextResetTimeUtc));
}

void RewardAdSystem::AssignRewardsUI() const {
    // Slots are collected in order, so the count alone marks them: with 2 collected, slots 0 and 1
    // get the rewarded look and later ones the other.
    const int collected = Collected();
    for (int slot = 0; slot < kSlots; ++slot) {
        if (Label* value = rewardValues[slot].Get())
            value->SetText(fmt::format("{}", rewards[slot]));
        if (Image* coin = rewardImages[slot].Get())
            coin->sprite = CurrencyOf(slot) == kGold ? goldCoinSprite : silverCoinSprite;
        (slot < collected ? rewardedImage : unrewardedImage).ApplyTo(backgroundImages[slot].Get());
    }
    UpdateTimerText();
}

void RewardAdSystem::UpdateTimerText() const {
    if (resetTimerText)
        resetTimerText->SetText(FormatCountdown(nextResetTimeUtc - Now()));
}

void RewardAdSystem::UpdateButtonInteractivity() const {
    if (rewardButton)
        rewardButton->interactable = Collected() < kSlots && isRewardAvailable;
}

Routine RewardAdSystem::HandleRewardCycle() {
    // It goes on after the last slot, so that a finished ladder is renewed on time.
    while (true) {
        // Tested before the first wait, so a renewal that is due does not have to wait a second.
        if (Now() >= nextResetTimeUtc) {
            SetupRewards();
            UpdateButtonInteractivity();
        }
        UpdateTimerText();
        co_await Seconds(1);
    }
}

void RewardAdSystem::OnWatchAdButtonPressed() {
    if (!isRewardAvailable)
        return;
    const AdsSystem* ads = AdsSystem::instance();
    const bool ready = ads && ads->IsRewardedAvailable();
    // `ready` only goes into this event. The reward below is granted whatever its value, and no ad
    // is shown in between.
    FirebasePlayerAnalytics::TrackAdEvent("rewarded", "requested", "daily_reward", kPlacement, "", ready);
    FirebasePlayerAnalytics::TrackAdEvent("rewarded", "suppressed", kAdFreeStatus, kPlacement, "", false);
    RewardReceivedSafe();
    UpdateButtonInteractivity();
}

void RewardAdSystem::RewardReceivedSafe() {
    // The count doubles as the index into `rewards`, so one outside the ladder is turned away
    // before anything is granted.
    const int slot = Collected();
    if (slot < 0 || slot >= kSlots) {
        isRewardAvailable = false;
        UpdateButtonInteractivity();
        return;
    }
    GiveReward(slot);
    Prefs().SetInt(kCollectedKey, slot + 1);
    PlayerPrefsSaveScheduler::RequestSave();
    // After the last slot `slot + 1` equals `kSlots`, and the button stays off until
    // `SetupRewards` sets the flag again.
    isRewardAvailable = slot + 1 < kSlots;
    AssignRewardsUI();
}

void RewardAdSystem::GiveReward(int slot) const {
    const std::string_view currency = CurrencyOf(slot);
    const int amount = rewards[slot];
    CurrencyManager::instance()->RewardCurrency(currency, amount, "daily_reward_ad");
    FirebasePlayerAnalytics::TrackEvent("qv_daily_reward", {FirebasePlayerAnalytics::P("slot", slot),
                                                            FirebasePlayerAnalytics::P("currency", currency),
                                                            FirebasePlayerAnalytics::P("amount", amount)});
    // The claim also counts towards the contracts, when their manager exists.
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->RecordDailyRewardSlotClaimed();
    Note("Granted {} {}", amount, currency);
}

void RewardAdSystem::DebugForceResetNow() {
    Prefs().Remove(kResetKey);
    Prefs().Remove(kCollectedKey);
    for (int slot = 0; slot < kSlots; ++slot)
        Prefs().Remove(ValueKey(slot));
    PlayerPrefsSaveScheduler::RequestSave();
    // Draws new amounts and writes back every key removed above, with a full cycle from now. A
    // cycle that is already running goes on with the new moment.
    SetupRewards();
    StartCycle();
}

} // namespace drennholt
