/*
 * Pins the JSON text in which contract states are saved, and how forgiving the reader is. The
 * first test writes a filled state and a default one, compares the text exactly and reads it back.
 * The second sorts bad input into three outcomes: gaps that are read around, text that yields no
 * list, and text that throws ContractJsonError.
 */
#include "game/career/contracts/CompanyContractState.h"

#include <gmock/gmock.h>

#include <climits>

namespace drennholt {
namespace {

using StateList = CompanyContractStateListWrapper;

TEST(CompanyContractStateTest, IsStoredInOneExactForm) {
    const StateList list{{{"weekly_sell",
                           CompanyContractCadence::Weekly,
                           3,
                           true,
                           false,
                           639'032'112'000'000'001,
                           "weekly_sell",
                           {"tv", "cup"},
                           {{"tv", 2}, {"cup", 1}}},
                          {}}};
    // Field order, spacing and the cadence as a number are all part of the stored form. The tick
    // count ends in 1 because a double cannot hold that many digits, so a detour through floating
    // point would change it.
    const std::string text =
        R"({"states":[{"contractId":"weekly_sell","cadence":1,"progress":3,"completed":true,"claimed":false,)"
        R"("assignedAtUtcTicks":639032112000000001,"uniqueProgressKey":"weekly_sell",)"
        R"("uniqueProgressValues":["tv","cup"],)"
        R"("targetProgressBuckets":[{"targetId":"tv","progress":2},{"targetId":"cup","progress":1}]},)"
        R"({"contractId":"","cadence":0,"progress":0,"completed":false,"claimed":false,"assignedAtUtcTicks":0,)"
        R"("uniqueProgressKey":"","uniqueProgressValues":[],"targetProgressBuckets":[]}]})";
    EXPECT_EQ(list.ToJson(), text);
    EXPECT_EQ(StateList::FromJson(text)->states, list.states);
    EXPECT_EQ(StateList().ToJson(), R"({"states":[]})");
}

TEST(CompanyContractStateTest, ReadsAroundGapsAndRefusesNonsense) {
    // A null state or bucket is dropped, a null list reads as empty and an unknown field is
    // ignored. Progress above the int range is held at INT_MAX.
    EXPECT_THAT(StateList::FromJson(R"({"states":[null,{"contractId":"a","progress":9999999999,"later":1,
                                        "uniqueProgressValues":null,"targetProgressBuckets":[null]}]})")
                    ->states,
                testing::ElementsAre(CompanyContractState{.contractId = "a", .progress = INT_MAX}));
    // Blank text, or an object with no list in it, gives an empty result and does not throw, so a
    // caller can tell nothing stored from something damaged.
    for (const char* text : {"", " ", "{}", R"({"states":null})"})
        EXPECT_FALSE(StateList::FromJson(text)) << text;

    // Brackets nested this deep are well-formed JSON, yet must end in the same error and not
    // exhaust the stack.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    // Text cut short, a wrong type at some depth and a number as large as 1e300 all throw, unlike
    // the 9999999999 above, which is merely limited.
    for (const std::string& text :
         std::vector<std::string>{R"({"states":[)", "[]", R"({"states":7})", R"({"states":[7]})",
                                  R"({"states":[{"progress":1e300}]})", R"({"states":[{"claimed":"yes"}]})",
                                  R"({"states":)" + deep + R"(,"a":1,"b":2})"})
        EXPECT_THROW(StateList::FromJson(text), ContractJsonError) << text.substr(0, 40);
}

} // namespace
} // namespace drennholt
