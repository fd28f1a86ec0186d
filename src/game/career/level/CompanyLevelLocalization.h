#pragma once

#include "game/career/CareerLocalization.h"
#include "game/career/level/CompanyLevelRewardDefinition.h"
#include "game/career/level/CompanyRankDefinition.h"

#include <string>
#include <string_view>

namespace drennholt {

/// Every text of levels, ranks and their rewards, in the current language. Most terms lie under
/// "CompanyLevel/".
class CompanyLevelLocalization : public CareerLocalization {
public:
    /// A label of the career's screens.
    static std::string GetUi(std::string_view termName, std::string_view fallback, bool upper = false);
    /// For a player without a name.
    static std::string GetFallbackEmployeeName(std::string_view fallback = {});

    static std::string GetRankName(std::string_view rankId, std::string_view fallback);
    /// "Unclassified Contractor" for no rank.
    static std::string GetRankName(const CompanyRank& rank);

    /// "LVL 07". Levels show from 0 to 99.
    static std::string FormatCompanyLevel(int level);
    /// "42 / 195 CXP"
    static std::string FormatCxpProgress(int currentCxp, int requiredCxp);
    /// "MAX CXP"
    static std::string FormatMaxCxp();
    static std::string GetCxpShortName();

    static std::string GetLevelUpHeadline();
    static std::string GetPromotionHeadline();
    static std::string GetPromotionApprovedStamp(std::string_view fallback = {});

    static std::string GetRewardTermName(CompanyLevelRewardType type);
    /// Empty for no reward.
    static std::string GetRewardName(const CompanyLevelRewardDefinition* reward, bool upper);
};

} // namespace drennholt
