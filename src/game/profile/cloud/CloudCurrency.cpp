/*
 * Keeps the gold and silver balances the same in the preference store, the wallet and the cloud.
 * Whatever the source, a new pair goes through `ApplyCurrencyState`, which stores it and then has
 * the wallet take it from the store. `Seed` must run before `Load`, since `Load` reads a key
 * missing from the cloud as 0. Cloud balances are checked as 64-bit numbers before they are
 * narrowed to the wallet's `int`.
 */
#include "game/profile/cloud/CloudCurrency.h"

#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <limits>

// A balance has the same key in the cloud as in the preferences.

namespace drennholt {

void CloudCurrency::ApplyStoredBalances() {
    // Without a wallet nothing is lost: the balances stay in the preference store.
    if (CurrencyManager* wallet = CurrencyManager::instance())
        wallet->ApplyLoadedCurrency(Prefs().GetInt(kGold), Prefs().GetInt(kSilver));
}

void CloudCurrency::ApplyCurrencyState(int gold, int silver) {
    // Written before `ApplyStoredBalances`, which reads them back from the store; the other way
    // round the wallet would get the old balances.
    Prefs().SetInt(kGold, gold);
    Prefs().SetInt(kSilver, silver);
    PlayerPrefsSaveScheduler::RequestSave();
    ApplyStoredBalances();
}

void CloudCurrency::Set(int gold, int silver) {
    ApplyCurrencyState(gold, silver);
    Cloud().Set(kGold, gold);
    Cloud().Set(kSilver, silver);
}

void CloudCurrency::Seed() {
    for (const std::string_view key : {kGold, kSilver})
        if (SeedKey<std::int64_t>(key, Prefs().GetInt(key)))
            LogDebug("CloudSaveManager: Seeded missing cloud {} with local value {}.", key, ReadInt(key));
}

namespace {

bool IsHoldable(std::int64_t balance) {
    return balance >= 0 && balance <= std::numeric_limits<int>::max();
}

void WarnUnholdable(std::string_view key, std::int64_t balance) {
    LogWarning("CloudSaveManager: Refused the cloud's {} of {}, which no wallet can hold; keeping {}.", key,
               balance, Prefs().GetInt(key));
}

} // namespace

std::optional<int> CloudCurrency::ReadBalance(std::string_view key) {
    // Read at full width, so that 3000000000 is seen to be too large and refused, where an `int`
    // could not show it.
    const std::int64_t balance = Cloud().Get<std::int64_t>(key).value_or(0);
    if (IsHoldable(balance))
        return static_cast<int>(balance);
    WarnUnholdable(key, balance);
    return std::nullopt;
}

void CloudCurrency::Load() {
    int balances[2] = {};
    for (int index = 0; const std::string_view key : {kGold, kSilver}) {
        const std::optional<int> balance = ReadBalance(key);
        // The loop's order of keys fixes the places: gold is 0 and silver 1, as the unpacking
        // below expects.
        balances[index++] = balance.value_or(Prefs().GetInt(key));
        // The device's balance goes back up, so that no other device takes the refused one either.
        if (!balance)
            Cloud().Set(key, std::int64_t{Prefs().GetInt(key)});
    }
    const auto [gold, silver] = balances;
    ApplyCurrencyState(gold, silver);
    LogDebug("CloudSaveManager: Loaded currency from cloud -> gold:{} silver:{}", gold, silver);
}

void CloudCurrency::Resolve(const std::string& key) {
    if (key != kGold && key != kSilver)
        return;
    const auto sides = Cloud().Conflict<std::int64_t>(key);
    if (!sides)
        return;

    // The device's side stands if the cloud's cannot be held. Otherwise, from a common balance of
    // 100, a cloud of 150 and a device of 70 give 150 + 70 - 100 = 120. With 20 and 30 the sum is
    // -50, which the clamp makes 0.
    std::int64_t merged = sides->cached;
    if (!IsHoldable(sides->cloud))
        WarnUnholdable(key, sides->cloud);
    else if (sides->base && IsHoldable(*sides->base))
        merged = AddBothChanges(sides->cloud, sides->cached, *sides->base);
    else
        merged = std::max(sides->cloud, sides->cached);
    // Both may have spent the same coins; neither can leave the wallet owing.
    merged = std::clamp<std::int64_t>(merged, 0, std::numeric_limits<int>::max());

    Cloud().Set(key, merged);
    LogInfo("Resolved conflict for {}: Cloud={}, Local={}, Final={}", key, sides->cloud, sides->cached,
            merged);
    const int balance = static_cast<int>(merged);
    // A conflict concerns one key, so the other currency is passed back unchanged from the store.
    ApplyCurrencyState(key == kGold ? balance : Prefs().GetInt(kGold),
                       key == kSilver ? balance : Prefs().GetInt(kSilver));
}

} // namespace drennholt
