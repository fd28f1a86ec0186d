/*
 * Tests the texts of contracts and levels, with and without a language's terms. `ExpectEnglish`
 * holds the English wording and runs twice: first with no `Localisation` provided, then with a
 * language that has no terms. The last test has `Speak` provide a Turkish language in which some
 * terms are usable and others are not, to show that each bad term falls back on its own.
 */
#include "game/career/contracts/CompanyContractLocalization.h"
#include "game/career/level/CompanyLevelLocalization.h"
#include "platform/localisation/Localisation.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using ContractText = CompanyContractLocalization;
using LevelText = CompanyLevelLocalization;

class CareerLocalizationTest : public DeviceTest {
protected:
    static void Speak(const char* yaml) {
        Device::Current().Provide<Localisation>(
            std::make_shared<Localisation>(std::vector{Language::From(DataNode::Parse(yaml, "text.yaml"))}));
    }

    static void ExpectEnglish() {
        using enum CompanyContractRewardType;
        // A title of only spaces counts as missing, just like an empty objective.
        const CompanyContractDefinition blank{.title = " ", .objectiveText = ""};
        EXPECT_EQ(ContractText::GetContractTitle(&blank), "Company Contract");
        EXPECT_EQ(ContractText::GetContractObjective(&blank), "Complete the contract.");
        EXPECT_EQ(ContractText::GetContractObjective(nullptr), "Complete the contract.");
        EXPECT_EQ(ContractText::GetRewardDisplayText({DailyRerollToken, 250}), "+250 DAILY REROLL TOKEN");
        // Amounts below zero are shown as zero, and the plus sign stays.
        EXPECT_EQ(ContractText::GetRewardDisplayText({CompanyXP, -5}), "+0 CXP");
        EXPECT_EQ(ContractText::GetShortRewardName(WeeklyResetToken), "RESET");
        // A value outside the enum is shown as its number.
        EXPECT_EQ(ContractText::GetRewardName(static_cast<CompanyContractRewardType>(7)), "7");

        EXPECT_EQ(LevelText::FormatCompanyLevel(7), "LVL 07");
        // Levels are held between 0 and 99, so that they fit the two digits.
        EXPECT_EQ(LevelText::FormatCompanyLevel(150), "LVL 99");
        EXPECT_EQ(LevelText::FormatCompanyLevel(-3), "LVL 00");
        EXPECT_EQ(LevelText::FormatCxpProgress(-5, 138), "0 / 138 CXP");
        EXPECT_EQ(LevelText::FormatMaxCxp(), "MAX CXP");
        EXPECT_EQ(LevelText::GetRankName(nullptr), "Unclassified Contractor");
        EXPECT_EQ(LevelText::GetLevelUpHeadline(), "Your Company Level Increased");

        CompanyLevelRewardDefinition gold{CompanyLevelRewardType::Gold, ""};
        EXPECT_EQ(gold.GetDisplayText(250), "+250 GOLD");
        // The two flags work on the finished text: without them the name keeps its own case and
        // the amount stands bare.
        gold.showPlusPrefix = gold.useUppercaseName = false;
        EXPECT_EQ(gold.GetDisplayText(-1), "0 Gold");
    }
};

TEST_F(CareerLocalizationTest, ReadsTheSameInEnglishAsWithNoTermsAtAll) {
    ExpectEnglish();
    Restart();
    Speak("{name: Silence, code: xx-YY, terms: {}}");
    ExpectEnglish();
}

TEST_F(CareerLocalizationTest, UsesALanguagesTermsAndCapitalsAndPassesOverBadOnes) {
    // Three terms are bad in different ways: the objective merely repeats its own key, `Claim` is
    // blank, and the brace in `LevelFormat` is never closed.
    Speak(R"(
        name: Türkçe
        code: tr
        terms:
          CompanyContracts:
            sell: {Title: Satış, Objective: CompanyContracts/sell/Objective}
            UI: {Claim: " "}
            Rewards: {Short: {Reroll: yenile}}
          CompanyLevel: {UI: {LevelFormat: "SV {0:00", CxpShort: DP}, Ranks: {intern: Stajyer}, Rewards: {Gold: sikke}})");

    const CompanyContractDefinition sell{.contractId = "sell", .objectiveText = "Sell."};
    EXPECT_EQ(ContractText::GetContractTitle(&sell), "Satış");
    EXPECT_EQ(ContractText::GetContractObjective(&sell), "Sell.");
    EXPECT_EQ(ContractText::GetUi("Claim", "Claim"), "Claim");
    // Capitals follow the language: in Turkish a small dotted i becomes İ, not I.
    EXPECT_EQ(ContractText::GetShortRewardName(CompanyContractRewardType::WeeklyRerollToken), "YENİLE");

    // The broken pattern is dropped whole, so not even its "SV" shows.
    EXPECT_EQ(LevelText::FormatCompanyLevel(7), "LVL 07");
    // Only the unit has a term here. The English pattern around it stays and takes that term in.
    EXPECT_EQ(LevelText::FormatMaxCxp(), "MAX DP");
    EXPECT_EQ(LevelText::GetRankName("intern", "Intern"), "Stajyer");
    EXPECT_EQ(CompanyLevelRewardDefinition{CompanyLevelRewardType::Gold}.GetDisplayText(2), "+2 SİKKE");
}

} // namespace
} // namespace drennholt
