/*
 * Walks through a contract's rewards and sends each to the system that keeps it: currency to the
 * wallet or the stored counts, XP to the level manager, and the rest back to the contracts manager
 * as tokens.
 */
#include "game/career/contracts/ContractRewards.h"

#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/profile/CurrencyManager.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

void PayCurrency(std::string_view currency, int amount, ContractRecorder& contracts) {
    if (CurrencyManager* wallet = CurrencyManager::instance()) {
        wallet->RewardCurrency(currency, amount, "gameplay");
        return;
    }
    AddToStoredCount(currency, amount);
    // Must follow the addition, since it reads both balances back from the preferences to announce
    // them.
    Service<WalletEvents>().balancesSaved(Prefs().GetInt(kGold), Prefs().GetInt(kSilver));
    contracts.RecordCurrencyEarned(currency, amount);
}

void PayXp(int amount, CompanyContractCadence cadence) {
    // The cadence decides only the source under which the XP is booked, not its amount.
    const CompanyXpSource source = cadence == CompanyContractCadence::Weekly
                                       ? CompanyXpSource::CompanyContractsWeekly
                                       : CompanyXpSource::CompanyContractsDaily;
    if (CompanyLevelManager* career = CompanyLevelManager::instance())
        career->AwardCompanyXP(amount, source, "Company Contracts");
}

} // namespace

void ApplyRewards(const CompanyContractDefinition& contract, CompanyContractsManager& contracts) {
    for (const auto& [type, amount] : contract.rewards) {
        // Without this, a reward of 0 paid without a wallet would still be recorded as 1 earned.
        if (amount <= 0)
            continue;
        switch (type) {
        case CompanyContractRewardType::Silver: PayCurrency(kSilver, amount, contracts); break;
        case CompanyContractRewardType::Gold: PayCurrency(kGold, amount, contracts); break;
        case CompanyContractRewardType::CompanyXP: PayXp(amount, contract.cadence); break;
        // Every type not named above is treated as a token.
        default: contracts.GrantTokens(type, amount);
        }
    }
}

} // namespace drennholt
