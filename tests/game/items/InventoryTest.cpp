/*
 * Plays the hot bar through keys, wheel and touch, and checks what ends up in the slots, in the
 * hand, on the floor, in the analytics and in the contracts. Most tests go through Take, which
 * spawns an item ahead, aims and picks it up, and then press Q to drop it; Slots and ValuesOnField
 * read the two ends of that path. Simulated time has to pass between an input and its check, for
 * the ray, the network and the falling item. Two tests put several players on a poor line, and the
 * rest play alone.
 */
#include "ItemsFixture.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/items/DroppedItemPhysics.h"
#include "game/items/ItemEvents.h"
#include "game/profile/UpgradeLevels.h"
#include "game/run/RoundManager.h"
#include "game/run/SalesArea.h"
#include "platform/localisation/Localisation.h"
#include "support/AnalyticsRecorder.h"
#include "support/Gestures.h"

namespace drennholt {

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Inherits the base constructors so that a derived fixture can hand over its own line settings.
class InventoryTest : public ItemsFixture {
protected:
    using ItemsFixture::ItemsFixture;

    /// A slot each: "Cup 12", or "-".
    static std::vector<std::string> Slots(const Player& player) {
        std::vector<std::string> slots;
        for (const Ref<ItemSlot>& slot : BarOf(player).itemSlots)
            slots.push_back(
                slot->itemInSlot ? fmt::format("{} {}", slot->itemInSlot->itemCode, slot->itemValue) : "-");
        return slots;
    }

    // Keeps the order of ItemsNear, oldest first, which the exact lists in the tests rely on.
    static std::vector<int> ValuesOnField(const Player& player) {
        std::vector<int> values;
        for (const ItemObject* item : ItemsNear(player))
            values.push_back(item->currentItemValue);
        return values;
    }

    // Both must hold: the drop logic says that it has finished, and the body no longer moves under
    // physics.
    static bool IsSettled(const ItemObject& item) {
        return item.Object().Get<DroppedItemPhysics>()->IsSettled() &&
               item.Object().Get<RigidBody>()->IsKinematic();
    }
};

class SlowLineTest : public InventoryTest {
protected:
    // Delay, jitter and loss together are why the tests on this line wait whole seconds after a
    // key where the others need a few frames.
    SlowLineTest() : InventoryTest({.delay = 0.15, .jitter = 0.03, .loss = 0.05f}) {}
};

TEST_F(SlowLineTest, AnItemKeepsItsValueFromHandToFloorToAnotherPlayer) {
    const Player first = OnField(JoinGame());
    const Player second = OnField(JoinGame(), {0, 0, 3}, 180);
    // Spawned through the second player's peer, so the first picks up something that another peer
    // brought into the game. The value is rolled, hence it is read here and compared from then on.
    const int value = Spawn(second, "Relic", kAhead)->currentItemValue;
    Run(1);

    Aim(first, kAhead);
    Press(first, Key::E, 2);
    EXPECT_EQ(Slots(first).front(), fmt::format("Relic {}", value));
    EXPECT_THAT(ItemsNear(second), IsEmpty());
    // The model in the first player's hand as the second player's peer shows it. The reference is
    // kept so that the same model can be seen to vanish after the drop.
    const SceneObject& inFist = *Part<HeldItems>(second.Sees(first)).models.at("Relic");
    EXPECT_TRUE(inFist.IsActive());

    Press(first, Key::Q, 2);
    EXPECT_FALSE(inFist.IsActive());
    ASSERT_THAT(ValuesOnField(second), ElementsAre(value));
    const ItemObject& onFloor = *ItemsNear(second).front();
    EXPECT_TRUE(IsSettled(onFloor));
    // The item was taken from two metres ahead but lands 0.9 ahead of the feet, so its place comes
    // from the one who drops it and not from where it lay.
    EXPECT_THAT(onFloor.Object().Position(), IsWithin(0.02f, kField + kForward * 0.9f));

    Aim(second, onFloor.Object().Position());
    Press(second, Key::E, 2);
    EXPECT_EQ(Slots(second).front(), fmt::format("Relic {}", value));
    EXPECT_EQ(BarOf(first).CountOccupiedSlots(), 0);
    EXPECT_THAT(ItemsNear(first), IsEmpty());
}

// Each race spawns a gold piece through the named holder's peer and lets both players press E some
// frames apart. With the second player as holder and 18 frames between, the one whose peer spawned
// it presses well after the other.
TEST_F(SlowLineTest, TwoWhoGrabAtOnceGetExactlyOne) {
    const Player bystander = OnField(JoinGame(), {9, 0, 0});
    const Player first = OnField(JoinGame());
    const Player second = OnField(JoinGame(), {0, 0, 4}, 180);

    // Whoever holds it at first, and however far apart the two presses are.
    const std::pair<const Player*, int> races[] = {
        {&bystander, 0}, {&bystander, 6}, {&second, 0}, {&second, 18}};
    int taken = 0;
    for (const auto& [holder, framesApart] : races) {
        Spawn(*holder, "GoldPiece", kAhead);
        Run(1);
        // Needs no wait of its own, as the Run inside Aim gives both rays their time.
        second.LookAt(kAhead);
        Aim(first, kAhead);
        // Both must really have the piece in view, or a race with one taker would pass for a fair
        // one.
        ASSERT_TRUE(Part<InteractionRaycaster>(first.character).CurrentInteractable());
        ASSERT_TRUE(Part<InteractionRaycaster>(second.character).CurrentInteractable());

        first.Hold(Key::E);
        RunFrames(framesApart);
        second.Hold(Key::E);
        // The keys stay down for the whole wait, so repeated presses must not win a second copy
        // either.
        Run(3);
        first.Release(Key::E);
        second.Release(Key::E);
        // The bars are never emptied, so the total grows by one per race: 1, 2, 3, 4. Even if one
        // player wins all four, the four slots of a plain bar hold them.
        EXPECT_EQ(BarOf(first).CountOccupiedSlots() + BarOf(second).CountOccupiedSlots(), ++taken);
        EXPECT_THAT(ItemsNear(bystander), IsEmpty());
    }
}

TEST_F(InventoryTest, AFullBarRefusesAndADropTakesTheSelectedSlot) {
    const Player player = OnField(PlayAlone());
    const Device::Scope scope(player.peer);
    for (const int value : {10, 50, 7, 8})
        Take(player, "Cup", value);
    EXPECT_TRUE(BarOf(player).IsFull());

    // Created after the four cups are in the bar, so their pickups are not among the events
    // checked at the end.
    AnalyticsRecorder analytics;
    Take(player, "TV", 99);
    // The refused TV stays on the floor with its value.
    EXPECT_THAT(ValuesOnField(player), ElementsAre(99));

    Press(player, Key::Digit2);
    Press(player, Key::Q);
    // The second press finds the selected slot empty and must do nothing: one cup lies on the
    // field and three remain.
    Press(player, Key::Q);
    EXPECT_THAT(Slots(player), ElementsAre("Cup 10", "-", "Cup 7", "Cup 8"));
    // The TV comes first because it was spawned before the cup was dropped.
    EXPECT_THAT(ValuesOnField(player), ElementsAre(99, 50));
    EXPECT_EQ(Part<HeldItems>(player.character).CurrentHoldItem(), "");

    // Selects an occupied slot before the pickup. The TV still goes into the free second slot, and
    // the hand shows the TV instead of the cup in the fourth.
    Press(player, Key::Digit4, 0.5);
    Press(player, Key::E);
    EXPECT_THAT(Slots(player), ElementsAre("Cup 10", "TV 99", "Cup 7", "Cup 8"));
    EXPECT_EQ(Part<HeldItems>(player.character).CurrentHoldItem(), "TV");

    using testing::HasSubstr;
    // The list is exact, so the drop from an empty slot must report nothing. The refused TV gives
    // two events, one for the full bar and one for the failed pickup. The drop says slots_used=4
    // although three items remain, as it counts the bar before the item leaves it.
    EXPECT_THAT(analytics.Take("qv_inventory"),
                ElementsAre(HasSubstr("full item_id=TV value=99 slots_max=4"),
                            HasSubstr("action=pickup item_id=TV value=99 success=false slots_used=4"),
                            HasSubstr("action=drop item_id=Cup value=50 success=true slots_used=4"),
                            HasSubstr("action=pickup item_id=TV value=99 success=true slots_used=4")));
}

TEST_F(InventoryTest, TheUpgradeAddsASlotThatWheelAndThumbReachAndTheBarDimsWhenIdle) {
    // The upgrade level is written in the callback given to PlayAlone, so it is there before the
    // bar is looked at; level 1 makes five slots out of four.
    const Player player = OnField(PlayAlone([] { Prefs().SetInt(UpgradeLevelKey("inventorysize"), 1); }));
    const Device::Scope scope(player.peer);
    const Inventory& bar = BarOf(player);
    Take(player, "Banana");
    ASSERT_EQ(bar.itemSlots.size(), 5);

    Play(player.peer, WheelEvent{1});
    // One notch from the banana's slot lands on the extra slot, which is empty, and so the hand is
    // empty too.
    EXPECT_EQ(bar.extraSlot, bar.GetCurrentlySelectedSlot());
    EXPECT_EQ(Part<HeldItems>(player.character).CurrentHoldItem(), "");

    // Long enough without input for the bar to fade to 0.4; the tap below both selects the slot
    // and brings it back to full.
    Run(8.6);
    EXPECT_FLOAT_EQ(bar.canvasGroup->alpha, 0.4f);
    Tap(player.peer, *bar.itemSlots[0]);
    EXPECT_EQ(Part<HeldItems>(player.character).CurrentHoldItem(), "Banana");
    EXPECT_EQ(bar.canvasGroup->alpha, 1);
}

TEST_F(InventoryTest, OnlyADropInTheLabIsAnExtractionAndTheRadioPlaysThere) {
    const Player player = PlayAlone();
    std::vector<std::string> told;
    ItemEvents& events = player.peer.Get<ItemEvents>();
    // Both handlers write to one list, so the final check covers their order as well as their
    // number: the radio dropped in the lab is an extraction and asks for no level, while the cup
    // dropped outside asks for the level and is no extraction.
    events.extracted.Connect(this, [&](const Item& item, int value) {
        told.push_back(fmt::format("{} {}", item.itemCode, value));
    });
    events.levelIdWanted.Connect(this, [&](std::string&) { told.emplace_back("level?"); });

    Take(player, "MusicRadio", 61);
    Press(player, Key::Q);
    const ItemObject& radio = *ItemsNear(player, player.Feet(), 1.5f).at(0);
    EXPECT_TRUE(radio.itemInLab);
    EXPECT_TRUE(player.Do([&] { return radio.Object().Get<AudioSource>()->IsPlaying(); }));

    OnField(player);
    // Cleared by hand before the cup is taken and dropped, so that the drop counts as one outside
    // the lab.
    player.character->playerInLab = false;
    Take(player, "Cup");
    Press(player, Key::Q);
    EXPECT_FALSE(ItemsNear(player).at(0)->itemInLab);
    EXPECT_THAT(told, ElementsAre("MusicRadio 61", "level?"));
}

// "Bring 4 items back from the Habitable Zone" and "Bring 3 different kinds of item to the lab".
TEST_F(InventoryTest, AnItemCountsOnceAsBroughtInWhenItComesFromALevelAndTheLabsOwnNever) {
    const Player player = PlayAlone();
    Run(2);
    player.Do([] {
        const auto all = CompanyContractCatalog::Load();
        // The loaded catalogue is const, so a copy is cut down to the two contracts under test,
        // with one daily slot for each.
        CompanyContractCatalog catalog = *all;
        catalog.dailyContracts = {*all->GetContract("daily_habitable"), *all->GetContract("daily_samples")};
        catalog.dailyContractSlots = 2;
        CompanyContractsManager::instance()->SetCatalog(
            std::make_shared<const CompanyContractCatalog>(catalog));
        // Comes after the new catalogue is in place, so that the day is dealt from it.
        CompanyContractsManager::instance()->DebugForceDailyReset();
        RoundManager::instance()->SetSelectedRoom(RoomLevel::HabitableZone);
    });
    const auto progress = [&] {
        return player.Do([] {
            std::vector<int> both;
            for (const char* id : {"daily_habitable", "daily_samples"})
                both.push_back(CompanyContractsManager::instance()->TryGetSnapshot(id).value().progress);
            return both;
        });
    };
    ASSERT_THAT(progress(), ElementsAre(0, 0));

    // Up from the lab's bench and down again, four times, and four kinds.
    const std::vector<Ref<ItemObject>> onBench = player.Do([] {
        std::vector<Ref<ItemObject>> items;
        for (ItemObject* item : World().FindAll<ItemObject>())
            if (item->Object().Position().y > 0.5f)
                items.emplace_back(*item);
        return items;
    });
    ASSERT_GE(onBench.size(), 4u);
    for (const Ref<ItemObject>& item : std::span(onBench).first(4)) {
        // Read before the pickup and used for both standing and aiming, since the item leaves its
        // place once it is taken.
        const Vec3 at = item->Object().Position();
        Place(player, {-1.2f, 0, at.z});
        Aim(player, at + kUp * 0.04f);
        Press(player, Key::E, 0.5);
        ASSERT_EQ(BarOf(player).CountOccupiedSlots(), 1) << item->itemDetails.itemCode;
        Press(player, Key::Q, 1);
    }
    // The selected room is the Habitable Zone throughout, so zero here shows that the origin of
    // the items decides and not the selected room.
    EXPECT_THAT(progress(), ElementsAre(0, 0));

    // From the level: once when it comes in, and not again when it is taken up and put down in the lab.
    OnField(player);
    Take(player, "Cup");
    Place(player, {2, 0, -2});
    Press(player, Key::Q, 1);
    // One cup moves both contracts: it is one item from the zone and one new kind. Lifting it and
    // putting it down again leaves both at 1.
    EXPECT_THAT(progress(), ElementsAre(1, 1));
    const Ref<ItemObject> cup = ItemsNear(player, player.Feet(), 2).at(0);
    Aim(player, cup->Object().Position());
    Press(player, Key::E, 0.5);
    Press(player, Key::Q, 1);
    EXPECT_THAT(progress(), ElementsAre(1, 1));

    // Straight to the sales counter is into the lab as well.
    OnField(player);
    Take(player, "TV");
    player.Do([] { World().Find<SaleAreaInteract>()->Interaction(); });
    Run(1);
    EXPECT_EQ(BarOf(player).CountOccupiedSlots(), 0);
    // The TV is a second item and a second kind, which takes both from 1 to 2 although it was
    // never dropped on the lab's floor.
    EXPECT_THAT(progress(), ElementsAre(2, 2));
}

TEST_F(InventoryTest, TheDeadDropEverythingWhereTheyFell) {
    const Player player = OnField(PlayAlone());
    for (const int value : {11, 22, 33})
        Take(player, "VHSPLAYER", value);
    player.Do([&] { player.character->statusManager->ApplyDamage(500); });
    Run(2);

    EXPECT_EQ(BarOf(player).CountOccupiedSlots(), 0);
    // The items fall in the order of their slots, and each keeps its own value.
    EXPECT_THAT(ValuesOnField(player), ElementsAre(11, 22, 33));
    for (const ItemObject* item : ItemsNear(player)) {
        EXPECT_TRUE(IsSettled(*item));
        EXPECT_THAT(item->Object().Position(), IsWithin(1.5f, kField));
    }
}

TEST_F(InventoryTest, TheDyingTakeNothingBackAndTheDeadPutNothingDown) {
    const Player player = OnField(PlayAlone());
    Take(player, "Relic", 80);
    Take(player, "Cup", 12);
    player.Do([&] { player.character->statusManager->ApplyDamage(500); });
    Run(0.5);
    // The test depends on catching the time between the fatal blow and death, when the items are
    // down already but playerDead is not yet set.
    ASSERT_TRUE(player.character->matchStatus->inbetweenDeath);
    ASSERT_THAT(ValuesOnField(player), ElementsAre(80, 12));
    // What has just fallen lies where the eyes, turned to the body, are on it.
    player.Do([&] {
        // Puts the relic 0.4 metres from the hips on the line to the eyes, where the ray would
        // surely find it if it still worked.
        const Vec3 hips = player.character->ragdollHandler->HipsPosition();
        ItemsNear(player).at(0)->Object().SetPosition(hips + Normalized(player.Eyes() - hips) * 0.4f);
    });
    Run(0.5);
    EXPECT_EQ(Prompt(player), "");
    player.Hold(Key::E);
    // Longer than the one second that a delayed interaction takes, so neither a press nor a hold
    // gets the item back.
    Run(1.5);
    player.Release(Key::E);
    EXPECT_EQ(BarOf(player).CountOccupiedSlots(), 0);
    EXPECT_THAT(ValuesOnField(player), ElementsAre(80, 12));

    // Dead, in the lab, with something that reached the hand as the player fell.
    ASSERT_TRUE(RunUntil([&] { return player.character->matchStatus->playerDead.Get(); }, 4));
    Run(0.5);
    // Goes into the bar directly, since a dead player could not pick it up.
    player.Do([] { Inventory::instance()->AddItem(*Item::Find("Banana"), 90); });
    Press(player, Key::Q, 1);
    EXPECT_EQ(BarOf(player).CountOccupiedSlots(), 1);
    EXPECT_TRUE(player.Do([] {
        // Searches the whole world and not just the field, because the player is in the lab by
        // now.
        return std::ranges::none_of(World().FindAll<ItemObject>(), [](const ItemObject* item) {
            return item->itemDetails.itemCode == "Banana";
        });
    }));
}

TEST_F(InventoryTest, ADropThatCanSpawnNothingKeepsTheItem) {
    const Player player = OnField(PlayAlone());
    Take(player, "Relic", 150);
    // With the session shut down no object can be spawned for a drop, so removing the item from
    // its slot first would lose it. Both ways of dropping are tried, the selected slot and the
    // whole bar.
    Await(player.Do([&] { return player.peer.runner->Shutdown(); }));
    RunFrames(2);

    player.Do([&] {
        BarOf(player).DropCurrentlySelected();
        BarOf(player).DropAllItems();
    });
    EXPECT_EQ(Slots(player).front(), "Relic 150");
    EXPECT_TRUE(player.peer.TakeError("the session runner is not initialized"));
}

TEST_F(InventoryTest, ADroppedItemSettlesWhereItCanBeFoundAgain) {
    struct Case {
        const char* name;
        Bounds obstacle;
        Vec3 rest;
    };
    // Without an obstacle an item comes to rest 0.9 ahead. The table raises that to its top at
    // 0.8, the wall whose face is at 0.45 holds it back to 0.2, and the ceiling at 2.1 must not
    // catch it, so it lies on the floor as usual.
    const Case cases[] = {
        {"on a table", {{-1, 0, 0.5f}, {1, 0.8f, 1.5f}}, {0, 0.8f, 0.9f}},
        {"before a wall", {{-2, 0, 0.45f}, {2, 3, 0.6f}}, {0, 0, 0.2f}},
        {"under a low ceiling", {{-2, 2.1f, -2}, {2, 2.3f, 2}}, {0, 0, 0.9f}},
    };
    const Player player = OnField(PlayAlone());
    const Device::Scope scope(player.peer);
    for (const auto& [name, obstacle, rest] : cases) {
        SCOPED_TRACE(name);
        Take(player, "Cup");
        // Added after the cup is taken, as the block would otherwise stand between the eyes and
        // the cup two metres ahead.
        SceneObject& block = AddBlock(kField + obstacle.min, kField + obstacle.max).Object();
        Press(player, Key::Q, 0.5);

        const ItemObject& cup = *ItemsNear(player).at(0);
        EXPECT_TRUE(IsSettled(cup));
        EXPECT_THAT(cup.Object().Position(), IsWithin(0.02f, kField + rest));
        // The cup and the block both go before the next case, which expects the first item near
        // the field to be its own.
        cup.NetObject()->Despawn();
        block.Destroy();
    }
}

TEST_F(InventoryTest, AnItemThatFallsIntoNothingIsFetchedBack) {
    const Player player = PlayAlone();
    // No OnField here, so there is no floor under this place and the cup has nothing to land on.
    const Ref<ItemObject> item = Spawn(player, "Cup", kField);
    player.Do([&] { item->PrepareDroppedItem(nullptr, false); });
    Run(0.5);
    // Half a second of free fall is about 1.2 metres, so the cup must be below -1 by now; 0.3
    // seconds later it is back where it started.
    EXPECT_LT(item->Object().Position().y, -1);
    Run(0.3);
    EXPECT_TRUE(IsSettled(*item));
    EXPECT_THAT(item->Object().Position(), IsWithin(0.001f, kField));
}

TEST_F(InventoryTest, EachThingOnTheLabBenchIsPickedUpWhereTheEyesAreOnIt) {
    const Player player = PlayAlone();
    Run(2);
    const std::vector<ItemObject*> onBench = player.Do([] {
        std::vector<ItemObject*> items = World().FindAll<ItemObject>();
        std::erase_if(items, [](const ItemObject* item) { return item->Object().Position().y < 0.5f; });
        return items;
    });
    ASSERT_GE(onBench.size(), 4u);
    // From every side that one can stand on, at arm's length.
    for (const ItemObject* item : onBench)
        for (float bearing = 0; bearing < 360; bearing += 30) {
            // Twelve bearings, 30 degrees apart, are tried around each item at 1.5 metres.
            const Vec3 at = item->Object().Position();
            const Vec3 feet = Horizontal(at) + Euler(0, bearing, 0) * kForward * 1.5f;
            // Not in the bench, nor against it.
            if (feet.x > -3.55f && feet.x < -1.85f && feet.z > -1.3f && feet.z < 1.7f)
                continue;
            Place(player, feet);
            // An item's position is at its base, so the eyes aim four centimetres above it to meet
            // the item and not the bench.
            Aim(player, at + kUp * 0.04f);
            // The expected text is translated on the player's own peer, with the item's translated
            // name inside the sentence.
            EXPECT_EQ(Prompt(player), player.Do([&] {
                return Translate("Items/PickUp", {Translate(item->itemDetails.itemCode)});
            })) << item->itemDetails.itemCode
                << " from " << feet.x << ", " << feet.z;
        }
}

TEST_F(InventoryTest, EveryKindHasANameAndRollsWithinItsRangeUnlessTold) {
    const Player player = OnField(PlayAlone());
    const Device::Scope scope(player.peer);
    for (const Item& kind : Item::All()) {
        SCOPED_TRACE(kind.itemCode);
        EXPECT_TRUE(Service<Localisation>().Find(kind.itemCode));
        const int value = Spawn(player, kind.itemCode, kAhead)->currentItemValue;
        // The range is half open: the minimum can be rolled, the maximum cannot.
        EXPECT_THAT(value, testing::AllOf(testing::Ge(kind.minValue), testing::Lt(kind.maxValue)));
    }

    // Sets the value in the spawn callback instead of afterwards, and 777 must survive: an item
    // that was told its value does not roll another.
    const auto told = player.peer.runner->Spawn(
        *Item::Find("Cup")->Prefab(), kAhead, kNoRotation, kNoPlayer,
        [](NetworkObject& object) { object.Object().Get<ItemObject>()->currentItemValue = 777; });
    EXPECT_EQ(told->Object().Get<ItemObject>()->currentItemValue.Get(), 777);
}

} // namespace

} // namespace drennholt
