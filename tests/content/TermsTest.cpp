/*
 * Checks that the game's words are written in its languages and that its fonts can draw them. The
 * first test gathers lacking terms from three sides: those the game reports while a lone player
 * goes through its scenes, those English has and the language has not, and those whose text is
 * blank. They meet in one set, so a term found twice is listed once. The second test needs no
 * player: it shapes the shipped texts in four fonts and looks for letters without a glyph. Both
 * take their languages from one list that is loaded once.
 */
#include "content/Scenes.h"
#include "engine/core/Text.h"
#include "engine/ui/text/ShapedText.h"
#include "game/career/contracts/CompanyContractCatalog.h"
#include "game/career/contracts/CompanyContractLocalization.h"
#include "game/career/level/CompanyCareerTrack.h"
#include "game/career/level/CompanyLevelLocalization.h"
#include "game/items/Item.h"
#include "game/lobby/RegionChoose.h"
#include "game/lobby/Regions.h"
#include "game/store/SkinDefinition.h"
#include "game/store/StoreText.h"
#include "game/support/GameplayTest.h"
#include "platform/localisation/Localisation.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <set>

namespace drennholt {
namespace {

// The list is read on the first call, with a device in scope while Localisation does its work.
// Later calls return the same vector, so an iterator from one call may be compared with the end
// from another.
const std::vector<Language>& Shipped() {
    static const std::vector<Language> languages = [] {
        Device device;
        const Device::Scope scope(device);
        return Localisation().Languages();
    }();
    return languages;
}

/// Plays a shift and goes through the front end in one language, and notes each term that the game asks for
/// and that language lacks, just as a player would meet it.
class TermsTest : public GameplayTest, public testing::WithParamInterface<std::string> {
protected:
    std::set<std::string> Untranslated() {
        std::set<std::string> missing;
        const Player player = PlayAlone([&] {
            // The language is set and the signal connected before the first Run, so that terms
            // asked for from the first frames on are noted.
            Service<Localisation>().SetLanguage(GetParam());
            Service<Localisation>().untranslated.Connect(
                this, [&missing](std::string_view term) { missing.emplace(term); });
        });
        Run(1);
        player.Do(AskForTheTablesTerms);
        // Each scene gets a second to run after it is loaded, so that terms asked for in its first
        // frames are noted before the next scene replaces it.
        for (int scene = 0; scene < player.Do([] { return Scenes().Count(); }); ++scene) {
            player.Do([scene] { Scenes().Load(scene); });
            Run(1);
        }
        return missing;
    }

    /// What the screens put together from the tables, only when the player has come that far.
    static void AskForTheTablesTerms() {
        // The results of these calls are dropped. The lookup itself counts, because a term the
        // language lacks is then reported through the untranslated signal.
        for (const Item& item : Item::All())
            Translate(item.itemCode);
        for (const SkinDefinition& skin : SkinDefinition::Load()) {
            LocalizedOr(skin.displayNameTerm, skin.displayNameFallback);
            LocalizedOr(skin.detailTerm, skin.detailFallback);
        }
        for (const std::string_view state : {"InProgress", "Claim", "Claimed", "Completed"})
            CompanyContractLocalization::GetUi(state, state);
        // Kept in a local because the loop below holds the addresses of lists reached through it.
        const auto contracts = CompanyContractCatalog::Load();
        for (const auto* set : {&contracts->DailyContracts(), &contracts->WeeklyContracts()})
            for (const CompanyContractDefinition& contract : *set) {
                CompanyContractLocalization::GetContractTitle(&contract);
                CompanyContractLocalization::GetContractObjective(&contract);
                for (const CompanyContractRewardDefinition& reward : contract.rewards)
                    CompanyContractLocalization::GetRewardDisplayText(reward);
            }
        const auto track = CompanyCareerTrack::Load();
        for (const CompanyRank& rank : track->Ranks())
            CompanyLevelLocalization::GetRankName(rank);
        for (const CompanyLevelRewardSet& level : track->LevelRewards())
            for (const CompanyLevelRewardGrantDefinition& grant : level.Rewards())
                CompanyLevelLocalization::GetRewardName(grant.reward.get(), false);
        CompanyLevelLocalization::GetLevelUpHeadline();
        CompanyLevelLocalization::GetPromotionHeadline();
        CompanyLevelLocalization::GetPromotionApprovedStamp();
        CompanyLevelLocalization::FormatMaxCxp();
        for (const std::string& region : RegionChoose().regionCodes)
            GetRegionDisplayName(region);
    }
};

TEST_P(TermsTest, EveryTermThatTheGameUsesIsWritten) {
    std::set<std::string> missing = Untranslated();
    const Language& english = Shipped().front();
    const auto language = std::ranges::find(Shipped(), GetParam(), &Language::code);
    // A code that no shipped language has ends the test here, before the iterator is followed.
    ASSERT_NE(language, Shipped().end());
    // English holds some terms that only a rare moment asks for.
    if (language->code != english.code)
        for (const auto& [term, text] : english.terms)
            if (!language->terms.contains(term))
                missing.insert(term);
    // A blank text still has its term in the table, so the comparison with English lets it through
    // and it has to be found here.
    for (const auto& [term, text] : language->terms)
        if (IsBlank(text))
            missing.insert(term);
    EXPECT_TRUE(missing.empty()) << language->name << " lacks " << missing.size() << ":\n  "
                                 << fmt::format("{}", fmt::join(missing, "\n  "));
}

// The codes are written out by hand, so a further language gets its run of this test by being
// added here. The font test below goes through the whole shipped list by itself.
INSTANTIATE_TEST_SUITE_P(Shipped, TermsTest, testing::Values("en", "es", "tr"));

TEST(Fonts, DrawEveryLetterOfEveryLanguage) {
    std::vector<std::string> undrawn;
    // Capitals are tried too because they can need other letters than the text itself: in Turkish,
    // i becomes İ. Two spellings, two widths and two weights make eight shapings for a term.
    for (const Language& language : Shipped())
        for (const auto& [term, text] : language.terms)
            for (const std::string& shown : {text, ToUpper(text, language.code)})
                for (const bool mono : {false, true})
                    for (const bool bold : {false, true}) {
                        const ShapedText shaped(StyledText::Plain(shown, {.mono = mono, .bold = bold}));
                        // Glyph 0 is the one a font keeps for characters it does not have.
                        for (const ShapedText::Glyph& glyph : shaped.glyphs)
                            if (glyph.id == 0)
                                undrawn.push_back(fmt::format("{} {}: \"{}\" in {}", language.code, term,
                                                              shown.substr(glyph.offset, 2),
                                                              Font{mono, bold}.FileName()));
                    }
    EXPECT_TRUE(undrawn.empty()) << fmt::format("{}", fmt::join(undrawn, "\n"));
}

} // namespace
} // namespace drennholt
