#pragma once

#include <string_view>

// Keys of the preference store that several folders use. Saved profiles hold them, so none may be respelt.
// A key that only one class reads and writes is declared with that class.

namespace drennholt {

// The two currencies: their names, and the keys of their balances.
inline constexpr std::string_view kGold = "gold";
inline constexpr std::string_view kSilver = "silver";

inline constexpr std::string_view kPlayerNamePrefKey = "PlayerName";
/// 1 once a valid name has been chosen.
inline constexpr std::string_view kChosenNamePrefKey = "ChoosenName";

/// The code of the equipped skin; missing or blank means `kDefaultSkin`.
inline constexpr std::string_view kCurrentSkinPrefKey = "currentUsingSkin";
inline constexpr std::string_view kDefaultSkin = "MAIN";

/// How often the main menu has been set up.
inline constexpr std::string_view kTimesPlayedPrefKey = "TimesPlayed";
/// 1 once the tutorial is done.
inline constexpr std::string_view kTutorialPrefKey = "Tutorial";

} // namespace drennholt
