/*
 * Plays the sale of loot from end to end: opening the sales area at the terminal, laying items on
 * the counter, pressing the sale button and closing again. One plain test pins the percentage and
 * rounding rules, and the fixture's tests check what the joined peers make of the same events.
 * Code inside `Do` works on the chosen player's peer, while `Run` lets game time pass, so an
 * expectation about another peer needs enough `Run` before it for the news to cross the slow line.
 * The fixture's tests call `OpenSalesArea` before they touch the counter.
 */
#include "engine/scene/Device.h"
#include "game/items/Inventory.h"
#include "game/items/ItemObject.h"
#include "game/run/NotificationManager.h"
#include "game/run/OpenPortal.h"
#include "game/run/RoundManager.h"
#include "game/run/SaleRules.h"
#include "game/run/SalesArea.h"
#include "game/support/GameplayTest.h"
#include "platform/localisation/Localisation.h"
#include "support/AnalyticsRecorder.h"
#include "support/Gestures.h"
#include "support/Scenery.h"

#include <gmock/gmock.h>

namespace drennholt {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Points to aim at, not places to stand: `Use` takes the feet separately, at floor height.
constexpr Vec3 kTerminal{7, 1.5f, 1.05f};
constexpr Vec3 kCounter{13.48f, 1.05f, -1};
constexpr Vec3 kSaleButton{13.25f, 0.98f, -2.25f};

/// Two players on a slow line, in the gameplay scene.
class SaleTest : public GameplayTest {
protected:
    // The delay sets the scale for the waits below: a wait under 0.15 s ends before news of an
    // action can have reached the other peer.
    SaleTest() : GameplayTest(LinkConditions{.delay = 0.15}) {}

    static RoundManager& RoundOf(const Player& player) { return *player.Do(RoundManager::instance); }

    /// What lies for sale, as the player's peer sees it.
    static std::vector<Ref<ItemObject>> ForSale(const Player& player) {
        // The flag is read in the player's own world, so calling this for two players compares two
        // copies of the counter, and an item can be missing from one while it is still on its way.
        return player.Do([] {
            std::vector<Ref<ItemObject>> lying;
            for (ItemObject* item : World().FindAll<ItemObject>())
                if (item->inSaleArea)
                    lying.emplace_back(*item);
            return lying;
        });
    }

    void OpenSalesArea(const Player& player) {
        Use(player, {5.8f, 0, 1.05f}, kTerminal);
        // Using the terminal only brings up its offer. The area opens once the accept button is
        // tapped on the same player's peer.
        player.Do([&] {
            const auto* area = World().Find<SalesAreaManager>();
            Tap(player.peer, *area->acceptButton);
        });
        // Leaves time for the opening to reach the other peers, which callers check straight
        // afterwards.
        Run(2);
    }
};

TEST(SaleRulesTest, PercentagesAndRoundingFollowTheDaysLeft) {
    // Only 3, 2 and 1 days left lower the price. Zero, a negative count and a count above three
    // all pay the full 100 percent.
    const std::pair<int, int> percentages[] = {{3, 23}, {2, 51}, {1, 76}, {0, 100}, {7, 100}, {-1, 100}};
    for (const auto [days, percent] : percentages)
        EXPECT_EQ(GetSalePercentage(days), percent) << days << " days";
    // Exact halves go to the even neighbour: 50 at 51 percent is 25.5 and gives 26, while 150 at
    // 51 percent is 76.5 and gives 76. The next pair, 11.5 to 12 and 34.5 to 34, shows the same at
    // 23 percent. Always rounding halves up would break the second of each pair.
    EXPECT_EQ(SaleValue(50, 51), 26);
    EXPECT_EQ(SaleValue(150, 51), 76);
    EXPECT_EQ(SaleValue(50, 23), 12);
    EXPECT_EQ(SaleValue(150, 23), 34);
    // A cheap item can sell for nothing: 0.23 rounds down to 0, with no minimum of one.
    EXPECT_EQ(SaleValue(1, 23), 0);

    SoldItemsTally tally;
    tally.Add("Cup", 4);
    tally.Add("Banana", 2);
    tally.Add("Cup", 5);
    // Equal names share a line, which keeps the place of the first one added. Both cups therefore
    // stand before the banana, as a count of 2 and a sum of 4 + 5 = 9, and the total is 9 + 2 =
    // 11.
    ASSERT_EQ(tally.Lines().size(), 2u);
    EXPECT_EQ(tally.Lines()[0].name, "Cup");
    EXPECT_EQ(tally.Lines()[0].count, 2);
    EXPECT_EQ(tally.Lines()[0].sum, 9);
    EXPECT_EQ(tally.Total(), 11);
}

TEST_F(SaleTest, LootSoldAtTheCounterCountsOnceOnEveryPeerAndTwoClosingsEndOneDay) {
    const Player seller = JoinGame();
    const Player other = JoinGame();
    const Item& almond = *Item::Find("Almond");
    seller.Do([&] { Inventory::instance()->AddItem(almond, 50); });
    OpenSalesArea(seller);
    ASSERT_TRUE(RoundOf(other).salesAreaOpen());

    Use(seller, {12.6f, 0, -1}, kCounter);
    EXPECT_EQ(seller.Do([] { return Inventory::instance()->CountOccupiedSlots(); }), 0);
    Use(seller, {12.6f, 0, -1.8f}, kSaleButton);
    Run(8);

    // With three days left the almond's 50 brings 12. Each peer must show 12 exactly, so a peer
    // that booked the sale both by itself and from the network would show 24.
    const int proceeds = SaleValue(50, 23);
    for (const Player& player : {seller, other}) {
        EXPECT_EQ(RoundOf(player).currentItemsLab, proceeds);
        EXPECT_EQ(RoundOf(player).currentCurrency, RoundManager::kStartingCurrency + proceeds);
    }

    // Both press the sales computer in the same frame.
    Place(other, {5.8f, 0, 0.6f});
    // The two stand on either side of the terminal's z of 1.05, so that both can aim at it without
    // sharing a spot.
    Place(seller, {5.8f, 0, 1.5f});
    for (const Player& player : {seller, other})
        player.Do([&] { player.LookAt(kTerminal); });
    Run(0.5);
    // No `Run` comes between the presses, so neither peer can know of the other's closing when it
    // asks for its own.
    seller.Press(Key::E);
    other.Press(Key::E);
    Run(3);
    for (const Player& player : {seller, other}) {
        EXPECT_FALSE(RoundOf(player).salesAreaOpen());
        // One day fewer than the three at the start. If both requests were honoured, this would be
        // 1.
        EXPECT_EQ(RoundOf(player).daysToQuota, 2);
    }
}

TEST_F(SaleTest, ASaleAddsItsTotalToTheQuotaOnceAndAnEmptyOneAddsNothingOnce) {
    // One recorder for each peer, made in the set-up callback of that peer's `JoinGame`. The array
    // must outlive both sessions' use of it, so it is declared first.
    std::array<std::unique_ptr<AnalyticsRecorder>, 2> heard;
    const Player seller = JoinGame([&] { heard[0] = std::make_unique<AnalyticsRecorder>(); });
    const Player other = JoinGame([&] { heard[1] = std::make_unique<AnalyticsRecorder>(); });
    OpenSalesArea(seller);
    for (const auto& [name, value] : {std::pair{"Cup", 40}, {"Almond", 50}}) {
        seller.Do([&] { Inventory::instance()->AddItem(*Item::Find(name), value); });
        Use(seller, {12.6f, 0, -1}, kCounter);
    }
    // `Take` hands over the reports gathered since the last call and removes them, so each round
    // of the loop below sees its own sale only.
    const auto progress = [&](int peer) {
        return seller.Do([&] { return heard[peer]->Take("qv_quota_progress"); });
    };
    // Throws away whatever was reported while joining and opening.
    progress(0);
    progress(1);

    // Each item is rounded by itself: 9.2 gives 9 and 11.5 gives 12, so the sale adds 21.
    const int proceeds = SaleValue(40, 23) + SaleValue(50, 23);
    // The second press finds the counter already emptied. It must still report exactly once on
    // each peer, with an added value of 0, and leave the quota at 21. The space after the number
    // in the matcher keeps 0 or 21 from matching the start of a longer number.
    for (const int total : {proceeds, 0}) {
        Use(seller, {12.6f, 0, -1.8f}, kSaleButton);
        Run(8);
        for (const int peer : {0, 1})
            EXPECT_THAT(progress(peer), ElementsAre(HasSubstr(fmt::format("added_value={} ", total))))
                << "peer " << peer;
        EXPECT_EQ(RoundOf(other).currentItemsLab, proceeds);
    }
}

TEST_F(SaleTest, WhatLiesOnTheCounterWhenTheSaleBeginsIsSoldAndNobodyTakesItBackOverTheLine) {
    const Player seller = JoinGame();
    const Player taker = JoinGame();
    OpenSalesArea(seller);
    Place(taker, {12.6f, 0, -0.4f});
    const auto held = [](const Player& player) {
        return player.Do([] { return Inventory::instance()->CountOccupiedSlots(); });
    };
    // The taker reaches for it before the sale's news has come over the line, while it comes, and as the
    // gate shuts.
    int quota = 0;
    // At 0.05 s the 0.15 s delay has not yet passed, so the taker's peer still believes the item
    // is free to take. The sale has to win even then.
    for (const double reach : {0.05, 0.2, 1.0, 1.9}) {
        seller.Do([] { Inventory::instance()->AddItem(*Item::Find("Almond"), 50); });
        Use(seller, {12.6f, 0, -1}, kCounter);
        // The item must have reached the taker's peer before the taker can aim at it.
        Run(1);
        ASSERT_EQ(ForSale(taker).size(), 1u);
        const Ref<ItemObject> lying = ForSale(taker)[0];
        taker.Do([&] { taker.LookAt(lying->Object().Position()); });
        Run(0.5);
        // No time passes inside `Use` here, so `reach` is measured from the press itself.
        Use(seller, {12.6f, 0, -1.8f}, kSaleButton, 0);
        Run(reach);
        taker.Press(Key::E);
        Run(8);
        quota += SaleValue(50, 23);
        EXPECT_EQ(RoundOf(seller).currentItemsLab, quota) << "reached at " << reach << " s";
        EXPECT_EQ(held(taker), 0) << "reached at " << reach << " s";
        for (const Player& player : {seller, taker})
            EXPECT_THAT(ForSale(player), ::testing::IsEmpty());
        // Carries on from the actual figure, so that one failed reach does not make the later ones
        // fail as well.
        quota = RoundOf(seller).currentItemsLab;
    }
}

TEST_F(SaleTest, WhoeverIsInTheSalesRoomWhenItShutsIsBroughtBackAndTheRestStayWhereTheyAre) {
    const Player closer = JoinGame();
    const Player atCounter = JoinGame();
    const Player underDoor = JoinGame();
    const Player inLab = JoinGame();
    OpenSalesArea(closer);
    Place(atCounter, {12.6f, 0, -1});
    // In the doorway, between the lab and the sales room proper. Whoever stands here has to be
    // brought back too, or the closing door would come down on them.
    Place(underDoor, {7.2f, 0, -1});
    Place(inLab, {5, 0, -3});
    EXPECT_FALSE(atCounter.character->playerInLab);

    // The same terminal closes an open area, with no accept button this time. The closer stands on
    // the lab side and must not be moved.
    Use(closer, {5.8f, 0, 1.05f}, kTerminal, 3);
    ASSERT_FALSE(RoundOf(closer).salesAreaOpen());
    const Vec3 spawn = RoundOf(closer).playerSpawnArea->Position();
    for (const Player& player : {atCounter, underDoor}) {
        EXPECT_THAT(Horizontal(player.Feet()), IsWithin(0.1f, spawn));
        EXPECT_TRUE(player.character->playerInLab);
        EXPECT_FALSE(player.character->playerInSalesArea);
    }
    EXPECT_THAT(Horizontal(inLab.Feet()), IsWithin(0.1f, Vec3(5, 0, -3)));
    EXPECT_THAT(Horizontal(closer.Feet()), IsWithin(0.1f, Vec3(5.8f, 0, 1.05f)));
}

TEST_F(SaleTest, LootLeftUnsoldInTheSalesRoomOutlastsTheNextRoundAndCountsAsCollected) {
    const Player player = JoinGame();
    OpenSalesArea(player);
    player.Do([] {
        Inventory::instance()->AddItem(*Item::Find("Relic"), 97);
        Inventory::instance()->AddItem(*Item::Find("Cup"), 13);
    });
    // One on the counter, and one put down on the floor beside it.
    Use(player, {12.6f, 0, -1}, kCounter);
    Place(player, {11, 0, 0.5f});
    player.Press(Key::Digit1);
    Run(0.5);
    player.Press(Key::Q);
    Run(1);
    Use(player, {5.8f, 0, 1.05f}, kTerminal, 3);
    ASSERT_FALSE(RoundOf(player).salesAreaOpen());

    // Picks items by position along x rather than by their sale flag, so the one on the floor
    // counts as well. Sorting makes the result independent of the order in which the world lists
    // them.
    const auto inSalesRoom = [&] {
        return player.Do([] {
            std::vector<int> values;
            for (const ItemObject* item : World().FindAll<ItemObject>())
                if (item->Object().Position().x > 7.4f && item->Object().Position().x < 14.4f)
                    values.push_back(item->currentItemValue);
            std::ranges::sort(values);
            return values;
        });
    };
    ASSERT_EQ(inSalesRoom(), (std::vector<int>{13, 97}));

    // A round, from the lever to the clean-up, with the players' board on the way.
    OpenPortal& portal = *player.Do(OpenPortal::instance);
    player.Do([&] { portal.Interaction(); });
    // The portal is usable only when it is open and no longer opening. The second interaction,
    // which shuts the door, waits for that.
    ASSERT_TRUE(RunUntil([&] { return RoundOf(player).portalOpen && !RoundOf(player).portalOpening; }, 40));
    player.Do([&] { portal.Interaction(); });
    ASSERT_TRUE(RunUntil([&] { return !portal.DoorOpen; }, 10));
    Run(OpenPortal::kBoardDelay + 0.5);
    // Whatever lies beyond the lab, its sales room and its tunnel.
    const int lyingInLevel = player.Do([] {
        // These bounds take in the sales room, so the 110 left there must not show up in the
        // board's total for the level.
        constexpr Bounds kLabBuilding{{-8, -1, -7}, {17, 6, 23}};
        int value = 0;
        for (const ItemObject* item : World().FindAll<ItemObject>())
            if (!kLabBuilding.Contains(item->Object().Position()))
                value += item->currentItemValue;
        return value;
    });
    const NotificationManager& hud = *player.Do(NotificationManager::instance);
    EXPECT_EQ(hud.totalItemsValue->Text(),
              player.Do([&] { return Translate("TotalValueInMap", {lyingInLevel}); }));
    ASSERT_TRUE(RunUntil([&] { return !RoundOf(player).portalOpen && !RoundOf(player).portalOpening; }, 20));
    Run(1);
    EXPECT_EQ(inSalesRoom(), (std::vector<int>{13, 97}));
}

TEST_F(SaleTest, ARoundResetWhileTheAreaIsOpenShutsItAndItOpensAgainAfterwards) {
    const Player first = JoinGame();
    const Player second = JoinGame();
    const auto door = [](const Player& player) {
        return player.Do([] { return World().Find<SalesAreaManager>()->toMoveObject->Position().y; });
    };
    // Taken before anything opens, as the height to which the door must return exactly.
    const float shut = door(first);
    OpenSalesArea(first);
    ASSERT_TRUE(RoundOf(second).salesAreaOpen());

    // Everyone dies in the lab, and the round is reset.
    for (const Player& player : {first, second})
        player.Do([&] { player.character->statusManager->ApplyDamage(1000); });
    // The reset uses up a day just as a closing does, which makes the change from 3 to 2 the sign
    // that it has happened.
    ASSERT_TRUE(RunUntil([&] { return RoundOf(first).daysToQuota == 2; }, 15));
    Run(2);
    for (const Player& player : {first, second}) {
        EXPECT_FALSE(RoundOf(player).salesAreaOpen());
        EXPECT_FLOAT_EQ(door(player), shut);
    }

    // Selling goes on.
    second.Do([] { Inventory::instance()->AddItem(*Item::Find("Cup"), 40); });
    OpenSalesArea(second);
    ASSERT_TRUE(RoundOf(first).salesAreaOpen());
    Use(second, {12.6f, 0, -1}, kCounter);
    Use(second, {12.6f, 0, -1.8f}, kSaleButton);
    Run(8);
    // The day lost to the reset raises the price: 40 at 51 percent is 20.4, which gives 20, where
    // the first day would have paid 9.
    EXPECT_EQ(RoundOf(first).currentItemsLab, SaleValue(40, GetSalePercentage(2)));
}

TEST_F(SaleTest, TheCounterPromptsForWhatIsInHand) {
    const Player seller = JoinGame();
    OpenSalesArea(seller);
    Place(seller, {12.6f, 0, -1});
    seller.Do([&] { seller.LookAt(kCounter); });
    Run(0.5);
    EXPECT_EQ(Prompt(seller), "Hold an item to put it on the counter");

    seller.Do([] { Inventory::instance()->AddItem(*Item::Find("Cup"), 20); });
    Run(0.5);
    EXPECT_EQ(Prompt(seller), "Put on the counter");
}

TEST_F(SaleTest, WhatIsInHandGoesOnTheCounterOverWhatLiesThereAndAnEmptyHandTakesThatBack) {
    const Player seller = JoinGame();
    OpenSalesArea(seller);
    seller.Do([] {
        for (const char* name : {"Cup", "Almond", "Cup"})
            Inventory::instance()->AddItem(*Item::Find(name), 20);
    });
    const auto inHand = [&] { return seller.Do([] { return Inventory::instance()->CountOccupiedSlots(); }); };
    const auto forSale = [&] { return ForSale(seller); };

    // One after another, at the counter's middle, where the first may well lie.
    Place(seller, {12.6f, 0, -1});
    seller.Do([&] { seller.LookAt(kCounter); });
    // The aim never changes, so the second and third items may be put down while the player looks
    // at one already lying there. That must add to the counter, not pick anything up.
    for (const Key slot : {Key::Digit1, Key::Digit2, Key::Digit3}) {
        seller.Press(slot);
        Run(0.5);
        seller.Press(Key::E);
        Run(1);
    }
    EXPECT_EQ(inHand(), 0);
    ASSERT_EQ(forSale().size(), 3u);

    // Fetches the list afresh for each call, as taking an item back shifts the indices.
    const auto lookAtLying = [&](std::size_t index) {
        const Ref<ItemObject> item = forSale()[index];
        seller.Do([&] { seller.LookAt(item->Object().Position()); });
        Run(0.5);
    };
    lookAtLying(0);
    seller.Press(Key::E);
    Run(1);
    EXPECT_EQ(inHand(), 1);
    ASSERT_EQ(forSale().size(), 2u);

    lookAtLying(1);
    // The player now looks at an item but holds another, and what is in hand decides: the prompt
    // offers putting down, and the press brings the counter back to three.
    EXPECT_EQ(Prompt(seller), "Put on the counter");
    seller.Press(Key::E);
    Run(1);
    EXPECT_EQ(inHand(), 0);
    EXPECT_EQ(forSale().size(), 3u);
}

} // namespace

} // namespace drennholt
