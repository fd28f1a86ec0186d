/*
 * Tests how a career saved in the cloud is merged with the one cached on the device, and how a
 * record is applied to the profile. Contract sets of the same period are merged slot by slot;
 * otherwise one set is taken whole. A base, the state both sides started from, keeps shared
 * progress from being counted twice. The helpers build states and turn them into JSON, so that
 * expected and merged sets are compared as text.
 */
#include "CareerTest.h"
#include "game/career/cloud/CompanyContractsCloudSaveData.h"
#include "game/career/cloud/CompanyLevelCloudSaveData.h"
#include "game/career/cloud/ContractMerge.h"
#include "game/career/contracts/ContractKeys.h"

#include <climits>

namespace drennholt {
namespace {

using ContractsRecord = CompanyContractsCloudSaveData;
using LevelRecord = CompanyLevelCloudSaveData;
using CloudRecordsTest = CareerTest;

// The targets bear on the results: progress stops at 10 for `a`, `b` and `c`, while `kinds` counts
// different targets and `same` needs a single target repeated.
constexpr auto kCatalog = R"(
dailyContracts:
  - {contractId: a, objective: {targetAmount: 10}}
  - {contractId: b, objective: {targetAmount: 10}}
  - {contractId: c, objective: {targetAmount: 10}}
  - {contractId: kinds, objective: {targetAmount: 4, countUniqueTargetIds: true}}
  - {contractId: same, objective: {targetAmount: 6, requireSameTargetId: true}}
)";

std::string Json(ContractStates states) {
    return CompanyContractStateListWrapper{std::move(states)}.ToJson();
}

CompanyContractState State(std::string id, int progress, UtcTicks assignedAt = 0) {
    return {.contractId = std::move(id), .progress = progress, .assignedAtUtcTicks = assignedAt};
}

// Progress of 10 is the target of `a`, `b` and `c`, so this is what a merged state of theirs looks
// like once complete.
CompanyContractState Done(std::string id, bool claimed = false) {
    return {.contractId = std::move(id), .progress = 10, .completed = true, .claimed = claimed};
}

CompanyContractState Kinds(int progress, Lines seen) {
    return {.contractId = "kinds", .progress = progress, .uniqueProgressValues = std::move(seen)};
}

CompanyContractState Same(int progress, std::vector<CompanyContractProgressBucket> buckets) {
    return {.contractId = "same", .progress = progress, .targetProgressBuckets = std::move(buckets)};
}

TEST_F(CloudRecordsTest, SetsOfOnePeriodMergeSlotBySlotWithinTheInvariants) {
    // With no base, both sides' progress is added: 3 + 5 = 8, under the cloud's spelling of the id
    // and the later time. A negative count adds nothing, and 7 + INT_MAX stops at the target of 10
    // rather than overflowing. A claim implies completion, so it fills the progress as well.
    const struct {
        const char* name;
        // Buckets are added per target, and the best one is the progress: `cup` has 1 + 4 = 5,
        // which beats `tv` with 3. Blank targets are dropped. In the last case `c` wins the first
        // slot and takes in its progress from the cached second slot, 2 + 3 = 5. That second slot
        // then goes to `b`, although the cached `c` there is later.
        ContractStates cloud, cached, merged;
    } cases[] = {
        {"progress adds up", {State("a", 3, 1)}, {State("A", 5, 2)}, {State("a", 8, 2)}},
        {"but not below nothing", {State("a", -3)}, {State("a", 5)}, {State("a", 5)}},
        {"and completes at the target", {State("a", 7)}, {State("a", INT_MAX)}, {Done("a")}},
        {"a claim stays", {State("a", 1)}, {{.contractId = "a", .claimed = true}}, {Done("a", true)}},
        {"the later contract wins", {State("a", 9, 1)}, {State("b", 0, 2)}, {State("b", 0, 2)}},
        {"or else the cloud's", {State("a", 1)}, {State("b", 9)}, {State("a", 1)}},
        {"the longer list's end", {State("a", 1)}, {State("a", 1), Done("b")}, {State("a", 2), Done("b")}},
        {"a target counts once",
         {Kinds(2, {"tv", "cup"})},
         {Kinds(2, {"TV", " ", "relic"})},
         {Kinds(3, {"tv", "cup", "relic"})}},
        {"the best bucket counts",
         {Same(3, {{"tv", 3}, {"cup", 1}})},
         {Same(4, {{"CUP", 4}, {"", 9}})},
         {Same(5, {{"tv", 3}, {"cup", 5}})}},
        {"no contract takes two slots",
         {State("c", 2, 5), State("b", 4)},
         {State("a", 1), State("c", 3, 6)},
         {State("c", 5, 6), State("b", 4)}},
    };
    const auto catalog = FromYaml<CompanyContractCatalog>(kCatalog);
    // Neither set is given a period, so the two count as being of the same one.
    for (const auto& [name, cloud, cached, merged] : cases)
        EXPECT_EQ(MergeCompanyContractStateListJson({Json(cloud)}, {Json(cached)}, std::nullopt, *catalog),
                  Json(merged))
            << name;
}

TEST_F(CloudRecordsTest, WhatBothSidesStartedFromCountsOnce) {
    // The result is the base plus what each side gained since: 3 + (4 - 3) + (5 - 3) = 6. A base
    // drawn at another time is ignored, so the third case adds up in full to 4 + 5 = 9.
    const struct {
        const char* name;
        // Buckets have their own base for each target: `tv` gets 3 + 1 + 0 = 4 and `cup` 1 + 0 + 1
        // = 2, so the progress is 4. Targets that are counted once need no subtraction, as joining
        // the lists already drops the repeats.
        ContractStates base, cloud, cached, merged;
    } cases[] = {
        {"each side's progress since", {State("a", 3)}, {State("a", 4)}, {State("a", 5)}, {State("a", 6)}},
        {"and one side's alone", {State("a", 3)}, {State("a", 3)}, {State("a", 5)}, {State("a", 5)}},
        {"only of the same draw",
         {State("a", 3, 1)},
         {State("a", 4, 2)},
         {State("a", 5, 2)},
         {State("a", 9, 2)}},
        {"per target",
         {Same(3, {{"tv", 3}, {"cup", 1}})},
         {Same(4, {{"tv", 4}, {"cup", 1}})},
         {Same(3, {{"tv", 3}, {"cup", 2}})},
         {Same(4, {{"tv", 4}, {"cup", 2}})}},
        {"a target still once",
         {Kinds(1, {"tv"})},
         {Kinds(2, {"tv", "cup"})},
         {Kinds(2, {"tv", "cup"})},
         {Kinds(2, {"tv", "cup"})}},
    };
    const auto catalog = FromYaml<CompanyContractCatalog>(kCatalog);
    // The 7 is the period, the same for all three sets, which is what lets the base count.
    for (const auto& [name, base, cloud, cached, merged] : cases)
        EXPECT_EQ(MergeCompanyContractStateListJson({Json(cloud), 7}, {Json(cached), 7},
                                                    StoredContractSet{Json(base), 7}, *catalog),
                  Json(merged))
            << name;
    // A base of another period holds none of these draws.
    EXPECT_EQ(MergeCompanyContractStateListJson({Json({State("a", 4)}), 7}, {Json({State("a", 5)}), 7},
                                                StoredContractSet{Json({State("a", 3)}), 6}, *catalog),
              Json({State("a", 9)}));
}

TEST_F(CloudRecordsTest, OtherwiseTheLaterOrTheReadableSetIsTakenWhole) {
    const std::string little = Json({State("a", 1)});
    const std::string much = Json({State("a", 9)});
    // The later period wins even with less progress, but a blank set loses even when it is later.
    // Within one period, text that cannot be parsed or holds no states loses too.
    const std::pair<StoredContractSet, StoredContractSet> winnersAndLosers[] = {
        {{little, 2}, {much, 1}}, {{little, 1}, {" ", 2}}, {{little, 1}, {"{", 1}}, {{little, 1}, {"{}", 1}}};
    for (const auto& [winner, loser] : winnersAndLosers) {
        // Merged in both orders, because here the result must not depend on which side is the
        // cloud.
        EXPECT_EQ(MergeCompanyContractStateListJson(winner, loser, std::nullopt, {}), little);
        EXPECT_EQ(MergeCompanyContractStateListJson(loser, winner, std::nullopt, {}), little);
    }
}

TEST_F(CloudRecordsTest, TheContractsRecordKeepsTheLargerAndLaterOfEachField) {
    // Each set of states goes with its own reset time: the cached daily set is later, 2 against 1,
    // but the cloud's weekly set is, 9 against 8. Without a base the larger count of tokens is
    // kept, and a `multiplayerAvailable` of 7 is written as 1.
    const ContractsRecord cloud{1, 0, "old", "new", 1, 9, 1, 0, 3, 0, 2, false, 0, "20260106"};
    const ContractsRecord cached{1, 0, "new", "old", 2, 8, 0, 2, 1, 4, 5, true, 7, "20260105"};
    const ContractsRecord merged = ContractsRecord::Merge(cloud, cached, {});
    EXPECT_EQ(
        merged.ToJson(),
        R"({"version":1,"savedAtUtcTicks":0,"dailyStatesJson":"new","weeklyStatesJson":"new",)"
        R"("nextDailyResetUtcTicks":2,"nextWeeklyResetUtcTicks":9,"dailyRerollTokens":1,)"
        R"("dailyResetTokens":2,"weeklyRerollTokens":3,"weeklyResetTokens":4,"generationSalt":5,)"
        R"("hasMultiplayerAvailable":true,"multiplayerAvailable":1,"lastAutoCheckInUtcDate":"20260106"})");
    EXPECT_EQ(ContractsRecord::TryRead(merged.ToJson()), merged);

    // With what both started from, each side's gains and spends of tokens are kept.
    const ContractsRecord base{1, 0, "", "", 0, 0, 3, 3, 3, 3, 2};
    // Weekly rerolls come to 3 + (3 - 3) + (1 - 3) = 1 and weekly resets to 3 + (0 - 3) + (4 - 3)
    // = 1. Daily rerolls would be 3 - 2 - 3 = -2 and daily resets 3 - 3 - 1 = -1, so both stop at
    // 0.
    const ContractsRecord played = ContractsRecord::Merge(cloud, cached, base);
    EXPECT_EQ(std::tuple(played.dailyRerollTokens, played.dailyResetTokens, played.weeklyRerollTokens,
                         played.weeklyResetTokens, played.generationSalt),
              std::tuple(0, 0, 1, 1, 5));
}

TEST_F(CloudRecordsTest, InTheLevelRecordAClaimOnEitherSideEndsTheWait) {
    // Level 7 is claimed in both records and so no longer waits, although the cached one still
    // lists it as pending. Promotion 5 waits in the cloud but was claimed on the device, so it
    // stops waiting as well. Levels 0 and -1 are dropped, and 8 is listed once.
    const LevelRecord cloud{1, 0, 900, 100, {8, 0}, {7}, {5}, {}};
    const LevelRecord cached{1, 0, 1200, 50, {7, 9, 8}, {-1, 2, 7}, {10}, {5}};
    const LevelRecord merged = LevelRecord::Merge(cloud, cached, {});
    EXPECT_EQ(merged.ToJson(),
              R"({"version":1,"savedAtUtcTicks":0,"totalCxp":1200,"maxTrackedCompanyLevel":100,)"
              R"("levelRewardPendingLevels":[8,9],"levelRewardClaimedLevels":[7,2],)"
              R"("promotionRewardPendingLevels":[10],"promotionRewardClaimedLevels":[5]})");
    EXPECT_EQ(LevelRecord::TryRead(merged.ToJson()), merged);

    // Both earned since 800: 100 and 400.
    EXPECT_EQ(LevelRecord::Merge(cloud, cached, LevelRecord{.totalCxp = 800}).totalCxp, 1300);
}

TEST_F(CloudRecordsTest, ApplyingKeepsTheProfileSoundWhateverTheRecordSays) {
    AddCareer().AddCompanyXP(50);
    // Something for the record to overwrite: applying replaces the profile, so level 3 must no
    // longer wait afterwards.
    kLevelRewardLedger.SetFlags(3, /*pending=*/true, /*claimed=*/false);
    LevelRecord::TryRead(
        R"({"totalCxp":-5,"levelRewardPendingLevels":[7,101],"levelRewardClaimedLevels":[7]})")
        ->Apply();
    // Level 7 is both pending and claimed in the record, and only the claim is left.
    EXPECT_EQ(LevelRecord::FromLocalState(),
              (LevelRecord{.savedAtUtcTicks = Time().UtcNow(), .levelRewardClaimedLevels = {7}}));
    // Asks the ledger itself, so the check does not rest on which levels `FromLocalState` lists.
    EXPECT_FALSE(kLevelRewardLedger.IsPending(101));

    ContractsRecord::TryRead(
        R"({"dailyRerollTokens":-1,"weeklyResetTokens":4294967296,"multiplayerAvailable":0})")
        ->Apply();
    EXPECT_EQ(CompanyContractsManager::DailyRerollTokens(), 0);
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would be 0, so this shows that it
    // is clamped instead.
    EXPECT_EQ(CompanyContractsManager::WeeklyResetTokens(), INT_MAX);
    // The record lacks `hasMultiplayerAvailable`, and its 0 alone does not mark multiplayer as
    // unavailable.
    EXPECT_TRUE(IsMultiplayerMarkedAvailable());

    // Fields may be left out, as above, but one of the wrong type, or a level that is not whole,
    // spoils the entire record.
    for (const char* text : {"", "{", "[]", R"({"totalCxp":"1"})", R"({"levelRewardClaimedLevels":[1.5]})"})
        EXPECT_FALSE(LevelRecord::TryRead(text)) << text;
}

} // namespace
} // namespace drennholt
