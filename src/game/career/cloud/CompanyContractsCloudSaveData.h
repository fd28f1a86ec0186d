#pragma once

#include "engine/core/Utc.h"

#include <optional>
#include <string>
#include <string_view>

namespace drennholt {

/// All the contracts' preferences as one value of the cloud.
struct CompanyContractsCloudSaveData {
    static constexpr std::string_view kCloudKey = "companyContractsV1";
    static constexpr std::string_view kLogName = "company contracts";
    static constexpr std::string_view kLogTitle = "Company contracts";

    static CompanyContractsCloudSaveData FromLocalState();
    /// Writes the preferences, and has the contracts' manager read them again.
    void Apply() const;

    /// None for a text that is blank, or, with a warning, for one that cannot be read.
    static std::optional<CompanyContractsCloudSaveData> TryRead(std::string_view text);
    std::string ToJson() const;

    /// `base` is what both sides started from. Each token count keeps what both sides gained and spent since
    /// then, and the sets are merged by `MergeCompanyContractStateListJson`; with no base, the larger count
    /// and the sum of the progress. The salt is the larger, each date the later. Merely starting the game
    /// draws contracts and checks in, so a side that has done no more than that since brings only that: its
    /// old progress is not counted again, its old tokens do not come back, and its draw takes no slot from
    /// the side that was played.
    static CompanyContractsCloudSaveData Merge(CompanyContractsCloudSaveData cloud,
                                               CompanyContractsCloudSaveData cached,
                                               const std::optional<CompanyContractsCloudSaveData>& base);

    bool operator==(const CompanyContractsCloudSaveData&) const = default;

    int version = 1;
    UtcTicks savedAtUtcTicks = 0;
    /// Each is the text of a `CompanyContractStateListWrapper`.
    std::string dailyStatesJson;
    std::string weeklyStatesJson;
    UtcTicks nextDailyResetUtcTicks = 0;
    UtcTicks nextWeeklyResetUtcTicks = 0;
    int dailyRerollTokens = 0;
    int dailyResetTokens = 0;
    int weeklyRerollTokens = 0;
    int weeklyResetTokens = 0;
    int generationSalt = 0;
    /// Whether the next field says anything.
    bool hasMultiplayerAvailable = false;
    int multiplayerAvailable = 1;
    /// "20261226"
    std::string lastAutoCheckInUtcDate;
};

} // namespace drennholt
