/*
 * Fixes the parts that decide which contracts a date brings: the random generator, the seed, the
 * reset times and the weighted draw. The date and the salts make a seed, the seed starts the
 * generator, and the generator picks among the contracts that are unlocked and not excluded.
 * Because the steps build on each other, a change in the generator or the seed alters which
 * contracts are drawn, so the expected values are written out. The draw tests read salts and
 * unlock flags from Prefs and levels from the career manager.
 */
#include "game/career/contracts/ContractDraw.h"

#include "CareerTest.h"
#include "game/career/contracts/ContractCalendar.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/career/contracts/SubtractiveRandom.h"

#include <climits>

namespace drennholt {
namespace {

using enum CompanyContractCadence;
using testing::UnorderedElementsAre;

// A seed and its negative give the same samples, and INT_MIN, which has no positive counterpart,
// behaves like INT_MAX.
TEST(SubtractiveRandomTest, ASeedGivesTheSameSamplesForGood) {
    struct Row {
        int seed, first, hundredth;
    };
    // The large seeds are the ones whose table overflows.
    for (const auto [seed, first, hundredth] : {Row{0, 1'559'595'546, 147'143'111},
                                                {1, 534'011'718, 262'918'833},
                                                {-1, 534'011'718, 262'918'833},
                                                {2'000'000'000, 224'431'583, 1'309'394'790},
                                                {INT_MAX, 1'559'595'546, 147'143'111},
                                                {INT_MIN, 1'559'595'546, 147'143'111}}) {
        SubtractiveRandom random(seed);
        EXPECT_EQ(random.NextSample(), first) << seed;
        // Samples 2 to 99 are thrown away, so the next one is the hundredth.
        for (int sample = 2; sample < 100; ++sample)
            random.NextSample();
        EXPECT_EQ(random.NextSample(), hundredth) << seed;
    }
}

TEST(ContractCalendarTest, TheSeedComesFromTheDateAndTheSaltsAndWraps) {
    const UtcTicks monday = ToTicks({2025, 1, 6, 23, 59, 59});
    EXPECT_EQ(CreateGenerationSeed(Daily, monday, 0, 0), 52'869'192);
    EXPECT_EQ(CreateGenerationSeed(Weekly, monday, 0, 0), 52'750'989);
    // The third argument weighs 31 and the fourth 1, so 4 and 1 add 125 to the plain daily seed.
    EXPECT_EQ(CreateGenerationSeed(Daily, monday, 4, 1), 52'869'192 + 4 * 31 + 1);
    // 52869192 + INT_MAX passes the int range by 52869192, which wraps to INT_MIN + 52869191.
    EXPECT_EQ(CreateGenerationSeed(Daily, monday, 0, INT_MAX), INT_MIN + 52'869'191);
}

TEST(ContractCalendarTest, WeeksAroundNewYear) {
    // Weeks turn on Monday, not on 1 January: Sunday 3 January 2021 is still in week 53 and the
    // Monday after it starts week 1. Late on a Sunday still counts as the old week.
    for (const auto& [date, week] : {std::pair{UtcDate{2024, 12, 30}, 53},
                                     {{2025, 1, 1}, 1},
                                     {{2025, 1, 6}, 2},
                                     {{2021, 1, 3, 23}, 53},
                                     {{2021, 1, 4}, 1},
                                     {{2023, 1, 1}, 52},
                                     {{2026, 1, 4, 23}, 1},
                                     {{2026, 1, 5}, 2}})
        EXPECT_EQ(GetIsoWeekNumber(ToTicks(date)), week) << FormatDayKey(ToTicks(date));
}

TEST(ContractCalendarTest, TheNextResetIsAlwaysAhead) {
    const CompanyContractCatalog usual;
    // Hours outside the day are brought to its nearest end, so -3 acts as 0 and 25 as 23.
    const CompanyContractCatalog odd{
        .dailyResetHourUtc = -3, .weeklyResetDayUtc = Weekday::Sunday, .weeklyResetHourUtc = 25};
    struct Row {
        const CompanyContractCatalog& catalog;
        CompanyContractCadence cadence;
        const char *now, *next;
    };
    // The 5th is a Monday.
    for (const Row& row : {Row{usual, Daily, "2026-01-05T07:59:59Z", "2026-01-05T08:00:00Z"},
                           {usual, Daily, "2026-01-05T08:00:00Z", "2026-01-06T08:00:00Z"},
                           {usual, Weekly, "2026-01-04T23:00:00Z", "2026-01-05T08:00:00Z"},
                           {usual, Weekly, "2026-01-05T07:59:59Z", "2026-01-05T08:00:00Z"},
                           {usual, Weekly, "2026-01-05T09:00:00Z", "2026-01-12T08:00:00Z"},
                           {odd, Daily, "2026-01-05T09:00:00Z", "2026-01-06T00:00:00Z"},
                           {odd, Weekly, "2026-01-05T09:00:00Z", "2026-01-11T23:00:00Z"}})
        EXPECT_EQ(FormatIso8601(CalculateNextResetUtc(row.catalog, row.cadence, *ParseIso8601(row.now))),
                  row.next);
}

class ContractDrawTest : public CareerTest {
protected:
    // The date and cadence are fixed, so only the catalogue, the count, the exclusions and what is
    // stored in Prefs can change the result. Ids come back in the order drawn.
    static Lines Draw(std::string_view catalog, int count, const Lines& excluded = {}) {
        Lines ids;
        for (const CompanyContractState& state : GenerateContractStates(
                 *FromYaml<CompanyContractCatalog>(catalog), Daily, count, ToTicks({2025, 1, 6}), excluded))
            ids.push_back(state.contractId);
        return ids;
    }
};

TEST_F(ContractDrawTest, ADateDrawsKnownContractsByWeight) {
    constexpr auto kCatalog = R"(dailyContracts: [
        {contractId: a}, {contractId: b, weight: 3}, {contractId: c, weight: 0.5},
        {contractId: d, weight: 2}, {contractId: e}, {contractId: f, weight: 4}])";
    EXPECT_EQ(Draw(kCatalog, 4), (Lines{"f", "a", "b", "e"}));
    // Exclusion ignores case, so "B" removes b. With f gone as well, the draw runs over the
    // remaining four and gives a different order.
    EXPECT_EQ(Draw(kCatalog, 2, {"B", "f"}), (Lines{"d", "a"}));
    // The salt is part of the seed, so raising it gives the same date another set.
    IncrementGenerationSalt();
    EXPECT_EQ(Draw(kCatalog, 4), (Lines{"d", "b", "f", "a"}));

    Prefs().SetInt(kGenerationSaltKey, INT_MAX);
    // The salt wraps to INT_MIN instead of stopping, so a further reset still changes the seed.
    IncrementGenerationSalt();
    EXPECT_EQ(Prefs().GetInt(kGenerationSaltKey), INT_MIN);
}

TEST_F(ContractDrawTest, DrawsOnlyWhatIsUnlocked) {
    // Asking for 12 out of six returns whatever is eligible, so the checks below are about the
    // conditions and not about chance. A weight of 0 keeps a contract out for good.
    constexpr auto kCatalog = R"(dailyContracts: [
        {contractId: never, weight: 0},
        {contractId: floor, minimumCompanyLevel: 2},
        {contractId: level, unlockRequirements: [{requirementType: CompanyLevelAtLeast, requiredValue: 3}]},
        {contractId: met, unlockRequirements: [{requirementType: EnemyIntelUnlocked, key: Hound}]},
        {contractId: count, unlockRequirements: [{requirementType: PlayerPrefsIntAtLeast, key: Hound}]},
        {contractId: team, unlockRequirements: [{requirementType: CustomFlag},
                                                {requirementType: MultiplayerAvailable}]}])";
    // No level holds anything back while there is no level manager.
    EXPECT_THAT(Draw(kCatalog, 12), UnorderedElementsAre("floor", "level", "team"));

    AddCareer().AddCompanyXP(138);
    // Level 2 is enough for "floor" but not for "level". Storing 0 under the key already satisfies
    // the intel condition, which only needs the key to exist, while the count condition needs a
    // larger value.
    Prefs().SetInt("Hound", 0);
    CompanyContractsManager::SetMultiplayerAvailable(false);
    EXPECT_THAT(Draw(kCatalog, 12), UnorderedElementsAre("floor", "met"));

    // 138 + 195 = 333 is exactly level 3, which frees "level", and a stored 1 now meets the count
    // condition.
    Career().AddCompanyXP(195);
    Prefs().SetInt("Hound", 1);
    EXPECT_THAT(Draw(kCatalog, 12), UnorderedElementsAre("floor", "level", "met", "count"));
}

} // namespace
} // namespace drennholt
