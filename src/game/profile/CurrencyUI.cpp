/*
 * Copies the wallet balance that currencyType names into a label, at start and again each frame.
 */
#include "game/profile/CurrencyUI.h"

#include "game/profile/CurrencyManager.h"

namespace drennholt {

void CurrencyUI::OnCreate() {
    if (!currencyText)
        currencyText = Object().Get<Label>();
}

void CurrencyUI::UpdateCurrency() {
    // Looking the wallet up anew on each call lets a label created before it catch up later.
    const CurrencyManager* wallet = CurrencyManager::instance();
    if (!currencyText || !wallet)
        return;
    if (currencyType == kGold)
        currencyText->SetText(std::to_string(wallet->GetGoldCurrency()));
    else if (currencyType == kSilver)
        currencyText->SetText(std::to_string(wallet->GetSilverCurrency()));
}

} // namespace drennholt
