/*
 * Maps token rewards to their preference keys and reads or changes stored values that the
 * contracts share.
 */
#include "game/career/contracts/ContractKeys.h"

#include "engine/core/Math.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

std::optional<std::string_view> TokenKeyOf(CompanyContractRewardType type) {
    switch (type) {
    case CompanyContractRewardType::DailyRerollToken: return kDailyContractKeys.rerollTokens;
    case CompanyContractRewardType::DailyResetToken: return kDailyContractKeys.resetTokens;
    case CompanyContractRewardType::WeeklyRerollToken: return kWeeklyContractKeys.rerollTokens;
    case CompanyContractRewardType::WeeklyResetToken: return kWeeklyContractKeys.resetTokens;
    default: return std::nullopt;
    }
}

// Keeps the count between 0 and the largest int: 2 with a delta of -3 gives 0, and a sum that is
// too large stops at the limit.
void AddToStoredCount(std::string_view key, int delta) {
    Prefs().SetInt(key, std::max(0, SaturatingAdd(Prefs().GetInt(key), delta)));
    PlayerPrefsSaveScheduler::RequestSave();
}

// A key that was never written counts as available.
bool IsMultiplayerMarkedAvailable() {
    return Prefs().GetInt(kMultiplayerAvailableKey, 1) == 1;
}

} // namespace drennholt
