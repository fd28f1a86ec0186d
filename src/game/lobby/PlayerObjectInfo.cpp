/*
 * Writes a player's name, level and rank into three labels and puts defaults in place of values
 * that cannot be shown; a missing label is logged and leaves the others working.
 */
#include "game/lobby/PlayerObjectInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/career/level/CompanyLevelLocalization.h"
#include "game/career/level/CompanyRankDefinition.h"
#include "game/profile/PlayerNameValidator.h"

#include <algorithm>

namespace drennholt {

void PlayerObjectInfo::SetPlayerName(std::string_view name) {
    if (!playerNameText)
        return LogError("PlayerObjectInfo.SetPlayerName: playerNameText is not assigned.");
    PlayerNameValidator::ApplyToText(playerNameText.Get(), name, "Unknown");
}

void PlayerObjectInfo::SetCompanyProgress(int level, std::string_view rankId, std::string_view rankName) {
    SetCompanyLevel(level);
    SetCompanyRank(rankId, rankName);
}

void PlayerObjectInfo::SetCompanyLevel(int level) {
    if (!playerLevelText)
        return LogError("PlayerObjectInfo.SetCompanyLevel: playerLevelText is not assigned.");
    // Levels start at 1 on the screen, so 0 or a negative level is shown as 1.
    playerLevelText->SetText(CompanyLevelLocalization::FormatCompanyLevel(std::max(1, level)));
}

void PlayerObjectInfo::SetCompanyRank(std::string_view rankId, std::string_view rankName) {
    if (!playerRankText)
        return LogError("PlayerObjectInfo.SetCompanyRank: playerRankText is not assigned.");
    // Id and name fall back separately: a given id with a blank name keeps the id and takes only
    // the default name.
    playerRankText->SetText(CompanyLevelLocalization::GetRankName(
        IsBlank(rankId) ? kUnrankedId : rankId, IsBlank(rankName) ? kUnrankedName : rankName));
}

} // namespace drennholt
