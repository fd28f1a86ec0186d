/*
 * Works the enemy intel screen in a game played alone, going from the main panel to the list of
 * names, on to a page and back. Buttons are pressed by calling their handlers directly, and the
 * checks read which objects are switched on and which analytics events were recorded. The list is
 * brought up to date when it is opened, so a kind has to be met, or marked as met in the
 * preferences, before that.
 */
#include "game/enemies/EnemyScanManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/enemies/EnemyLocator.h"
#include "game/support/GameplayTest.h"
#include "platform/preferences/Preferences.h"
#include "support/AnalyticsRecorder.h"

#include <gmock/gmock.h>

namespace drennholt {

namespace {

using ::testing::ElementsAre;

/// The intel on the lab computer, as the scene wires it.
class EnemyScanManagerTest : public GameplayTest {
protected:
    void SetUp() override {
        player.emplace(PlayAlone([this] { analytics.emplace(); }));
        // The scope makes the player's device the current one for the rest of the test, so the
        // world can be searched only after this.
        scope.emplace(player->peer);
        scan = World().Find<EnemyScanManager>();
        ASSERT_TRUE(scan);
        // The terminal's screen, as a player at the computer sees it.
        scan->mainComputerPanel->Parent()->SetActive(true);
        scan->mainComputerPanel->SetActive(true);
    }

    // Reads each button's own switch, whatever its parents' state, and keeps the order of the
    // entries.
    std::vector<std::string> Shown() const {
        std::vector<std::string> codes;
        for (const EnemyScanManager::Entry& entry : scan->entries)
            if (entry.button->Object().IsActiveSelf())
                codes.push_back(entry.code);
        return codes;
    }
    // The code must belong to an entry, since the search result is dereferenced directly.
    const EnemyScanManager::Entry& Row(std::string_view code) const {
        return *std::ranges::find(scan->entries, code, &EnemyScanManager::Entry::code);
    }

    // Members are destroyed in reverse order, so the scope ends before the player whose peer it
    // was given, and the player before the recorder.
    std::optional<AnalyticsRecorder> analytics;
    std::optional<Player> player;
    std::optional<Device::Scope> scope;
    EnemyScanManager* scan = nullptr;
};

TEST_F(EnemyScanManagerTest, AKindMetSinceShowsItsButtonAndEveryPressOfItIsAView) {
    scan->OpenEnemyPanel();
    EXPECT_TRUE(scan->enemyNamesPanel->IsActiveSelf());
    EXPECT_FALSE(scan->mainComputerPanel->IsActiveSelf());
    EXPECT_THAT(Shown(), ElementsAre()) << "nothing met yet";

    // A smiler shows up in the level while the list is open: it appears the next time.
    World().Create("Smiler").Add<EnemyLocator>("Smiler");
    RunFrames();
    EXPECT_THAT(Shown(), ElementsAre());
    scan->HandleBackButton();
    EXPECT_TRUE(scan->mainComputerPanel->IsActiveSelf());
    scan->OpenEnemyPanel();
    EXPECT_THAT(Shown(), ElementsAre("Smiler"));

    // Takes out what was recorded so far, leaving the last check with the two presses alone.
    analytics->Take();
    // Pressed twice to show that a repeated view is recorded again, and that the way back leaves
    // the button usable.
    for (int press = 0; press < 2; ++press) {
        Row("Smiler").button->clicked();
        EXPECT_TRUE(scan->enemyDetailPanel->IsActiveSelf());
        EXPECT_FALSE(scan->enemyNamesPanel->IsActiveSelf());
        for (const EnemyScanManager::Entry& entry : scan->entries)
            EXPECT_EQ(entry.panel->IsActiveSelf(), entry.code == "Smiler") << entry.code;
        // The list's back button does nothing on a page.
        scan->HandleBackButton();
        EXPECT_TRUE(scan->enemyDetailPanel->IsActiveSelf());
        scan->BackButtonDescription();
        EXPECT_TRUE(scan->enemyNamesPanel->IsActiveSelf());
        // Nor does a page's on the list.
        scan->BackButtonDescription();
        EXPECT_TRUE(scan->enemyNamesPanel->IsActiveSelf());
    }
    EXPECT_THAT(analytics->Take("qv_enemy_intel"),
                ElementsAre("qv_enemy_intel enemy=Smiler action=viewed run=1 level=level_0",
                            "qv_enemy_intel enemy=Smiler action=viewed run=1 level=level_0"));
}

TEST_F(EnemyScanManagerTest, EachOfTheNinePagesHasItsPictureAndItsWords) {
    // Setting a code to 1 marks its kind as met without putting an enemy in the level.
    for (const std::string_view code : EnemyScanManager::kDefaultCodes)
        Prefs().SetInt(code, 1);
    scan->OpenEnemyPanel();
    RunFrames();
    EXPECT_EQ(Shown().size(), 9u);
    for (const EnemyScanManager::Entry& entry : scan->entries) {
        SCOPED_TRACE(entry.code);
        // The button's label is kept to compare with the heading of the page it opens.
        const std::string name = entry.button->Object().GetInChildren<Label>()->Text();
        entry.button->clicked();
        RunFrames();
        EXPECT_TRUE(entry.panel->FindChild("Picture")->Get<Image>()->sprite);
        const SceneObject& words = *entry.panel->FindChild("Words");
        EXPECT_EQ(words.FindChild("Name")->Get<Label>()->Text(), name);
        // A term without words would show as itself.
        for (const Label* label : words.GetAllInChildren<Label>())
            EXPECT_FALSE(label->Text().empty() || label->Text().starts_with("Intel/")) << label->Text();
        // Returns to the list, where the next entry's button is pressed.
        scan->BackButtonDescription();
    }
}

} // namespace

} // namespace drennholt
