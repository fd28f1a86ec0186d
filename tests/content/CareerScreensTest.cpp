/*
 * Plays the career side of the game on a simulated device: contracts, company level, promotions
 * and the death report. Tests seed the preferences first, then load the scenes, so that the
 * managers start from the saved state. From there they go menu, run and menu again by presses and
 * by running the device's time forward, and compare what labels and buttons show with the
 * managers, the silver balance and the event log. Screens are found by object name, so renaming an
 * object in a scene breaks these tests. The last test needs no device and checks the countdown's
 * text alone.
 */
#include "content/Scenes.h"
#include "engine/core/Files.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenCanvas.h"
#include "game/career/DopamineManager.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/contracts/CompanyContractsManagerLinker.h"
#include "game/career/contracts/ContractKeys.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/career/level/CompanyLevelManagerLinker.h"
#include "game/career/screens/CompanyContractsGameplayPanelUI.h"
#include "game/career/screens/CompanyContractsPanelUI.h"
#include "game/career/screens/CompanyIdBadgeUI.h"
#include "game/career/screens/CompanyLevelUpPopupUI.h"
#include "game/career/screens/CompanyPromotionPopupUI.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/player/FirstPersonController.h"
#include "game/player/StatusManager.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/RoundManager.h"
#include "platform/preferences/Preferences.h"
#include "support/Gestures.h"

namespace drennholt {
namespace {

using testing::HasSubstr;

/// The whole game from its first scene, for somebody who has done a shift.
class CareerScreensTest : public DeviceTest {
protected:
    // The name and the tutorial mark must be in the preferences before a test loads the first
    // scene.
    CareerScreensTest() { Hire(); }

    // Static and apart from the constructor, because tests that call Restart() run it again before
    // going back to the menu.
    static void Hire() {
        PlayerNameValidator::SaveValidName("Rook");
        Prefs().SetInt(kTutorialPrefKey, 1);
    }

    // Runs after the test has seeded its preferences. On a timeout the ASSERT returns from this
    // helper alone, and the test goes on with its next line.
    void ToMenu() {
        AddScenes(Scenes());
        Scenes().Load(0);
        ASSERT_TRUE(device->RunUntil([] { return Scenes().ActiveName() == "Menu"; }, 15));
        // The scene's name changes before its screens have settled, so buttons are looked for a
        // little later.
        device->Run(1.2);
    }

    // Needs the menu. The press settles for 0 seconds, since the wait that follows ends as soon as
    // a player controller exists, which marks the run as begun.
    void ToRun() {
        Press("SinglePlayer", 0);
        ASSERT_TRUE(device->RunUntil([] { return !World().FindAll<FirstPersonController>().empty(); }, 15));
        device->Run(1.5);
    }

    // Leaves through the round manager and not a button, so it needs a run in progress.
    void BackToMenu() {
        RoundManager::instance()->ExitGame();
        ASSERT_TRUE(device->RunUntil([] { return Scenes().ActiveName() == "Menu"; }, 15));
        device->Run(1.2);
    }

    /// The live, pressable button of that name.
    static Button& Find(std::string_view name) {
        // The first match wins. Where several objects share a name, as the cards' "Mission_Claim"
        // may, tests go through the parent card instead.
        for (Button* button : World().FindAll<Button>())
            if (button->Object().name == name && button->IsInteractable())
                return *button;
        // An exception fails the test at once with the missing name, where a null button would end
        // the whole program.
        throw std::runtime_error(fmt::format("no {} can be pressed", name));
    }

    // The same test as in Find(), but the answer is false instead of an exception, so that a test
    // can expect a button to be missing or disabled.
    static bool CanPress(std::string_view name) {
        return std::ranges::any_of(World().FindAll<Button>(), [&](Button* button) {
            return button->Object().name == name && button->IsInteractable();
        });
    }

    // The click alone shows nothing yet: the device must run on for the game to react. Pass a
    // shorter settle to look at something that soon goes away.
    void Press(std::string_view name, double settle = 1.2) {
        Click(*device, Find(name));
        device->Run(settle);
    }

    // Counts inactive objects too, unlike Find(), so that a test can hold a closed pop-up and ask
    // whether it is active. Only objects with an AnchoredRect are seen.
    static SceneObject& Named(std::string_view name) {
        for (AnchoredRect* rect : World().FindAll<AnchoredRect>(Inactive::Include))
            if (rect->Object().name == name)
                return rect->Object();
        throw std::runtime_error(fmt::format("nothing is named {}", name));
    }

    // The child must exist and carry a Label; neither is checked here.
    static std::string TextOf(SceneObject& parent, std::string_view name) {
        return parent.FindChild(name)->Get<Label>()->Text();
    }

    // These look the instance up at each call, so they stay right after Restart(). Call them after
    // ToMenu().
    static CompanyContractsManager& Contracts() { return *CompanyContractsManager::instance(); }
    static CompanyLevelManager& Career() { return *CompanyLevelManager::instance(); }
    static int Silver() { return CurrencyManager::instance()->GetSilverCurrency(); }

    /// The scene's one `Screen` has a `Linker` beside it, which has found the device's manager.
    template <class Screen, class Linker, class Manager>
    static void ExpectLinked(const Manager& manager) {
        const std::vector<Screen*> screens = World().FindAll<Screen>();
        ASSERT_EQ(screens.size(), 1U);
        const Linker* linker = screens.front()->Object().template Get<Linker>();
        ASSERT_TRUE(linker);
        // Compares addresses: an equal but separate manager would not do.
        EXPECT_EQ(linker->Manager.Get(), &manager);
    }

    /// Today's first contract is to start a game.
    void AssignStartAGame() const {
        // Call this before ToMenu(), so that the manager reads it as saved state. One state is
        // written; the reroll test counts on the manager to fill the other slots.
        CompanyContractState state;
        state.contractId = "daily_start";
        state.cadence = CompanyContractCadence::Daily;
        Prefs().SetString(kDailyContractKeys.states, CompanyContractStateListWrapper{{state}}.ToJson());
        // The next reset after noon is at eight tomorrow.
        Prefs().SetString(kDailyContractKeys.nextReset, std::to_string(settings.utcNow + 20 * kTicksPerHour));
    }
};

TEST_F(CareerScreensTest, AContractDoneInPlayShowsInTheRunAndTheBoardPaysItOnceAcrossARestart) {
    AssignStartAGame();
    ToMenu();
    ToRun();
    // Entering the run was the game started, so the contract is complete with no further step.
    ASSERT_TRUE(Contracts().TryGetSnapshot("daily_start")->isComplete);
    // The list in the run heard it, and shows it done without being opened.
    auto& list = *World().FindAll<CompanyContractsGameplayPanelUI>().front();
    EXPECT_FALSE(list.IsOpen());
    PressKey(*device, Key::J);
    device->Run(1);
    EXPECT_TRUE(list.IsOpen());
    SceneObject& row = *list.dailySlots.front().root;
    EXPECT_EQ(TextOf(row, "ProgressText"), "COMPLETED");
    EXPECT_EQ(TextOf(row, "MissionDescription"), "START A GAME.  1/1");
    EXPECT_FALSE(CanPress("Mission_Claim")) << "claims are the board's";
    BackToMenu();

    // Read after the run and just before the claim, so that the difference is the contract's
    // reward alone.
    const int silver = Silver();
    Press("Contracts");
    SceneObject& card = Named("MissionHolder_1");
    EXPECT_EQ(TextOf(card, "MissionTitle"), "ATTENDANCE IS MANDATORY");
    EXPECT_EQ(TextOf(card, "Progress_Claim_Text"), "CLAIM");
    // Pressed through the card, so that it is surely this contract's claim.
    Click(*device, *card.FindChild("Mission_Claim")->Get<Button>());
    device->Run(1);
    EXPECT_EQ(Silver(), silver + 100);
    EXPECT_EQ(TextOf(card, "Progress_Claim_Text"), "CLAIMED");
    EXPECT_FALSE(card.FindChild("Mission_Claim")->Get<Button>()->IsInteractable());
    // Nothing else on the tab is done.
    Press("ClaimAll");
    // Claiming all must skip the contract already paid, or the balance would grow by another 100.
    EXPECT_EQ(Silver(), silver + 100);

    device->Run(2); // the save
    Restart();
    Hire();
    ToMenu();
    Press("Contracts");
    EXPECT_EQ(TextOf(Named("MissionHolder_1"), "Progress_Claim_Text"), "CLAIMED");
    EXPECT_FALSE(CanPress("Mission_Claim"));
    EXPECT_EQ(Silver(), silver + 100);
}

TEST_F(CareerScreensTest, TheXpOfAContractClaimedOnTheBoardIsToastedOverIt) {
    AssignStartAGame();
    ToMenu();
    // Completes the contract without leaving the menu, so no run adds a toast of its own.
    Contracts().RecordProgress({}); // a game started: the first contract is done
    int xp = 0;
    for (const CompanyContractRewardDefinition& reward :
         Contracts().TryGetSnapshot("daily_start")->definition->rewards)
        xp += reward.rewardType == CompanyContractRewardType::CompanyXP ? reward.amount : 0;
    // With no XP in the reward there would be no toast to wait for.
    ASSERT_GT(xp, 0);

    Press("Contracts");
    SceneObject& toast = Named("CxpToast");
    Click(*device, *Named("MissionHolder_1").FindChild("Mission_Claim")->Get<Button>());
    // An alpha of exactly 1 means that the fade in has finished, which must happen within a
    // second.
    ASSERT_TRUE(device->RunUntil([&] { return toast.Get<CanvasGroup>()->alpha == 1; }, 1));
    EXPECT_EQ(TextOf(toast, "Xp_Text"), fmt::format("+{}", xp));
    // Drawn after the board, on a screen in front of the menu's.
    EXPECT_GT(toast.GetInParents<ScreenCanvas>()->sortOrder,
              Named("ContractBoard").GetInParents<ScreenCanvas>()->sortOrder);
    EXPECT_TRUE(World().FindAll<CompanyContractsPanelUI>().front()->IsOpen());
}

TEST_F(CareerScreensTest, TheRunAndTheMenuEachCelebrateThroughTheirOwnRewardFeedback) {
    // Asks for the instance each time, because the run and the menu have one each and a kept
    // reference would outlive its scene. The order is confetti, gold, silver.
    const auto shown = [] {
        const DopamineManager& feedback = *DopamineManager::instance();
        return std::array{feedback.confettiEffect->IsActive(), feedback.goldCoin->IsActive(),
                          feedback.silverCoin->IsActive()};
    };
    AssignStartAGame();
    ToMenu();
    ToRun();
    // The menu's went with its scene.
    ASSERT_TRUE(DopamineManager::instance()) << "the run holds its own";
    EXPECT_EQ(shown(), (std::array{true, false, false})) << "confetti for the contract done in play";
    BackToMenu();

    // The contract pays silver.
    Press("Contracts");
    Click(*device, *Named("MissionHolder_1").FindChild("Mission_Claim")->Get<Button>());
    device->Run(0.5);
    EXPECT_EQ(shown(), (std::array{true, false, true}));
    // Half a second has gone already, so a full show time more is past the end of the effects.
    device->Run(DopamineManager::kShowSeconds);
    EXPECT_EQ(shown(), (std::array{false, false, false}));
    EXPECT_FALSE(DopamineManager::instance()->isPlayingEffect);
}

TEST_F(CareerScreensTest, TheBoardSpendsARerollOnTheFirstOpenContractAndAResetOnTheWholeTab) {
    AssignStartAGame();
    Prefs().SetInt(kDailyContractKeys.rerollTokens, 1);
    Prefs().SetInt(kDailyContractKeys.resetTokens, 1);
    ToMenu();
    Contracts().RecordProgress({}); // a game started: the first contract is done
    Press("Contracts");
    SceneObject& board = Named("ContractBoard");
    EXPECT_EQ(TextOf(board, "RerollToken_Text_Quantity"), "x1");
    // The reset was set 20 hours ahead and some time has run since, so the hours read 19 at most;
    // "20:00:00" would not match.
    EXPECT_THAT(TextOf(board, "ResetTime_Text"), testing::MatchesRegex("[01][0-9]:[0-5][0-9]:[0-5][0-9]"));
    // Copies the ids in slot order, so that the list taken before a reroll is not changed by it.
    const auto ids = [] {
        std::vector<std::string> list;
        for (const CompanyContractSnapshot& snapshot : Contracts().GetDailySnapshots())
            list.push_back(snapshot.definition->contractId);
        return list;
    };
    const std::vector<std::string> before = ids();

    Press("RerollToken_Use");
    std::vector<std::string> rerolled = ids();
    EXPECT_EQ(rerolled[0], "daily_start") << "a done contract is not rerolled";
    EXPECT_NE(rerolled[1], before[1]);
    // Slot 0 is done and slot 1 was the first open one; from slot 2 on nothing may move.
    EXPECT_EQ(std::vector(rerolled.begin() + 2, rerolled.end()),
              std::vector(before.begin() + 2, before.end()));
    EXPECT_EQ(TextOf(board, "RerollToken_Text_Quantity"), "x0");
    EXPECT_FALSE(CanPress("RerollToken_Use"));

    Press("ResetToken_Use");
    EXPECT_EQ(CompanyContractsManager::DailyResetTokens(), 0);
    EXPECT_EQ(TextOf(board, "ResetToken_Text_Quantity"), "x0");
    EXPECT_FALSE(Contracts().TryGetSnapshot("daily_start")) << "the whole tab is drawn again";
}

TEST_F(CareerScreensTest, WithEveryContractDoneTheRerollPaysThemAllAndRerollsTheFirst) {
    Prefs().SetInt(kDailyContractKeys.rerollTokens, 1);
    ToMenu();
    int silverOwed = 0;
    int xpOwed = 0;
    // Every daily done, as another device may have left them.
    CompanyContractStateListWrapper done;
    for (const CompanyContractSnapshot& snapshot : Contracts().GetDailySnapshots()) {
        // A copy, so that the manager's own state stays as it was until the reload. The claimed
        // mark is left alone, which keeps the rewards owed.
        CompanyContractState state = *snapshot.state;
        state.progress = snapshot.definition->objective.TargetAmount();
        state.completed = true;
        done.states.push_back(state);
        for (const CompanyContractRewardDefinition& reward : snapshot.definition->rewards) {
            silverOwed += reward.rewardType == CompanyContractRewardType::Silver ? reward.amount : 0;
            xpOwed += reward.rewardType == CompanyContractRewardType::CompanyXP ? reward.amount : 0;
        }
    }
    Prefs().SetString(kDailyContractKeys.states, done.ToJson());
    // The preferences were changed behind the manager's back, and it has to be told to read them
    // again.
    Contracts().ReloadProgressFromExternalSave();
    ASSERT_GT(silverOwed, 0);
    const std::string first = Contracts().GetDailySnapshots().front().definition->contractId;
    const int silver = Silver();
    const int xp = Career().TotalCxp();

    Press("Contracts");
    // With no open contract to replace, the one token claims all the rewards and then draws a new
    // first contract.
    Press("RerollToken_Use");
    EXPECT_EQ(CompanyContractsManager::DailyRerollTokens(), 0);
    EXPECT_EQ(Silver() - silver, silverOwed);
    EXPECT_EQ(Career().TotalCxp() - xp, xpOwed);
    const std::vector<CompanyContractSnapshot> after = Contracts().GetDailySnapshots();
    EXPECT_NE(after.front().definition->contractId, first);
    EXPECT_FALSE(after.front().isComplete);
    // Starts at 1, since slot 0 now holds the new, unfinished contract.
    for (std::size_t index = 1; index < after.size(); ++index)
        EXPECT_TRUE(after[index].isClaimed) << index;
}

TEST_F(CareerScreensTest, ALevelGainedInARunShowsItsToastThereAndItsPopUpInTheMenu) {
    ToMenu();
    ToRun();
    // Taken before the award and compared after the restart, so it also shows that nothing else
    // paid silver on the way.
    const int silver = Silver();
    Career().AwardCompanyXP(150, CompanyXpSource::Manual, "test");
    // After the run's own start bonus.
    EXPECT_TRUE(device->RunUntil([] { return TextOf(Named("CxpToast"), "Xp_Text") == "+150"; }, 5));
    EXPECT_TRUE(World().FindAll<CompanyLevelUpPopupUI>(Inactive::Include).empty())
        << "nothing blocks a chase";
    device->Run(3);
    BackToMenu();

    // Its reward waited in the profile; the later button keeps it waiting.
    ASSERT_TRUE(Named("LevelUp").IsActive());
    EXPECT_EQ(TextOf(Named("LevelUp"), "LevelReached"), "LVL 02");
    Press("Later", 1);
    EXPECT_FALSE(Named("LevelUp").IsActive());
    EXPECT_TRUE(CompanyLevelManager::IsLevelRewardPending(2));

    // Gives the pending reward time to be saved before the restart.
    device->Run(2);
    Restart();
    Hire();
    ToMenu();
    ASSERT_TRUE(Named("LevelUp").IsActive()) << "offered again at the next start";
    Press("Claim", 1);
    EXPECT_EQ(Silver(), silver + 150);
    EXPECT_FALSE(CompanyLevelManager::IsLevelRewardPending(2));
    EXPECT_FALSE(Named("LevelUp").IsActive());
}

TEST_F(CareerScreensTest, APromotionIsClaimedOnceAndStampedBeforeItCloses) {
    // Starting at 200 puts level 2 behind the player, so the award of 200 reaches 400 and level 3,
    // and the promotion comes up with no level-up before it.
    Prefs().SetInt(std::string(kTotalCxpKey), 200);
    ToMenu();
    const int silver = Silver();
    Career().AwardCompanyXP(200, CompanyXpSource::Manual, "test");
    device->Run(2.5);
    SceneObject& popup = Named("Promotion");
    ASSERT_TRUE(popup.IsActive());
    EXPECT_EQ(TextOf(popup, "RankName"), "Temp");
    EXPECT_EQ(TextOf(popup, "Name"), "Rook");

    // Only 0.15 seconds, to catch the stamp while the pop-up is still open; the second that
    // follows lets it close.
    Press("Claim", 0.15);
    EXPECT_TRUE(Named("Stamp").IsActive());
    EXPECT_EQ(TextOf(Named("Stamp"), "Text"), "Promotion Approved");
    EXPECT_FALSE(CanPress("Claim")) << "a second press is ignored";
    EXPECT_EQ(Silver(), silver + 500);
    device->Run(1);
    EXPECT_FALSE(popup.IsActive());
    EXPECT_FALSE(CompanyLevelManager::IsPromotionRewardPending(3));
}

TEST_F(CareerScreensTest, PopUpsShowOneAtATimeInOrderAndOneSwitchedOffGivesTheQueueBack) {
    ToMenu();
    // Level 2, then the promotion at level 3, from one award.
    Career().AwardCompanyXP(400, CompanyXpSource::Manual, "test");
    device->Run(2);
    EXPECT_TRUE(Named("LevelUp").IsActive());
    EXPECT_FALSE(Named("Promotion").IsActive());
    EXPECT_TRUE(CompanyProgressionPopupQueue::IsShowing());

    // Switched off while it holds the queue: if it did not let go, the promotion would wait for
    // good.
    World().FindAll<CompanyLevelUpPopupUI>().front()->SetEnabled(false);
    device->Run(1);
    EXPECT_TRUE(Named("Promotion").IsActive()) << "the level-up's reward waits in the profile";
    EXPECT_TRUE(CompanyLevelManager::IsLevelRewardPending(2));
}

TEST_F(CareerScreensTest, EveryCareerScreenReachesItsManagerThroughTheLinkerBesideIt) {
    ToMenu();
    ExpectLinked<CompanyContractsPanelUI, CompanyContractsManagerLinker>(Contracts());
    ExpectLinked<CompanyIdBadgeUI, CompanyLevelManagerLinker>(Career());
    ExpectLinked<CompanyLevelUpPopupUI, CompanyLevelManagerLinker>(Career());
    ExpectLinked<CompanyPromotionPopupUI, CompanyLevelManagerLinker>(Career());
    // The list in the run belongs to the run's scene, so its link can be checked only from here
    // on.
    ToRun();
    ExpectLinked<CompanyContractsGameplayPanelUI, CompanyContractsManagerLinker>(Contracts());
}

TEST_F(CareerScreensTest, TheShippedGameHasNoDebugKeys) {
    ToMenu();
    const int total = Career().TotalCxp();
    for (const Key key : {Key::K, Key::R, Key::P, Key::I})
        PressKey(*device, key);
    device->Run(1);
    EXPECT_FALSE(World().FindAll<CompanyContractsPanelUI>().front()->IsOpen());
    EXPECT_FALSE(Named("LevelUp").IsActive());
    EXPECT_FALSE(Named("Promotion").IsActive());
    EXPECT_EQ(Career().TotalCxp(), total);
}

TEST_F(CareerScreensTest, TheDeathReportCarriesWhatThePlayerHeldWhileAlive) {
    ToMenu();
    ToRun();
    // The item's value of 42 is the number that the death report must repeat.
    ASSERT_TRUE(Inventory::instance()->AddItem(*Item::Find("Cup"), 42));
    device->Run(0.5);
    // A hit that the player survives comes first, for the damage event; the 1000 that follows is
    // fatal.
    World().FindAll<StatusManager>().front()->ApplyDamage(30);
    device->Run(0.5);
    World().FindAll<StatusManager>().front()->ApplyDamage(1000);
    device->Run(2);

    const std::string log = ReadFile(profile.path / "analytics.jsonl").value_or("");
    for (const char* event : {"qv_session_start", "qv_run_started", "qv_player_damage", "qv_contract_event"})
        EXPECT_THAT(log, HasSubstr(fmt::format("\"{}\"", event)));
    const std::size_t death = log.find("\"qv_player_death\"");
    ASSERT_NE(death, std::string::npos);
    // Cuts the log from the event's name to the end of its line, so that fields of other events
    // cannot match. Without a line end the count is still large enough to take all the rest.
    const std::string line = log.substr(death, log.find('\n', death) - death);
    EXPECT_THAT(line, HasSubstr("\"carried_items\":1"));
    EXPECT_THAT(line, HasSubstr("\"carried_value\":42"));
    EXPECT_THAT(line, HasSubstr("\"source\":\"observed_health_zero\""));
}

TEST(ContractCountdownTest, HoursRunPastADayAndAnUnknownOrPastResetReadsZero) {
    // Far from zero, so that a reset of 0 lies in the past. The first case is seven days less a
    // second: 168 hours become 167:59:59, with no day part split off.
    const UtcTicks now = 1000 * kTicksPerDay;
    const struct {
        UtcTicks next;
        const char* shown;
    } cases[] = {
        {now + 7 * kTicksPerDay - kTicksPerSecond, "167:59:59"},
        {now + 5 * kTicksPerSecond, "00:00:05"},
        {now - kTicksPerHour, "00:00:00"},
        {0, "00:00:00"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(FormatContractCountdown(each.next, now), each.shown);
}

} // namespace
} // namespace drennholt
