#pragma once

#include "game/career/level/CompanyCareerTrack.h"

#include <string>

namespace drennholt {

/// A career at one moment. The default one is that of a device without a track.
struct CompanyLevelSnapshot {
    static CompanyLevelSnapshot Of(const CompanyCareerTrack& track, int totalCxp);

    // In English.
    std::string CurrentRankName() const;
    std::string NextRankName() const;

    int totalCxp = 0;
    int companyLevel = 1;
    int maxCompanyLevel = CompanyLevelConstants::FirstVersionMaxLevel;
    int cxpIntoCurrentLevel = 0;
    /// The whole cost of the current level; 0 at the maximum.
    int cxpRequiredForNextLevel = 0;
    int cxpToNextLevel = 0;
    float progressToNextLevel01 = 0;
    bool isAtMaxCompanyLevel = false;
    CompanyRank currentRank;
    CompanyRank nextRank;
};

} // namespace drennholt
