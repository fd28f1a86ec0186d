#pragma once

#include "engine/core/Utc.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

/// The company XP and the levels' reward flags as one value of the cloud.
struct CompanyLevelCloudSaveData {
    static constexpr std::string_view kCloudKey = "companyLevelV1";
    static constexpr std::string_view kLogName = "company level";
    static constexpr std::string_view kLogTitle = "Company level";
    /// Flags of higher levels are neither carried nor cleared.
    static constexpr int kLastTrackedLevel = 100;

    static CompanyLevelCloudSaveData FromLocalState();
    /// Writes the preferences, and gives the level's manager the total.
    void Apply() const;

    /// None for a text that is blank, or, with a warning, for one that cannot be read.
    static std::optional<CompanyLevelCloudSaveData> TryRead(std::string_view text);
    std::string ToJson() const;

    /// Both sides' flags, and a total that keeps the XP that each side gained since `base`, the record that
    /// both started from; with no base, the larger total. A reward that either side has claimed no longer
    /// waits.
    static CompanyLevelCloudSaveData Merge(const CompanyLevelCloudSaveData& cloud,
                                           const CompanyLevelCloudSaveData& cached,
                                           const std::optional<CompanyLevelCloudSaveData>& base);

    bool operator==(const CompanyLevelCloudSaveData&) const = default;

    int version = 1;
    UtcTicks savedAtUtcTicks = 0;
    int totalCxp = 0;
    int maxTrackedCompanyLevel = kLastTrackedLevel;
    std::vector<int> levelRewardPendingLevels;
    std::vector<int> levelRewardClaimedLevels;
    std::vector<int> promotionRewardPendingLevels;
    std::vector<int> promotionRewardClaimedLevels;
};

} // namespace drennholt
