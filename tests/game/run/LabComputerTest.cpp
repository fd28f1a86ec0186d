/*
 * Players on simulated devices work the lab terminal by look, key press and tap, and the tests
 * read the outcome on every peer. The money, the chosen level and the busy flags sit in the shared
 * RoundManager, while panels belong to the screen of one player. A purchase therefore runs from a
 * tap on one device through the peer that holds state authority and back to all, and the waits
 * between steps leave time for that. The remaining tests cover the pause panel and what the look
 * names near the desk.
 */
#include "engine/physics/Queries.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenCanvas.h"
#include "engine/ui/Slider.h"
#include "game/items/Item.h"
#include "game/items/ItemObject.h"
#include "game/player/Tags.h"
#include "game/player/movement/Look.h"
#include "game/run/ComputerManager.h"
#include "game/run/OpenPortal.h"
#include "game/run/RoundManager.h"
#include "game/run/SalesArea.h"
#include "game/support/GameplayTest.h"
#include "support/Gestures.h"

namespace drennholt {

namespace {

// The point to look at; its companion below, at height 0, is where the feet stand to reach it.
constexpr Vec3 kComputer{-6.55f, 1.0f, 0.2f};
constexpr Vec3 kBeforeComputer{-5.4f, 0, 0.2f};
constexpr Vec3 kTerminal{7, 1.5f, 1.05f};

/// The lab computer and its shop, worked by players on a slow line.
class LabComputerTest : public GameplayTest {
protected:
    LabComputerTest() : GameplayTest(LinkConditions{.delay = 0.1}) {}

    // Do runs the lookup on that player's device, since instance and World() answer for whichever
    // device is current.
    static RoundManager& RoundOf(const Player& player) { return *player.Do(RoundManager::instance); }
    static ComputerManager& ComputerOf(const Player& player) {
        return *player.Do([] { return World().Find<ComputerManager>(); });
    }
    static ShopManager& ShopOf(const Player& player) {
        return *player.Do([] { return World().Find<ShopManager>(); });
    }
    // The result refers to the caller's own Player, not to a copy, so it is valid as long as that
    // one lives. Holding the authority can pass to another peer, so ask again after somebody
    // leaves.
    static const Player& Authority(std::initializer_list<std::reference_wrapper<const Player>> players) {
        for (const Player& player : players)
            if (RoundOf(player).HasStateAuthority())
                return player;
        throw std::logic_error("Nobody holds the round controller.");
    }

    /// Until the press has taken effect on every peer: a pressed machine answers after its delay.
    void Use(const Player& player, Vec3 feet, Vec3 thing) { GameplayTest::Use(player, feet, thing, 2.5); }

    /// The button of that name on a page, tapped as a player would.
    void TapOn(const Player& player, const Ref<SceneObject>& page, std::string_view name) {
        player.Do([&] {
            SceneObject* object = page->FindChild(name);
            // A failed ASSERT leaves just this lambda, so the test goes on with the button
            // untapped.
            ASSERT_TRUE(object) << name;
            Tap(player.peer, *object->Get<Button>());
        });
        // The line takes 0.1 s each way, so half a second covers a request and its answer.
        Run(0.5);
    }

    void TapButton(const Player& player, const Ref<Button>& button) {
        player.Do([&] { Tap(player.peer, *button); });
        Run(0.5);
    }

    // Written on the authority because its value is the one the other peers receive. They see it a
    // little later, so run some time before relying on it.
    static void SetRunMoney(const Player& authority, int money) {
        authority.Do([&] { RoundOf(authority).currentCurrency = money; });
    }

    // Lists what lies within 1.5 of the delivery spot, as this peer sees it. The codes are sorted
    // so that a comparison does not depend on the order in which the world returns its objects.
    static std::vector<std::string> Delivered(const Player& player) {
        return player.Do([] {
            std::vector<std::string> codes;
            for (const ItemObject* item : World().FindAll<ItemObject>())
                if (Distance(item->Object().Position(), Vec3(3.2f, 0.4f, -3.9f)) < 1.5f)
                    codes.push_back(item->itemDetails.itemCode);
            std::ranges::sort(codes);
            return codes;
        });
    }
};

TEST_F(LabComputerTest, ALevelIsPaidForAndShownOnEveryPeerAndShortMoneyOrAMovingPortalIsRefused) {
    const Player user = JoinGame();
    const Player other = JoinGame();
    const Player& authority = Authority({user, other});
    const ComputerManager& computer = ComputerOf(user);
    constexpr Vec3 kBesideComputer{-5.2f, 0, 1.6f};
    Place(other, kBesideComputer);
    other.LookAt(kComputer);
    Run(0.5);
    EXPECT_EQ(Prompt(other), "Use the terminal");
    Use(user, kBeforeComputer, kComputer);
    ASSERT_TRUE(Shown(user, computer.panelComputer));
    // The panel opens for its user alone, but the busy flag reaches everyone, and that flag is
    // what turns the other player away.
    EXPECT_FALSE(Shown(other, ComputerOf(other).panelComputer));
    EXPECT_TRUE(RoundOf(other).playerInComputer);

    // The other is told, and waits their turn.
    EXPECT_EQ(Prompt(other), "Someone is at the terminal");
    Use(other, kBesideComputer, kComputer);
    EXPECT_TRUE(Shown(other, RoundOf(other).errorComputer));
    EXPECT_FALSE(Shown(other, ComputerOf(other).panelComputer));

    // Level Fun costs 200, and there is less.
    TapOn(user, computer.mainPanel, "Levels");
    TapOn(user, computer.levelSelectPanel, "Level Fun");
    ASSERT_TRUE(Shown(user, computer.panelConfirm));
    // Refused for lack of money: the question stays open, so the same button can be tapped again
    // once there is enough.
    TapButton(user, computer.acceptButton);
    EXPECT_TRUE(Shown(user, computer.panelConfirm));
    EXPECT_EQ(RoundOf(user).currentCurrency, RoundManager::kStartingCurrency);
    EXPECT_EQ(RoundOf(other).selectedRoomLevel, RoomLevel::Level0);

    // Exactly the price, which must be enough and leave 0.
    SetRunMoney(authority, 200);
    Run(0.5);
    TapButton(user, computer.acceptButton);
    Run(0.5);
    EXPECT_FALSE(Shown(user, computer.panelConfirm));
    EXPECT_TRUE(Shown(user, computer.levelSelectPanel));
    for (const Player& player : {user, other}) {
        EXPECT_EQ(RoundOf(player).currentCurrency, 0);
        EXPECT_EQ(RoundOf(player).selectedRoomLevel, RoomLevel::LevelFun);
        const ComputerManager& seen = ComputerOf(player);
        // One label at a time may be lit, on both peers: index 2 belongs to Level Fun, and index 1
        // to the Habitable Zone further down.
        for (std::size_t index = 0; index < seen.levelLabels.size(); ++index)
            EXPECT_EQ(Shown(player, seen.levelLabels[index]), index == 2) << "label " << index;
    }

    // A free level still charges nothing and moves the label; a moving portal locks the list.
    TapOn(user, computer.levelSelectPanel, "Habitable Zone");
    // The money stands at 0 here, so this goes through only because the level costs nothing.
    TapButton(user, computer.acceptButton);
    EXPECT_TRUE(Shown(other, ComputerOf(other).levelLabels[1]));
    // Sets the flag directly instead of pulling the lever, so no door moves and the terminal stays
    // in use.
    authority.Do([&] { RoundOf(authority).portalOpening = true; });
    Run(0.5);
    TapOn(user, computer.levelSelectPanel, "Level 0");
    EXPECT_TRUE(Shown(user, RoundOf(user).errorComputer));
    EXPECT_FALSE(Shown(user, computer.panelConfirm));
    // The refused tap on Level 0 must leave the earlier choice in force for the other player too.
    EXPECT_EQ(RoundOf(other).selectedRoomLevel, RoomLevel::HabitableZone);

    // Told over the open terminal, not dimmed by its backdrop.
    const auto layer = [&](const Ref<SceneObject>& object) {
        return user.Do([&] { return object->Root().Get<ScreenCanvas>()->sortOrder; });
    };
    EXPECT_GT(layer(RoundOf(user).errorComputer), layer(computer.panelComputer));
}

TEST_F(LabComputerTest, EveryoneHearsTheKeysWhileSomebodySitsAtIt) {
    const Player user = JoinGame();
    const Player other = JoinGame();
    // Asks each device about its own audio source, since the sound has to start and stop on both.
    // A missing source counts as silence.
    const auto typing = [](const Player& player) {
        return player.Do([] {
            const Ref<AudioSource>& keys = RoundManager::instance()->typingSound;
            return keys && keys->IsPlaying();
        });
    };
    Use(user, kBeforeComputer, kComputer);
    EXPECT_TRUE(typing(user));
    EXPECT_TRUE(typing(other));
    TapOn(user, ComputerOf(user).mainPanel, "Exit");
    Run(0.5);
    EXPECT_FALSE(typing(user));
    EXPECT_FALSE(typing(other));
}

TEST_F(LabComputerTest, InTestModeEveryLevelIsFree) {
    const Player user = PlayAlone([] {});
    // Set before the terminal is used, and without it this level would not be accepted for
    // nothing.
    user.Do([] { World().Find<ComputerManager>()->testMode = true; });
    const ComputerManager& computer = ComputerOf(user);
    Use(user, kBeforeComputer, kComputer);
    TapOn(user, computer.mainPanel, "Levels");
    TapOn(user, computer.levelSelectPanel, "Level 2");
    TapButton(user, computer.acceptButton);
    EXPECT_EQ(RoundOf(user).selectedRoomLevel, RoomLevel::Level2);
    EXPECT_EQ(RoundOf(user).currentCurrency, RoundManager::kStartingCurrency);
}

TEST_F(LabComputerTest, TheShopSellsItsToolsAndRefusesShortMoneyAndAnOpenSalesArea) {
    const Player buyer = JoinGame();
    const Player seller = JoinGame();
    const ComputerManager& computer = ComputerOf(buyer);
    Use(buyer, kBeforeComputer, kComputer);
    // Under the computer's screen, which is shown now.
    const ShopManager& shop = ShopOf(buyer);
    TapOn(buyer, computer.mainPanel, "Shop");
    ASSERT_TRUE(Shown(buyer, shop.shopPanel));

    // Each costs more than it would fetch at the counter.
    buyer.Do([&] {
        for (const ShopItem& offer : shop.itemsOnSale) {
            const Item* item = Item::Find(offer.itemCode);
            ASSERT_TRUE(item) << offer.itemCode;
            // Strictly more than the best resale value, or buying and selling in turn would make
            // money out of nothing.
            EXPECT_GT(offer.itemPrice, item->maxValue) << offer.itemCode;
        }
    });

    // Follows the balance that the purchases should leave. The prices come from the shop's own
    // offers, so a changed price does not break the sum while the purchases stay affordable.
    int money = RoundManager::kStartingCurrency;
    for (const std::string_view code : {"Flashlight", "BaseballBat"}) {
        TapOn(buyer, shop.shopPanel, code);
        ASSERT_TRUE(Shown(buyer, shop.purchasePanel)) << code;
        TapButton(buyer, shop.acceptPurchase);
        Run(1);
        money -= std::ranges::find(shop.itemsOnSale, code, &ShopItem::itemCode)->itemPrice;
        // Read on the peer that did not buy, which shows that the charge has reached the shared
        // state.
        EXPECT_EQ(RoundOf(seller).currentCurrency, money) << code;
    }
    // The flashlight was bought first; the bat comes first here because the list is sorted. Both
    // peers must see one of each, so a delivery made twice would fail.
    for (const Player& player : {buyer, seller})
        EXPECT_EQ(Delivered(player), (std::vector<std::string>{"BaseballBat", "Flashlight"}));

    // Seven left: the walkie-talkie waits on its confirmation.
    TapOn(buyer, shop.shopPanel, "WalkieTalkie");
    TapButton(buyer, shop.acceptPurchase);
    EXPECT_TRUE(Shown(buyer, shop.purchasePanel));
    EXPECT_EQ(RoundOf(buyer).currentCurrency, money);
    // Declining leads back to the shop's list, from which the next steps go on.
    TapButton(buyer, shop.declinePurchase);
    ASSERT_TRUE(Shown(buyer, shop.shopPanel));

    // With the sales area open, nothing can be chosen.
    TapOn(buyer, shop.shopPanel, "Back");
    // The buyer must leave the terminal first, because the same player comes back to it once the
    // sales area is open.
    TapOn(buyer, computer.mainPanel, "Exit");
    Use(seller, {5.8f, 0, 1.05f}, kTerminal);
    seller.Do([&] { Tap(seller.peer, *World().Find<SalesAreaManager>()->acceptButton); });
    Run(2);
    ASSERT_TRUE(RoundOf(buyer).salesAreaOpen());
    Use(buyer, kBeforeComputer, kComputer);
    TapOn(buyer, computer.mainPanel, "Shop");
    TapOn(buyer, shop.shopPanel, "WalkieTalkie");
    // The refusal comes at the choice itself, before any question about the purchase appears.
    EXPECT_FALSE(Shown(buyer, shop.purchasePanel));
    EXPECT_TRUE(Shown(buyer, shop.shopPanel));
}

TEST_F(LabComputerTest, WhatTheShopDeliversLiesInTheLabAndOutlastsTheRound) {
    const Player buyer = JoinGame();
    Use(buyer, kBeforeComputer, kComputer);
    const ComputerManager& computer = ComputerOf(buyer);
    const ShopManager& shop = ShopOf(buyer);
    TapOn(buyer, computer.mainPanel, "Shop");
    TapOn(buyer, shop.shopPanel, "Flashlight");
    TapButton(buyer, shop.acceptPurchase);
    Run(1);
    ASSERT_EQ(Delivered(buyer), (std::vector<std::string>{"Flashlight"}));
    TapOn(buyer, shop.shopPanel, "Back");
    TapOn(buyer, computer.mainPanel, "Exit");

    OpenPortal& portal = *buyer.Do(OpenPortal::instance);
    // One full round without entering the level: the first press opens the portal, the second
    // shuts it.
    buyer.Do([&] { portal.Interaction(); });
    // Open and no longer moving; portalOpen by itself does not say that the movement has ended.
    ASSERT_TRUE(RunUntil([&] { return RoundOf(buyer).portalOpen && !RoundOf(buyer).portalOpening; }, 40));
    buyer.Do([&] { portal.Interaction(); });
    ASSERT_TRUE(RunUntil([&] { return !portal.DoorOpen; }, 10));
    // Both flags are down once the closing has run through, which includes clearing away the items
    // that are not counted as being in the lab. The flashlight has to survive that.
    ASSERT_TRUE(RunUntil([&] { return !RoundOf(buyer).portalOpen && !RoundOf(buyer).portalOpening; }, 30));
    Run(1);
    EXPECT_EQ(Delivered(buyer), (std::vector<std::string>{"Flashlight"}));
}

TEST_F(LabComputerTest, ThePausePanelResumesSetsTheSensitivityAndLeaves) {
    const Player player = PlayAlone();
    const RoundManager& round = RoundOf(player);
    player.Press(Key::Escape);
    Run(0.1);
    ASSERT_TRUE(Shown(player, round.pausePanel));
    // Playing alone, the pause freezes game time; the device itself runs on, so the panel still
    // answers taps.
    EXPECT_EQ(player.Do([] { return Time().scale; }), 0);

    const Ref<SceneObject> slider = round.pausePanel->FindChild("Slider");
    player.Do([&] {
        // Two pixels inside the right end of the track, so the tap still hits the slider and lands
        // close to its highest value. The check below allows 0.5 for that gap.
        const Rect track = ScreenBounds(*slider).value();
        Tap(player.peer, {track.max.x - 2, track.Center().y});
    });
    Run(0.1);
    EXPECT_NEAR(player.character->look.Sensitivity(), Look::kMostSensitivity, 0.5f);

    TapOn(player, round.pausePanel, "Resume");
    EXPECT_FALSE(Shown(player, round.pausePanel));
    EXPECT_EQ(player.Do([] { return Time().scale; }), 1);

    // Paused a second time, because Resume has closed the panel that holds the Exit button.
    player.Press(Key::Escape);
    Run(0.1);
    TapOn(player, round.pausePanel, "Exit");
    EXPECT_TRUE(RunUntil([&] { return player.Do([] { return Scenes().ActiveName() == "Menu"; }); }, 10));
}

// The look goes through whatever is not for the hands, so nothing lies behind what the eye rests on.
TEST_F(LabComputerTest, LookingAtTheJarOnTheTerminalsDeskNamesNoLootBehindIt) {
    const Player user = JoinGame();
    constexpr Vec3 kJar{-6.7f, 0.95f, -0.72f};
    // Five standpoints around the desk, since the line from the eye past the jar meets something
    // else from each.
    for (const Vec3 feet : {Vec3(-5.4f, 0, -0.5f), Vec3(-5.6f, 0, -2.2f), Vec3(-4.8f, 0, -0.9f),
                            Vec3(-4, 0, 0.5f), Vec3(-3.6f, 0, -1.5f)}) {
        Place(user, feet);
        user.LookAt(kJar);
        Run(0.5);
        EXPECT_EQ(Prompt(user), "") << "from " << feet.x << ", " << feet.z;
        // And it is the jar that the eye meets there.
        const std::optional<float> miss = user.Do([&]() -> std::optional<float> {
            const Vec3 eyes = user.Eyes();
            const auto hit =
                Raycast(eyes, Normalized(kJar - eyes), 10, QueryFilter::Solids({&user.character->Object()}));
            return hit ? std::optional(Distance(hit->point, kJar)) : std::nullopt;
        });
        // No hit at all gives an empty value, which must be ruled out before it is read below.
        ASSERT_TRUE(miss);
        EXPECT_LT(*miss, 0.2f) << "from " << feet.x << ", " << feet.z;
    }
}

} // namespace

} // namespace drennholt
