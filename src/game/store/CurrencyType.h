#pragma once

#include "game/profile/ProfileKeys.h"

namespace drennholt {

/// What a price is paid in.
enum class CurrencyType { Silver = 0, Gold = 1 };

/// The wallet's name for it.
constexpr std::string_view CurrencyText(CurrencyType currency) {
    return currency == CurrencyType::Gold ? kGold : kSilver;
}

} // namespace drennholt
