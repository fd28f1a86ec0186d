#pragma once

#include "engine/scene/Singleton.h"
#include "game/profile/ProfileKeys.h"

#include <string_view>

namespace drennholt {

/// What the wallet tells the rest of the game. A device's service, so it is there before the wallet is.
struct WalletEvents {
    /// With gold and silver, as soon as a change is in the preference store: for the cloud's copy.
    Signal<int, int> balancesSaved;

    // With the currency and an amount above 0, when all else about the change is done.
    Signal<std::string_view, int> earned;
    Signal<std::string_view, int> spent;
};

/// The player's gold and silver. `type` is exactly `kGold` or `kSilver`; any other, or a negative amount, is
/// refused with a warning.
class CurrencyManager : public Component, public Singleton<CurrencyManager> {
public:
    /// A balance stops at the 32-bit limit.
    void RewardCurrency(std::string_view type, int amount, std::string_view analyticsSource);
    /// False, and nothing changes, unless the balance covers the amount.
    bool SpendCurrency(std::string_view type, int amount, std::string_view analyticsSource);

    /// Takes balances that are stored already: it writes nothing and tells nobody but the labels.
    void ApplyLoadedCurrency(int newGold, int newSilver);

    int GetGoldCurrency() const { return goldCurrency; }
    int GetSilverCurrency() const { return silverCurrency; }

    void UpdateCurrencyUI() const;

private:
    void OnCreate() override;
    void OnStart() override { UpdateCurrencyUI(); }

    /// None when the request is refused.
    int* BalanceToChange(std::string_view type, int amount);
    void SaveCurrency() const;

    int goldCurrency = 0;
    int silverCurrency = 0;
};

} // namespace drennholt
