#include "game/profile/cloud/CloudCurrency.h"

#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

// A balance has the same key in the cloud as in the preferences.

namespace drennholt {

void CloudCurrency::ApplyStoredBalances() {
    if (CurrencyManager* wallet = CurrencyManager::instance())
        wallet->ApplyLoadedCurrency(Prefs().GetInt(kGold), Prefs().GetInt(kSilver));
}

void CloudCurrency::ApplyCurrencyState(int gold, int silver) {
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

void CloudCurrency::Load() {
    const int gold = ReadInt(kGold);
    const int silver = ReadInt(kSilver);
    ApplyCurrencyState(gold, silver);
    LogDebug("CloudSaveManager: Loaded currency from cloud -> gold:{} silver:{}", gold, silver);
}

void CloudCurrency::Resolve(const std::string& key) {
    if (key != kGold && key != kSilver)
        return;
    if (const std::optional<int> balance = ResolveToLarger(key))
        ApplyCurrencyState(key == kGold ? *balance : Prefs().GetInt(kGold),
                           key == kSilver ? *balance : Prefs().GetInt(kSilver));
}

} // namespace drennholt
