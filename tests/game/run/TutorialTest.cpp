/*
 * Follows a lone player through the first shift's lessons, then checks how their cards, pointers
 * and rings sit on the screen. The set-up callback of `PlayAlone` sets the tutorial preference to
 * 0 to bring the lessons on, and the one test without it finds them already done. The first test
 * must keep its order, as each lesson appears only after the last one's action. The layout tests
 * switch cards and locators on by hand instead, and measure them with `ScreenBounds` on the
 * player's peer.
 */
#include "engine/ui/Button.h"
#include "engine/ui/HudMarker.h"
#include "engine/ui/ScreenCanvas.h"
#include "game/items/Inventory.h"
#include "game/items/ItemObject.h"
#include "game/player/Tags.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/ComputerManager.h"
#include "game/run/OpenPortal.h"
#include "game/run/RoundManager.h"
#include "game/run/SalesArea.h"
#include "game/run/TutorialManager.h"
#include "game/support/GameplayTest.h"
#include "platform/preferences/Preferences.h"
#include "support/AnalyticsRecorder.h"
#include "support/Gestures.h"

#include <gmock/gmock.h>

namespace drennholt {

namespace {

using ::testing::ElementsAre;

// Aiming points for `Use` and `LookAt`. The feet are given separately with each use.
constexpr Vec3 kComputer{-6.55f, 1.0f, 0.2f};
constexpr Vec3 kCounter{13.48f, 1.05f, -1};
constexpr Vec3 kSaleButton{13.25f, 0.98f, -2.25f};
constexpr Vec3 kLever{3.5f, 1.0f, 4.6f};

/// A first single-player shift, with its lessons.
class TutorialTest : public GameplayTest {
protected:
    static TutorialManager& TutorialOf(const Player& player) { return *player.Do(TutorialManager::instance); }
    static RoundManager& RoundOf(const Player& player) { return *player.Do(RoundManager::instance); }

    /// Until the press has taken effect on every peer: a pressed machine answers after its delay.
    void Use(const Player& player, Vec3 feet, Vec3 thing) { GameplayTest::Use(player, feet, thing, 2.5); }

    /// The steps reported so far.
    std::vector<std::string> Steps() {
        // Cuts the word after `step=` out of each report, up to the next space: a line holding
        // `step=look ` gives `look`. A step at the very end of a line is taken whole. Each line
        // must contain the field, and since `Take` empties the recorder, a second call returns
        // only newer steps.
        std::vector<std::string> steps;
        for (const std::string& line : recorder->Take("qv_tutorial_event")) {
            const std::size_t start = line.find("step=") + 5;
            steps.push_back(line.substr(start, line.find(' ', start) - start));
        }
        return steps;
    }

    // Filled by the set-up callback of the test that reads the steps, and null in the others,
    // which must not call `Steps`.
    std::unique_ptr<AnalyticsRecorder> recorder;
};

TEST_F(TutorialTest, TheEightLessonsComeInOrderAndTheLessonIsKeptOnlyOnceThePortalOpensWithTheSalesDoorShut) {
    const Player player = PlayAlone([this] {
        Prefs().SetInt(kTutorialPrefKey, 0);
        // Made during set-up so that the `start` step, reported early, is not missed.
        recorder = std::make_unique<AnalyticsRecorder>();
    });
    const TutorialManager& tutorial = TutorialOf(player);
    const auto door = [&] {
        return player.Do([] { return World().Find<SalesAreaManager>()->toMoveObject->Position().y; });
    };
    const float shut = door();
    Run(1.5);
    ASSERT_TRUE(Shown(player, tutorial.popUpTutorialScreen));
    // The lessons keep the portal marked as opening, which holds it back until the item has been
    // sold.
    EXPECT_TRUE(RoundOf(player).portalOpening);

    // Ten degrees is not yet looking around.
    player.Turn(9);
    Run(0.5);
    EXPECT_FALSE(tutorial.hasCameraMoved);
    // Brings the turn to 12 degrees in all, past the threshold of ten.
    player.Turn(3);
    Run(1);
    EXPECT_TRUE(tutorial.hasCameraMoved);
    EXPECT_TRUE(Shown(player, tutorial.popUpTutorialWalk));

    player.Hold(Key::W);
    Run(1);
    player.Release(Key::W);
    Run(1);
    EXPECT_FALSE(Shown(player, tutorial.popUpTutorialWalk));
    EXPECT_TRUE(Shown(player, tutorial.computerLocator));

    Use(player, {-5.4f, 0, 0.2f}, kComputer);
    EXPECT_FALSE(Shown(player, tutorial.computerLocator));
    const ComputerManager& computer = *player.Do([] { return World().Find<ComputerManager>(); });
    player.Do([&] { Tap(player.peer, *computer.mainPanel->FindChild("Exit")->Get<Button>()); });
    Run(6);

    // The lesson's item lies in the lab, as the bench's things do, and never counts as brought in; any
    // pick-up will do.
    ASSERT_TRUE(Shown(player, tutorial.popUpScan));
    // The item's code alone would not tell the lesson's almond from another one, so the search
    // also asks for a place within half a metre of its spawn point.
    const Ref<ItemObject> lesson = player.Do([&]() -> Ref<ItemObject> {
        for (ItemObject* each : World().FindAll<ItemObject>())
            if (each->itemDetails.itemCode == "Almond" &&
                Distance(Horizontal(each->Object().Position()),
                         Horizontal(tutorial.almondSpawnPosition->Position())) < 0.5f)
                return *each;
        return {};
    });
    ASSERT_TRUE(lesson);
    EXPECT_TRUE(lesson->itemInLab);
    const Vec3 item = lesson->Object().Position();
    // Stands 1.2 to the side of the item with the feet on the floor: adding `-item.y` to the
    // item's own height gives 0.
    Use(player, item + Vec3(1.2f, -item.y, 0), item);
    EXPECT_EQ(player.Do([] { return Inventory::instance()->CountOccupiedSlots(); }), 1);
    Run(1);
    EXPECT_TRUE(Shown(player, tutorial.sellItemPopup));
    EXPECT_TRUE(Shown(player, tutorial.locatorSales));

    // Through the sales door, which stands open for this player alone.
    EXPECT_FALSE(RoundOf(player).salesAreaOpen());
    // The door has risen although the round's state says the area is closed, so the tutorial's
    // opening must not be mistaken for a real one.
    EXPECT_GT(door(), shut + 2);
    Place(player, {5.4f, 0, -1}, 90);
    // Walks in through the doorway, as `returned` is expected to follow from the walk, before
    // anything is sold.
    player.Hold(Key::W);
    Run(1.5);
    player.Release(Key::W);
    EXPECT_TRUE(tutorial.returned);
    Use(player, {12.6f, 0, -1}, kCounter);
    Use(player, {12.6f, 0, -1.8f}, kSaleButton);
    Run(8);
    EXPECT_TRUE(tutorial.soldItem);
    EXPECT_FALSE(RoundOf(player).portalOpening);
    EXPECT_TRUE(Shown(player, tutorial.buttonPortal));
    // Selling does not complete the lesson. The preference becomes 1 only after the portal has
    // opened, as checked below.
    EXPECT_NE(player.Do([] { return Prefs().GetInt(kTutorialPrefKey); }), 1);

    Use(player, {3.5f, 0, 3.4f}, kLever);
    ASSERT_TRUE(RunUntil([&] { return tutorial.openedPortal; }, 20));
    Run(2);
    EXPECT_FALSE(RoundOf(player).salesAreaOpen());
    EXPECT_FLOAT_EQ(door(), shut);
    EXPECT_FALSE(Shown(player, tutorial.buttonPortal));
    EXPECT_EQ(player.Do([] { return Prefs().GetInt(kTutorialPrefKey); }), 1);
    EXPECT_THAT(player.Do([&] { return Steps(); }),
                ElementsAre("start", "look", "walk", "computer", "pickup_item", "sell_item", "complete"));
}

TEST_F(TutorialTest, ThePointersAtTheTouchControlsShowOnlyForTouch) {
    const Player player = PlayAlone([] { Prefs().SetInt(kTutorialPrefKey, 0); });
    const TutorialManager& tutorial = TutorialOf(player);
    Run(1.5);
    // `Shown` alone is not enough here: the pointer counts as shown while a mouse is in use, yet
    // has no bounds on the screen.
    const auto onScreen = [&] {
        return player.Do([&] { return ScreenBounds(*tutorial.fingerRight).has_value(); });
    };
    // The pointer to the look area means nothing to somebody with a mouse.
    ASSERT_TRUE(Shown(player, tutorial.fingerRight));
    EXPECT_FALSE(onScreen());
    // A tap switches the game to touch, and the key press below switches it back. Neither needs a
    // `Run` before the pointer follows.
    player.Do([&] { Tap(player.peer, Vec2(900, 360)); });
    EXPECT_TRUE(onScreen());
    player.Do([&] { PressKey(player.peer, Key::W); });
    EXPECT_FALSE(onScreen());
}

TEST_F(TutorialTest, TheTerminalsLessonStandsClearOfTheTerminal) {
    const Player player = PlayAlone([] { Prefs().SetInt(kTutorialPrefKey, 0); });
    const TutorialManager& tutorial = TutorialOf(player);
    Run(1.5);
    player.Turn(20);
    Run(1);
    Use(player, {-5.4f, 0, 0.2f}, kComputer);
    ASSERT_TRUE(Shown(player, tutorial.popUpTutorialComputer));
    const ComputerManager& computer = *player.Do([] { return World().Find<ComputerManager>(); });
    const auto onScreen = [&](const Ref<SceneObject>& object) {
        return player.Do([&] { return ScreenBounds(*object); });
    };
    const std::optional<Rect> lesson = onScreen(tutorial.popUpTutorialComputer);
    ASSERT_TRUE(lesson);
    // The terminal's page, and the funds that it shows above it while it is open.
    const Ref<SceneObject> funds = player.Do([&] { return Ref(RoundOf(player).currencyUI->Object()); });
    for (const Ref<SceneObject>& covered : {computer.mainPanel, funds}) {
        const std::optional<Rect> other = onScreen(covered);
        ASSERT_TRUE(other) << covered->PathName();
        // Two rectangles are apart when one ends before the other begins on at least one axis.
        // Touching edges are allowed.
        EXPECT_TRUE(lesson->max.x <= other->min.x || lesson->min.x >= other->max.x ||
                    lesson->max.y <= other->min.y || lesson->min.y >= other->max.y)
            << "the lesson covers " << covered->PathName();
    }
    EXPECT_GE(lesson->min.x, 0);
    EXPECT_GE(lesson->min.y, 0);
    EXPECT_LE(lesson->max.y, 720);
    // Not dimmed by the terminal's backdrop.
    const auto layer = [&](const Ref<SceneObject>& object) {
        return player.Do([&] { return object->Root().Get<ScreenCanvas>()->sortOrder; });
    };
    // The card and the terminal's backdrop hang under different root canvases, and the one with
    // the higher sort order is drawn on top.
    EXPECT_GT(layer(tutorial.popUpTutorialComputer), layer(computer.panelComputer));
}

TEST_F(TutorialTest, AThingOutOfViewIsPointedAtByAnArrowThatNoButtonHides) {
    const Player player = PlayAlone([] { Prefs().SetInt(kTutorialPrefKey, 0); });
    const TutorialManager& tutorial = TutorialOf(player);
    Place(player, {0, 0, 0});
    // Switches to touch first, so the arrows are measured against the buttons that a touch player
    // has on the screen.
    player.Do([&] { Tap(player.peer, Vec2(900, 200)); });
    Run(1.5);
    // Strict comparisons let edges touch: spans 0 to 10 and 10 to 20 do not overlap.
    const auto overlap = [](const Rect& one, const Rect& other) {
        return one.min.x < other.max.x && other.min.x < one.max.x && one.min.y < other.max.y &&
               other.min.y < one.max.y;
    };
    int pointed = 0;
    for (const Ref<SceneObject>& locator : {tutorial.computerLocator, tutorial.locatorSales,
                                            tutorial.locatorSalesButton, tutorial.buttonPortal}) {
        for (const float yaw : {0.0f, 60.0f, 135.0f, 200.0f, 290.0f}) {
            Place(player, {0, 0, 0}, yaw);
            player.Do([&] {
                locator->SetActive(true);
                const std::optional<Rect> ring = ScreenBounds(*locator->FindChild("Ring"));
                const std::optional<Rect> arrow = ScreenBounds(*locator->FindChild("Arrow"));
                // Exactly one of the two may be visible: the ring when the thing is in view, the
                // arrow when it is not. Both or neither fails.
                EXPECT_NE(ring.has_value(), arrow.has_value()) << locator->PathName() << " at " << yaw;
                if (arrow) {
                    ++pointed;
                    for (const Button* button : World().FindAll<Button>())
                        if (const std::optional<Rect> bounds = ScreenBounds(button->Object()))
                            EXPECT_FALSE(overlap(*arrow, *bounds))
                                << locator->PathName() << " at " << yaw << " covers " << button->Describe();
                }
                // Hidden again so that the locators are measured one at a time.
                locator->SetActive(false);
            });
        }
    }
    // Four locators at five headings make 20 cases. At least half must have shown an arrow, or the
    // overlap check would have had little to test.
    EXPECT_GE(pointed, 10);
}

TEST_F(TutorialTest, AimingAtARingReachesWhatItMarks) {
    const Player player = PlayAlone([] { Prefs().SetInt(kTutorialPrefKey, 0); });
    const TutorialManager& tutorial = TutorialOf(player);
    Run(1.5);
    const struct {
        Ref<SceneObject> locator;
        Vec3 feet;
    } marked[] = {{tutorial.computerLocator, {-5.4f, 0, 0.2f}},
                  {tutorial.locatorSales, {12.6f, 0, -1}},
                  {tutorial.locatorSalesButton, {12.6f, 0, -1.8f}},
                  {tutorial.buttonPortal, {3.5f, 0, 3.4f}}};
    for (const auto& [locator, feet] : marked) {
        Place(player, feet);
        // The ring is drawn at the marker's offset from the locator, so the aim has to include it.
        player.Do([&] { player.LookAt(locator->Position() + locator->Get<HudMarker>()->offset); });
        Run(0.5);
        // Any prompt will do, since it proves that something usable lies under the ring.
        EXPECT_NE(Prompt(player), "") << locator->PathName();
    }
}

TEST_F(TutorialTest, AnOldHandSeesNoLessonAndFindsThePortalFree) {
    const Player player = PlayAlone();
    Run(2);
    const TutorialManager& tutorial = TutorialOf(player);
    EXPECT_TRUE(tutorial.didTutorial);
    EXPECT_FALSE(Shown(player, tutorial.popUpTutorialScreen));
    EXPECT_FALSE(RoundOf(player).portalOpening);
}

TEST_F(TutorialTest, ALessonLeavesTheThumbButtonsClear) {
    const Player player = PlayAlone([] { Prefs().SetInt(kTutorialPrefKey, 0); });
    const TutorialManager& tutorial = TutorialOf(player);
    // A thumb that holds something, before the terminal.
    Place(player, {-5.4f, 0, 0.2f});
    player.Do([&] {
        player.LookAt(kComputer);
        Tap(player.peer, Vec2(900, 200));
        // Switched on by hand, as nothing is really held here, so that the cards are tested
        // against this button too.
        World().FindTagged(kMainUiPanelTag)->FindChild(kBatButtonTag)->SetActive(true);
    });
    Run(1);
    const Ref<Button> interact =
        player.Do([] { return World().FindTagged(kButtonInteractTag)->GetInChildren<Button>(); });
    ASSERT_TRUE(interact);
    const auto overlap = [](const Rect& one, const Rect& other) {
        return one.min.x < other.max.x && other.min.x < one.max.x && one.min.y < other.max.y &&
               other.min.y < one.max.y;
    };
    int compared = 0;
    for (const Ref<SceneObject>& lesson :
         {tutorial.popUpTutorialScreen, tutorial.popUpTutorialWalk, tutorial.popUpTutorialComputer,
          tutorial.popUpScan, tutorial.sellItemPopup, tutorial.popUpButtonPortal}) {
        player.Do([&] { lesson->SetActive(true); });
        // Gives the tutorial time to hide a card whose lesson has already been learnt.
        Run(1);
        player.Do([&] {
            const std::optional<Rect> shown = ScreenBounds(*lesson);
            const std::optional<Rect> thumb = ScreenBounds(interact->Object());
            ASSERT_TRUE(thumb);
            // The lessons already learnt, looking and walking, stay away.
            if (!shown)
                return;
            ++compared;
            const Rect card = *shown;
            // Buttons without bounds are off the screen and cannot be covered. The interact button
            // is left out here because it is checked by itself below, after being required to be
            // visible.
            for (const Button* button : World().FindAll<Button>()) {
                const std::optional<Rect> bounds = ScreenBounds(button->Object());
                if (bounds && button != interact.Get())
                    EXPECT_FALSE(overlap(card, *bounds))
                        << lesson->PathName() << " covers " << button->Describe();
            }
            EXPECT_FALSE(overlap(card, *thumb)) << lesson->PathName();
            lesson->SetActive(false);
        });
    }
    // Of the six cards the two for looking and walking may stay away, so the other four must have
    // been compared.
    EXPECT_GE(compared, 4);
}

} // namespace

} // namespace drennholt
