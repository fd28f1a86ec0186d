/*
 * Holds the two balances in memory and carries each accepted change outward. BalanceToChange vets
 * the request and hands back the field to alter. The balances then go to the preferences and the
 * cloud's signal, the labels are redrawn, the change is tracked, and the earned or spent signal
 * comes last.
 */
#include "game/profile/CurrencyManager.h"

#include "game/profile/CurrencyUI.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

void CurrencyManager::OnCreate() {
    // An instance that does not become the lasting one leaves the stored balances unread.
    if (!BecomeLastingInstance())
        return;
    goldCurrency = Prefs().GetInt(kGold);
    silverCurrency = Prefs().GetInt(kSilver);
}

void CurrencyManager::RewardCurrency(std::string_view type, int amount, std::string_view analyticsSource) {
    int* balance = BalanceToChange(type, amount);
    if (!balance)
        return;

    *balance = SaturatingAdd(*balance, amount);
    SaveCurrency();
    UpdateCurrencyUI();
    FirebasePlayerAnalytics::TrackCurrencyEarned(type, amount, goldCurrency, silverCurrency, analyticsSource);
    // An amount of zero is accepted, saved and tracked, but raises no signal.
    if (amount > 0)
        Service<WalletEvents>().earned(type, amount);
}

bool CurrencyManager::SpendCurrency(std::string_view type, int amount, std::string_view analyticsSource) {
    int* balance = BalanceToChange(type, amount);
    // The null test must come first. Past this check the amount lies between 0 and the balance, so
    // the subtraction cannot go below zero: spending 50 of 50 leaves 0.
    if (!balance || *balance < amount) {
        FirebasePlayerAnalytics::TrackCurrencySpendFailed(type, amount, goldCurrency, silverCurrency,
                                                          analyticsSource);
        return false;
    }

    *balance -= amount;
    SaveCurrency();
    UpdateCurrencyUI();
    FirebasePlayerAnalytics::TrackCurrencySpent(type, amount, goldCurrency, silverCurrency, analyticsSource);
    if (amount > 0)
        Service<WalletEvents>().spent(type, amount);
    return true;
}

void CurrencyManager::ApplyLoadedCurrency(int newGold, int newSilver) {
    goldCurrency = newGold;
    silverCurrency = newSilver;
    UpdateCurrencyUI();
}

void CurrencyManager::UpdateCurrencyUI() const {
    for (CurrencyUI* label : World().FindAll<CurrencyUI>())
        label->UpdateCurrency();
}

int* CurrencyManager::BalanceToChange(std::string_view type, int amount) {
    if (type != kGold && type != kSilver) {
        LogWarning("CurrencyManager: refused the unknown currency \"{}\".", type);
        return nullptr;
    }
    if (amount < 0) {
        LogWarning("CurrencyManager: refused the negative amount {} of {}.", amount, type);
        return nullptr;
    }
    return type == kGold ? &goldCurrency : &silverCurrency;
}

void CurrencyManager::SaveCurrency() const {
    // Both are written whichever changed, so the store and the receivers below get a matching
    // pair.
    Prefs().SetInt(kGold, goldCurrency);
    Prefs().SetInt(kSilver, silverCurrency);
    PlayerPrefsSaveScheduler::RequestSave();

    const auto& balancesSaved = Service<WalletEvents>().balancesSaved;
    if (balancesSaved.HasReceivers())
        balancesSaved(goldCurrency, silverCurrency);
    else
        LogWarning("CurrencyManager: CloudSaveManager instance is null, cannot update cloud currency!");
}

} // namespace drennholt
