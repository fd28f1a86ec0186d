/*
 * Keeps skin ownership in step across a set in memory, a flag in the preferences and a flag in the
 * cloud. One table ties each skin's code to its cloud key, and both kinds of lookup search it.
 * Seeding fills gaps in the cloud from the preferences, loading copies the cloud over the other
 * two, and resolving merges a single key. Each of these paths also applies the rule that the
 * best-value skin brings the cartographer.
 */
#include "game/profile/cloud/CloudSkins.h"

#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <array>

namespace drennholt {

struct CloudSkins::Skin {
    /// Also the key of its flag in the preferences.
    std::string_view code;
    // Cannot be derived from the code: NURSE lives under "surgeonSkin". Changing either string
    // cuts the link to flags already saved under it.
    std::string_view cloudKey;
    std::string_view logLabel = cloudKey;
};

namespace {

using Skin = CloudSkins::Skin;

constexpr Skin kMega{"MEGA", "megaBoostSkin", "MegaBoost"};
constexpr Skin kBestValue{"BESTVALUE", "bestValueSkin", "BestValueSkin"};
constexpr Skin kCartographer{"CARTOGRAPHER", "cartographerSkin", "CartographerSkin"};

constexpr std::array<Skin, 15> kSkins{{
    kMega,
    {"STUDENT", "studentSkin", "StudentSkin"},
    kBestValue,
    kCartographer,
    {"NURSE", "surgeonSkin", "SurgeonSkin"},
    {"PRIEST", "priestSkin", "PriestSkin"},
    {"GIRL", "hunterGirlSkin", "HunterGirlSkin"},
    {"GOTH", "gothGirlSkin"},
    {"DETECTIVE", "detectiveSkin"},
    {"VACATION", "vacationSkin", "VacationSkin"},
    {"CULTIST", "cultistSkin"},
    {"MINER", "minerSkin", "MinerSkin"},
    {"BANANA", "bananaSkin", "BananaSkin"},
    {"HALLOWEEN2025", "halloween2025"},
    {"SANTA", "santa", "SantaSkin"},
}};

const Skin* FindSkin(std::string_view Skin::* field, std::string_view value) {
    // The comparison is exact, case included, so codes have to be normalised before they get here.
    const auto* found = std::ranges::find(kSkins, value, field);
    return found == kSkins.end() ? nullptr : found;
}

bool IsStoredAsOwned(std::string_view code) {
    return Prefs().GetInt(code) == 1;
}

bool IsOwnedInCloud(const Skin& skin) {
    return Cloud().Get<bool>(skin.cloudKey).value_or(false);
}

} // namespace

bool CloudSkins::Set(std::string_view code, bool isOwned) {
    const Skin* skin = FindSkin(&Skin::code, code);
    if (!skin)
        return false;
    Write(*skin, isOwned);
    // Only a grant carries over. Setting BESTVALUE to false leaves the cartographer as it was.
    if (code == kBestValue.code && isOwned)
        Write(kCartographer, true);
    return true;
}

bool CloudSkins::IsOwned(std::string_view code) const {
    const bool asksPreferences = code == kMega.code || code == kBestValue.code || code == kCartographer.code;
    return owned.contains(code) || (asksPreferences && IsStoredAsOwned(code));
}

// The set holds views, so it takes the skin's own code and not the caller's, whose text may be
// gone later.
void CloudSkins::Remember(const Skin& skin, bool isOwned) {
    if (isOwned)
        owned.insert(skin.code);
    else
        owned.erase(skin.code);
}

void CloudSkins::Write(const Skin& skin, bool isOwned) {
    Remember(skin, isOwned);
    Cloud().Set(skin.cloudKey, isOwned);
    Prefs().SetInt(skin.code, isOwned ? 1 : 0);
    PlayerPrefsSaveScheduler::RequestSave();
}

void CloudSkins::Seed() {
    // Both places count, because the best-value key may already be in the cloud while the
    // cartographer's is missing. The cartographer is then seeded as owned even if this device has
    // neither.
    const bool hasBestValue = IsStoredAsOwned(kBestValue.code) || IsOwnedInCloud(kBestValue);
    for (const Skin& skin : kSkins) {
        const bool isOwned = IsStoredAsOwned(skin.code) || (skin.code == kCartographer.code && hasBestValue);
        if (SeedKey(skin.cloudKey, isOwned))
            LogDebug("CloudSaveManager: Seeded missing cloud key {} with local value {}.", skin.code,
                     TrueOrFalse(isOwned));
    }
}

void CloudSkins::Load() {
    // A missing key reads as not owned and clears the preference, so seeding has to come first or
    // skins known only to this device would be lost. The cartographer's corrected flag goes back
    // to the cloud too.
    for (const Skin& skin : kSkins)
        Write(skin, IsOwnedInCloud(skin) || (skin.code == kCartographer.code && IsOwnedInCloud(kBestValue)));
    LogDebug("CloudSaveManager: Loaded skins from cloud successfully.");
}

void CloudSkins::Resolve(const std::string& key) {
    const Skin* skin = FindSkin(&Skin::cloudKey, key);
    if (!skin)
        return;
    const bool isCartographer = skin->code == kCartographer.code;
    // Even when both sides say false, the cartographer comes out true if the best-value skin is
    // owned.
    const std::optional<bool> isOwned =
        ResolveToEither(key, skin->logLabel, isCartographer && IsOwned(kBestValue.code));
    if (!isOwned)
        return;

    // The other flags reach the preferences with the load that follows.
    Remember(*skin, *isOwned);
    // The cartographer's key may have no conflict of its own, or may have been resolved before the
    // best-value one, so it is granted here as well.
    if (isCartographer || (skin->code == kBestValue.code && *isOwned))
        Write(kCartographer, *isOwned);
}

} // namespace drennholt
