/*
 * Works out from a track and a total of XP everything a screen shows about a career, so that the
 * numbers of one snapshot all belong to the same total.
 */
#include "game/career/level/CompanyLevelSnapshot.h"

namespace drennholt {

CompanyLevelSnapshot CompanyLevelSnapshot::Of(const CompanyCareerTrack& track, int totalCxp) {
    // The level is derived once from the total, and the cost, the ranks and the maximum flag all
    // follow from it.
    const int level = track.GetLevelForTotalCxp(totalCxp);
    return {
        .totalCxp = totalCxp,
        .companyLevel = level,
        .maxCompanyLevel = track.LiveMaxCompanyLevel(),
        .cxpIntoCurrentLevel = track.GetCxpIntoCurrentLevel(totalCxp),
        .cxpRequiredForNextLevel = track.GetCxpRequiredForLevel(level),
        .cxpToNextLevel = track.GetCxpToNextLevel(totalCxp),
        .progressToNextLevel01 = track.GetProgressToNextLevel01(totalCxp),
        .isAtMaxCompanyLevel = level >= track.LiveMaxCompanyLevel(),
        .currentRank = track.GetRankForLevel(level),
        .nextRank = track.GetNextRankAfterLevel(level),
    };
}

std::string CompanyLevelSnapshot::CurrentRankName() const {
    return currentRank ? currentRank->RankName() : std::string(kUnrankedName);
}

// Empty above the highest rank, whereas a missing current rank still gets a name.
std::string CompanyLevelSnapshot::NextRankName() const {
    return nextRank ? nextRank->RankName() : "";
}

} // namespace drennholt
