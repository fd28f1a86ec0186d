/*
 * Exchanges gold for silver: the gold is spent first, and the silver is credited only once that
 * has succeeded.
 */
#include "game/store/SilverShop.h"

#include "game/profile/CurrencyManager.h"
#include "game/store/StoreEvents.h"

namespace drennholt {

void SilverShop::Buy(Bundle bundle) {
    CurrencyManager& wallet = *CurrencyManager::instance();
    if (!wallet.SpendCurrency(kGold, bundle.gold, "gameplay")) {
        LogInfo("Not enough gold to purchase {} silver.", bundle.silver);
        // The menu hears the currency that ran short, not the one being bought.
        Service<StoreEvents>().currencyShort(kGold);
        return;
    }
    wallet.RewardCurrency(kSilver, bundle.silver, "gameplay");
    LogInfo("Purchased {} Silver for {} Gold!", bundle.silver, bundle.gold);
}

} // namespace drennholt
