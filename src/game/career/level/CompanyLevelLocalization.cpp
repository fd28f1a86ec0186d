/*
 * Builds the texts for levels, ranks and rewards by pairing a term with an English fallback and
 * passing both to the translation lookup inherited from CareerLocalization. Labels go through
 * GetUi, which adds the common prefix, while ranks and rewards have prefixes of their own. It
 * holds no state, so each call looks its text up anew.
 */
#include "game/career/level/CompanyLevelLocalization.h"

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "game/career/contracts/CompanyContractLocalization.h"

#include <fmt/core.h>

namespace drennholt {

std::string CompanyLevelLocalization::GetUi(std::string_view termName, std::string_view fallback,
                                            bool upper) {
    return GetTranslationIn("CompanyLevel/UI/", termName, fallback, upper);
}

std::string CompanyLevelLocalization::GetFallbackEmployeeName(std::string_view fallback) {
    return GetUi("FallbackEmployee", TextOr(fallback, "EMPLOYEE"));
}

std::string CompanyLevelLocalization::GetRankName(std::string_view rankId, std::string_view fallback) {
    // A blank id would leave only the bare prefix as a term, so the fallback is returned without a
    // lookup.
    return IsBlank(rankId) ? std::string(fallback)
                           : GetTranslationIn("CompanyLevel/Ranks/", rankId, fallback);
}

std::string CompanyLevelLocalization::GetRankName(const CompanyRank& rank) {
    // Having no rank still goes through the lookup under its own id, so that text can be
    // translated too.
    return rank ? GetRankName(rank->RankId(), rank->RankName()) : GetRankName(kUnrankedId, kUnrankedName);
}

std::string CompanyLevelLocalization::FormatCompanyLevel(int level) {
    constexpr std::string_view kPattern = "LVL {0:00}";
    constexpr int kHighestShown = 99;
    const int shown = std::clamp(level, 0, kHighestShown);
    // A translated pattern may be malformed. The built-in one then takes over with the same
    // clamped number, so 120 still shows as "LVL 99" and -3 as "LVL 00".
    return TryFormat(GetUi("LevelFormat", kPattern), {shown}, GetCurrentCulture())
        .value_or(Format(kPattern, {shown}));
}

std::string CompanyLevelLocalization::FormatCxpProgress(int currentCxp, int requiredCxp) {
    return fmt::format("{} / {} {}", std::max(0, currentCxp), std::max(0, requiredCxp), GetCxpShortName());
}

std::string CompanyLevelLocalization::FormatMaxCxp() {
    // The short name in the fallback is already translated, but a translation of MaxCxp replaces
    // the whole phrase, short name included.
    return GetUi("MaxCxp", fmt::format("MAX {}", GetCxpShortName()));
}

std::string CompanyLevelLocalization::GetCxpShortName() {
    return GetUi("CxpShort", "CXP");
}

std::string CompanyLevelLocalization::GetLevelUpHeadline() {
    // The term here is the full text itself, without the "CompanyLevel/UI/" prefix, so GetUi would
    // not find it.
    return GetTranslation("COMPANY LEVEL UP", "Your Company Level Increased");
}

std::string CompanyLevelLocalization::GetPromotionHeadline() {
    return GetTranslation("PROMOTION!", "Promotion!");
}

std::string CompanyLevelLocalization::GetPromotionApprovedStamp(std::string_view fallback) {
    return GetTranslation("PROMOTION APPROVED", TextOr(fallback, "Promotion Approved"));
}

std::string CompanyLevelLocalization::GetRewardTermName(CompanyLevelRewardType type) {
    // The cast carries over the number, not the name. Both enums must therefore give the same
    // reward the same value, and a type added to one needs its match in the other.
    return CompanyContractLocalization::GetRewardTermName(static_cast<CompanyContractRewardType>(type));
}

std::string CompanyLevelLocalization::GetRewardName(const CompanyLevelRewardDefinition* reward, bool upper) {
    if (!reward)
        return "";
    return GetTranslationIn("CompanyLevel/Rewards/", GetRewardTermName(reward->RewardType()),
                            reward->RewardName(), upper);
}

} // namespace drennholt
