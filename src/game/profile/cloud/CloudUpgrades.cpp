/*
 * Copies upgrade levels between the cloud and the preferences, under identical keys, and holds no
 * state of its own. Seeding reads the preferences, loading overwrites them, and a merge puts the
 * higher level in both places.
 */
#include "game/profile/cloud/CloudUpgrades.h"

#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

#include <array>

namespace drennholt {

namespace {

constexpr std::string_view kUpgradeKeyPrefix = "UpgradeLevel_";

/// Saved profiles hold these, so "strenght" stays.
constexpr std::array kUpgradeKeys{
    "UpgradeLevel_speed",           "UpgradeLevel_stamina",        "UpgradeLevel_strenght",
    "UpgradeLevel_locator",         "UpgradeLevel_inventorysize",  "UpgradeLevel_extraprofit",
    "UpgradeLevel_flashlightrange", "UpgradeLevel_sanity",         "UpgradeLevel_sprintboost",
    "UpgradeLevel_health",          "UpgradeLevel_noisereduction", "UpgradeLevel_extrainsurance",
};

} // namespace

void CloudUpgrades::Seed() {
    for (const std::string_view key : kUpgradeKeys)
        if (SeedKey<std::int64_t>(key, Prefs().GetInt(key)))
            LogDebug("CloudSaveManager: Seeded missing cloud upgrade {} with local value {}.", key,
                     ReadInt(key));
}

void CloudUpgrades::Load() {
    for (const std::string_view key : kUpgradeKeys) {
        // A key that the cloud lacks reads as 0 and would wipe the level, so seeding must come
        // before loading.
        Prefs().SetInt(key, ReadInt(key));
        LogDebug("CloudSaveManager: Loaded {} -> {}", key, ReadInt(key));
    }
    PlayerPrefsSaveScheduler::RequestSave();
    LogDebug("CloudSaveManager: Loaded upgrade levels from cloud.");
}

void CloudUpgrades::Resolve(const std::string& key) {
    // Keys of the other sections end here.
    if (!key.starts_with(kUpgradeKeyPrefix))
        return;
    if (const std::optional<int> level = ResolveToLarger(key))
        Prefs().SetInt(key, *level);
}

} // namespace drennholt
