/*
 * Presses the scan key with items placed around the player and checks which of them get a marker,
 * what total is shown and what the analytics report. Items that must not count are worth 1000
 * while the others add up to 120, so a single wrong one shows in the sum. The first test follows
 * markers and panel through time, the second compares them with the camera's own projection, and
 * the third looks at how a marker's tag behaves over the hot bar. Waits after each press matter,
 * since markers and total appear and expire with time.
 */
#include "ItemsFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HudMarker.h"
#include "game/items/Inventory.h"
#include "game/items/ItemLocationManager.h"
#include "game/items/ScanningSystem.h"
#include "game/run/RoundManager.h"
#include "support/AnalyticsRecorder.h"

namespace drennholt {

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using ScannerTest = ItemsFixture;

bool IsMarked(const Ref<ItemObject>& item) {
    // Reads the marker object's active state, so it tells whether the marker shows now and not
    // whether the item was ever scanned.
    return item->Object().Get<ItemLocationManager>()->itemLocationObject->IsActive();
}

TEST_F(ScannerTest, MarksWhatIsInSightAndTotalsTwoOrMore) {
    const Player player = OnField(PlayAlone());
    const Device::Scope scope(player.peer);
    const ScanningSystem& scanner = *World().Find<ScanningSystem>();
    AnalyticsRecorder analytics;

    const auto seen = Spawn(player, "Cup", kField + Vec3(0, 0, 5), 20);
    const auto behindBack = Spawn(player, "Cup", kField + Vec3(0, 0, -5), 1000);
    const auto behindWall = Spawn(player, "Cup", kField + Vec3(3, 0, 9), 1000);
    // Stands a metre before the third cup, which is inside the view and would be marked but for
    // this wall.
    AddBox(kField + Vec3(3, 1, 8), {3, 4, 0.2f});
    Press(player, Key::G, 0.5);
    // Comes half a second after the first press and starts no scan: the analytics below hold one
    // event for the single cup, not two.
    Press(player, Key::G, 1);
    EXPECT_TRUE(IsMarked(seen));
    EXPECT_FALSE(IsMarked(behindBack) || IsMarked(behindWall));
    // One item alone brings up no total.
    EXPECT_FALSE(scanner.totalValuePanel->IsActive());

    const auto later = Spawn(player, "TV", kField + Vec3(-2, 0, 6), 100);
    Run(2);
    // By now both the first cup and the TV are in sight, 20 + 100, and two items are enough for
    // the panel.
    Press(player, Key::G, 2.1);
    EXPECT_TRUE(scanner.totalValuePanel->IsActive());
    EXPECT_EQ(scanner.totalValue->Text(), "120");
    // Clear of the run's money, not over it.
    const Rect total = *ScreenBounds(*scanner.totalValuePanel);
    const Rect funds = *ScreenBounds(*RoundManager::instance()->currencyUI->Object().Parent());
    EXPECT_TRUE(total.min.x >= funds.max.x || total.min.y >= funds.max.y);
    EXPECT_THAT(analytics.Take("qv_scan"), ElementsAre(HasSubstr("item_count=1 total_value=20"),
                                                       HasSubstr("item_count=2 total_value=120")));

    // The second scan did not prolong the first marker.
    Run(2.2);
    // About 7.8 seconds after the first scan and 4.3 after the second. The cup was in both; had
    // the second renewed its marker, it would still show, as the TV's does.
    EXPECT_FALSE(IsMarked(seen));
    EXPECT_TRUE(IsMarked(later));
    Run(5);
    EXPECT_FALSE(scanner.totalValuePanel->IsActive());

    Press(player, Key::G, 0.4);
    // Once its marker has expired, an item can be marked again by a new scan.
    EXPECT_TRUE(IsMarked(seen));
}

TEST_F(ScannerTest, CountsWhatIsOnTheScreenWhereItsMarkerShowsAndNothingBeyondItsEdges) {
    const Player player = OnField(PlayAlone());
    const Device::Scope scope(player.peer);
    const ScanningSystem& scanner = *World().Find<ScanningSystem>();
    struct Case {
        std::string_view where;
        Vec3 offset;
        int value;
        // What the case is meant to be; the loop checks it against the projection before relying
        // on it.
        bool onScreen;
    };
    // Each of those off the screen lies well inside a cone as wide as the picture.
    const std::array cases{
        Case{"ahead", {0, 0, 6}, 20, true},
        Case{"by the right edge", {5.4f, 0, 6}, 100, true},
        Case{"past the right edge", {7.7f, 0, 6}, 1000, false},
        Case{"past the left edge", {-7.7f, 0, 6}, 1000, false},
        Case{"below the bottom edge", {0, 0, 1.6f}, 1000, false},
    };
    // Filled in the order of the cases, so one index serves both.
    std::vector<Ref<ItemObject>> items;
    for (const Case& each : cases)
        items.push_back(Spawn(player, "Cup", kField + each.offset, each.value));
    Press(player, Key::G, 2.1);

    const Camera& camera = *Camera::Main();
    const Vec2 screen = Service<Display>().Size();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const HudMarker& marker = *items[index]->Object().GetInChildren<HudMarker>(Inactive::Include);
        // The marker's offset is added because the place where the marker shows decides, not the
        // item's base on the floor.
        const Vec3 seen = camera.WorldToScreen(marker.Object().Position() + marker.offset);
        const bool onScreen =
            seen.z > 0 && seen.x >= 0 && seen.x <= screen.x && seen.y >= 0 && seen.y <= screen.y;
        // A case that is not where its name says ends the test here, so that a changed camera or
        // screen size is not taken for a scanner error.
        ASSERT_EQ(onScreen, cases[index].onScreen) << cases[index].where;
        EXPECT_EQ(IsMarked(items[index]), onScreen) << cases[index].where;
    }
    EXPECT_EQ(scanner.totalValue->Text(), "120");
}

TEST_F(ScannerTest, AnItemsTagGivesWayToTheHotBar) {
    const Player player = OnField(PlayAlone());
    const Device::Scope scope(player.peer);
    const auto ahead = Spawn(player, "Cup", kField + Vec3(0, 0, 5), 20);
    // Just above the bottom edge, where the hot bar is, and a little to the left so that its tag would
    // stretch across the slots.
    const auto low = Spawn(player, "Cup", kField + Vec3(-0.3f, 0, 2.8f), 30);
    Press(player, Key::G, 2);
    // Both items are marked, so an invisible tag further down means that the tag alone gave way
    // and not the whole marker.
    ASSERT_TRUE(IsMarked(ahead) && IsMarked(low));

    const auto marker = [](const Ref<ItemObject>& item) { return item->Object().GetInChildren<HudMarker>(); };
    const auto tagAlpha = [&](const Ref<ItemObject>& item) {
        // The alpha belongs to the group around the name label, so it covers everything in the
        // tag.
        return marker(item)->nameLabel->Object().Parent()->Get<CanvasGroup>()->alpha;
    };
    const Rect bar = *ScreenBounds(Inventory::instance()->Object());
    const Rect spot = *ScreenBounds(*marker(low)->Object().FindChild("Viewfinder"));
    // Without this overlap an alpha of 0 would say nothing about the hot bar. The item ahead is
    // the counterpart, clear of the bar and with its tag fully visible.
    ASSERT_GT(spot.max.y, bar.min.y) << "the low item stands over the hot bar";
    EXPECT_EQ(tagAlpha(ahead), 1);
    EXPECT_EQ(tagAlpha(low), 0);
}

} // namespace

} // namespace drennholt
