/*
 * Feeds small tables of events to TryApplyProgress and checks the contract's progress after each
 * one. A row pairs one objective with an ordered list of steps, and one state is carried through
 * the whole list, so a step's expectation builds on the steps before it. Each step checks three
 * things that must agree: the return value, the progress and the completed flag.
 */
#include "game/career/contracts/ContractProgress.h"

#include <gmock/gmock.h>

#include <climits>

namespace drennholt {
namespace {

using enum CompanyContractObjectiveType;

TEST(ContractProgressTest, EachKindOfObjectiveCountsInItsOwnWay) {
    struct Step {
        std::string target;
        int amount, value;
        // The running total, not the gain: a step that should be ignored repeats the number of the
        // step before.
        int progressAfter;
    };
    struct Row {
        const char* what;
        CompanyContractObjectiveDefinition objective;
        std::vector<Step> steps;
    };
    // In the row for the best single target, "a" reaches 3 while "b" stands at 2, so progress
    // stays 3. "B" shares the bucket of "b" and lifts it to 4, and one more makes 5. The last two
    // rows add INT_MAX to 5, which would overflow an int if it were not capped.
    const Row rows[] = {
        {"amounts, up to the target", {ItemSold, 5}, {{"a", 3, 0, 3}, {"b", 9, 0, 5}, {"c", 1, 0, 5}}},
        {"a target below 1", {ItemSold, 0}, {{"a", 4, 0, 1}}},
        {"values, of at least 1", {ItemSold, 99, true}, {{"a", 7, 40, 40}, {"a", 7, 0, 41}}},
        {"listed targets, however spelt",
         {ItemSold, 9, false, {"Level_0", "Gold Bar!"}},
         {{"level 0", 1, 0, 1}, {"GOLDBAR", 1, 0, 2}, {"level_8", 1, 0, 2}, {"", 1, 0, 2}}},
        {"a range of values",
         {.objectiveType = ItemSold, .targetAmount = 9, .minimumEventValue = 10, .maximumEventValue = 20},
         {{"", 1, 9, 0}, {"", 1, 10, 1}, {"", 1, 20, 2}, {"", 1, 21, 2}}},
        {"a cap of 0",
         {.objectiveType = ItemSold, .targetAmount = 9, .maximumAllowedValue = 0},
         {{"", 1, 1, 0}, {"", 1, 0, 1}}},
        {"different targets by kind",
         {DifferentItemTypesSold, 3},
         {{"Gold Bar", 5, 0, 1}, {"goldbar", 1, 0, 1}, {"!", 1, 0, 1}, {"Cup", 1, 0, 2}, {"TV", 1, 0, 3}}},
        {"different targets on request",
         {.objectiveType = ItemSold, .targetAmount = 3, .countUniqueTargetIds = true},
         {{"a", 2, 0, 1}, {"A", 2, 0, 1}}},
        {"the best single target",
         {.objectiveType = ItemSold, .targetAmount = 5, .requireSameTargetId = true},
         {{"a", 3, 0, 3}, {"b", 2, 0, 3}, {"", 1, 0, 3}, {"B", 2, 0, 4}, {"b", 1, 0, 5}}},
        {"the 32-bit limit", {ItemSold, INT_MAX}, {{"", 5, 0, 5}, {"", INT_MAX, 0, INT_MAX}}},
        {"the same in a bucket",
         {.objectiveType = ItemSold, .targetAmount = INT_MAX, .requireSameTargetId = true},
         {{"a", 5, 0, 5}, {"a", INT_MAX, 0, INT_MAX}}},
    };
    for (const auto& [what, objective, steps] : rows) {
        SCOPED_TRACE(what);
        CompanyContractState state;
        // An event of another kind must leave the fresh state alone, or the first step would start
        // above 0.
        EXPECT_FALSE(TryApplyProgress(state, objective, {Custom, steps[0].target, 1, steps[0].value}));
        for (const Step& step : steps) {
            // Worked out before the call, which changes state.progress.
            const bool shouldChange = step.progressAfter != state.progress;
            EXPECT_EQ(TryApplyProgress(state, objective,
                                       {objective.objectiveType, step.target, step.amount, step.value}),
                      shouldChange);
            EXPECT_EQ(state.progress, step.progressAfter);
            // Compared with TargetAmount() and not the raw field, because a targetAmount of 0
            // still takes a progress of 1.
            EXPECT_EQ(state.completed, step.progressAfter == objective.TargetAmount());
        }
    }
}

} // namespace
} // namespace drennholt
