/*
 * Builds the translation terms for contract texts and supplies the line to fall back on. Titles
 * and objectives take the term from the contract's id and the fallback from its definition.
 * Rewards take both from one table, `WordsFor`, so a new reward type needs its words only there.
 * The longer texts are put together from the shorter getters.
 */
#include "game/career/contracts/CompanyContractLocalization.h"

#include "engine/core/Text.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

constexpr std::string_view kFallbackTitle = "Company Contract";

struct RewardWords {
    std::string term;
    std::string fallback;
    std::string shortTerm;
    std::string shortFallback;
};

// The long term is the enum's name, so renaming an enumerator also changes the term that
// translations are filed under. The daily and weekly tokens share the short terms "Reroll" and
// "Reset", and with them one short translation.
RewardWords WordsFor(CompanyContractRewardType type) {
    using enum CompanyContractRewardType;
    // A value without a name uses its number, so 50 would give "50" as both term and fallback.
    const std::string name = TextOr(EnumName(type), std::to_string(static_cast<int>(type)));
    switch (type) {
    case CompanyXP: return {name, "CXP", name, "CXP"};
    case DailyRerollToken: return {name, "Daily Reroll Token", "Reroll", "Reroll"};
    case DailyResetToken: return {name, "Daily Reset Token", "Reset", "Reset"};
    case WeeklyRerollToken: return {name, "Weekly Reroll Token", "Reroll", "Reroll"};
    case WeeklyResetToken: return {name, "Weekly Reset Token", "Reset", "Reset"};
    // `Silver` and `Gold` end up here, as their enum names already are the English words.
    default: return {name, name, name, name};
    }
}

// The id "A1" with "Title" gives "CompanyContracts/A1/Title". The id goes in exactly as written,
// with no change of case, and a blank one gives no term at all.
std::string ContractTerm(std::string_view contractId, std::string_view text) {
    return IsBlank(contractId) ? "" : fmt::format("CompanyContracts/{}/{}", contractId, text);
}

} // namespace

std::string CompanyContractLocalization::GetUi(std::string_view name, std::string_view fallback, bool upper) {
    return GetTranslationIn("CompanyContracts/UI/", name, fallback, upper);
}

std::string CompanyContractLocalization::GetContractTitleTerm(std::string_view contractId) {
    return ContractTerm(contractId, "Title");
}

std::string CompanyContractLocalization::GetContractObjectiveTerm(std::string_view contractId) {
    return ContractTerm(contractId, "Objective");
}

std::string CompanyContractLocalization::GetContractTitle(const CompanyContractDefinition* definition) {
    if (!definition)
        return GetUi("FallbackTitle", kFallbackTitle);
    return GetTranslation(GetContractTitleTerm(definition->contractId),
                          TextOr(definition->title, kFallbackTitle));
}

std::string CompanyContractLocalization::GetContractObjective(const CompanyContractDefinition* definition) {
    // Fetched before the null check because it serves both ways out: alone when there is no
    // definition, and as the fallback when the definition's own text is blank.
    std::string anyObjective = GetUi("CompleteContract", "Complete the contract.");
    if (!definition)
        return anyObjective;
    return GetTranslation(GetContractObjectiveTerm(definition->contractId),
                          TextOr(definition->objectiveText, anyObjective));
}

std::string CompanyContractLocalization::GetRewardTermName(CompanyContractRewardType type) {
    return WordsFor(type).term;
}

std::string CompanyContractLocalization::GetRewardFallback(CompanyContractRewardType type) {
    return WordsFor(type).fallback;
}

std::string CompanyContractLocalization::GetShortRewardFallback(CompanyContractRewardType type) {
    return WordsFor(type).shortFallback;
}

std::string CompanyContractLocalization::GetRewardName(CompanyContractRewardType type) {
    return GetTranslationIn("CompanyContracts/Rewards/", GetRewardTermName(type), GetRewardFallback(type));
}

std::string CompanyContractLocalization::GetShortRewardName(CompanyContractRewardType type) {
    return ToDisplayUpper(GetTranslationIn("CompanyContracts/Rewards/Short/", WordsFor(type).shortTerm,
                                           GetShortRewardFallback(type)));
}

std::string CompanyContractLocalization::GetRewardDisplayText(const CompanyContractRewardDefinition& reward) {
    // A negative amount shows as "+0" and not as "+-5". `ReadReward` keeps catalogue amounts at 1
    // or more, but a reward built in code has no such bound.
    return fmt::format("+{} {}", std::max(0, reward.amount),
                       ToDisplayUpper(GetRewardName(reward.rewardType)));
}

} // namespace drennholt
