#include "game/career/level/CompanyLevelRewardDefinition.h"

#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/career/level/CompanyLevelLocalization.h"
#include "game/profile/CurrencyManager.h"

namespace drennholt {

namespace {

void PayIntoPreferences(std::string_view missing, std::string_view key, int amount, std::string_view name) {
    AddToStoredCount(key, amount);
    LogWarning("CompanyLevelRewardDefinition: {} missing. Added {} {} directly to the preferences.", missing,
               amount, name);
}

} // namespace

std::string CompanyLevelRewardDefinition::RewardName() const {
    return TextOr(rewardName, EnumName(rewardType));
}

std::string CompanyLevelRewardDefinition::GetDisplayText(int amount) const {
    return fmt::format("{}{} {}", showPlusPrefix ? "+" : "", std::max(0, amount),
                       GetDisplayName(useUppercaseName));
}

std::string CompanyLevelRewardDefinition::GetDisplayName(bool upper) const {
    return CompanyLevelLocalization::GetRewardName(this, upper);
}

void CompanyLevelRewardDefinition::Claim(int amount) const {
    if (amount <= 0)
        return;

    // The cast holds only while both enums share their numbers. TokenKeyOf gives no key for a type
    // that is not a token, and that sends Silver and Gold on to the wallet below.
    const auto token = static_cast<CompanyContractRewardType>(rewardType);
    if (const std::optional<std::string_view> tokenKey = TokenKeyOf(token)) {
        if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
            contracts->GrantTokens(token, amount);
        else
            PayIntoPreferences("CompanyContractsManager", *tokenKey, amount, RewardName());
        return;
    }

    // Whatever is neither a token nor Gold is paid as Silver.
    const std::string_view currency = rewardType == CompanyLevelRewardType::Gold ? kGold : kSilver;
    if (CurrencyManager* wallet = CurrencyManager::instance())
        wallet->RewardCurrency(currency, amount, "gameplay");
    else
        PayIntoPreferences("CurrencyManager", currency, amount, currency);
}

// Positions count, not just validity: with maxRewards 2, a list whose only valid grant is the
// third gives false, since that grant would not be paid.
bool HasClaimableReward(const RewardGrants& grants, int maxRewards) {
    const auto firstValid = std::ranges::find_if(grants, &CompanyLevelRewardGrantDefinition::IsValid);
    return firstValid != grants.end() && firstValid - grants.begin() < maxRewards;
}

} // namespace drennholt
