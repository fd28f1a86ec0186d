#pragma once

#include "engine/core/Color.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace drennholt {

/// What somebody below the lowest rank is called.
inline constexpr std::string_view kUnrankedId = "unclassified_contractor";
inline constexpr std::string_view kUnrankedName = "Unclassified Contractor";

/// One rung of the career's ladder.
struct CompanyRankDefinition {
    /// The id and the name travel to the others in a room, in fields of this many characters.
    static constexpr std::size_t kLongestName = 16;

    const std::string& RankId() const { return rankId; }
    const std::string& RankName() const { return rankName; }
    int UnlockCompanyLevel() const { return std::max(1, unlockCompanyLevel); }
    const std::string& RankBadgeSprite() const { return rankBadgeSprite; }
    Color BadgeAccentColor() const { return badgeAccentColor; }
    const std::string& PromotionNotice() const { return promotionNotice; }
    const std::string& InternalMemo() const { return internalMemo; }

    /// Names the rank's term, and stands for it in the lobby and in analytics.
    std::string rankId = "intern";
    /// In English. Screens go through `CompanyLevelLocalization`.
    std::string rankName = "Intern";
    int unlockCompanyLevel = 1;
    /// A texture's name, such as "icons/rank_intern"; empty for none.
    std::string rankBadgeSprite;
    Color badgeAccentColor{0.93f, 0.76f, 0.33f};
    std::string promotionNotice = "Your access card has been updated.";
    std::string internalMemo = "Temporary access granted. Liability waiver active.";
};

/// Empty for no rank.
using CompanyRank = std::shared_ptr<const CompanyRankDefinition>;

} // namespace drennholt
