#pragma once

#include "game/career/contracts/CompanyContractDefinition.h"

#include <optional>
#include <string_view>

// Where the contracts are kept in the preferences.

namespace drennholt {

struct ContractSetKeys {
    /// Text: a `CompanyContractStateListWrapper`.
    std::string_view states;
    /// Text: UTC ticks in decimal.
    std::string_view nextReset;
    std::string_view rerollTokens;
    std::string_view resetTokens;
};

inline constexpr ContractSetKeys kDailyContractKeys{
    "CompanyContracts_DailyStates", "CompanyContracts_NextDailyResetUtcTicks",
    "CompanyContracts_DailyRerollTokens", "CompanyContracts_DailyResetTokens"};
inline constexpr ContractSetKeys kWeeklyContractKeys{
    "CompanyContracts_WeeklyStates", "CompanyContracts_NextWeeklyResetUtcTicks",
    "CompanyContracts_WeeklyRerollTokens", "CompanyContracts_WeeklyResetTokens"};

inline constexpr std::string_view kGenerationSaltKey = "CompanyContracts_GenerationSalt";
inline constexpr std::string_view kMultiplayerAvailableKey = "CompanyContracts_MultiplayerAvailable";
inline constexpr std::string_view kLastCheckInKey = "CompanyContracts_LastAutoCheckInUtcDate";

constexpr const ContractSetKeys& ContractKeysOf(CompanyContractCadence cadence) {
    return cadence == CompanyContractCadence::Weekly ? kWeeklyContractKeys : kDailyContractKeys;
}

/// None for a reward that is not a token.
std::optional<std::string_view> TokenKeyOf(CompanyContractRewardType type);

/// Adds to a stored count, which stays between 0 and the 32-bit limit, and requests a save.
void AddToStoredCount(std::string_view key, int delta);

/// True until the profile says otherwise.
bool IsMultiplayerMarkedAvailable();

} // namespace drennholt
