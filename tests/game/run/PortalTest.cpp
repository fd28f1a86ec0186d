#include "engine/dungeon/Dungeon.h"
#include "engine/render/Display.h"
#include "engine/render/LightBeam.h"
#include "engine/ui/Button.h"
#include "game/items/ItemObject.h"
#include "game/run/ClockNetworkManager.h"
#include "game/run/ComputerManager.h"
#include "game/run/NotificationManager.h"
#include "game/run/OpenPortal.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "game/run/SalesArea.h"
#include "game/run/SpawnManager.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkTemplates.h"
#include "support/Gestures.h"
#include "support/Scenery.h"

#include <map>

namespace drennholt {

namespace {

/// The scene's mines are known here by their template's name.
constexpr std::string_view kMine = "MineAI";

/// The gameplay scene on several devices.
class PortalTest : public GameplayTest {
protected:
    using GameplayTest::GameplayTest;

    Player Join() { return JoinGame(); }

    static RoundManager& RoundOf(const Player& player) { return *player.Do(RoundManager::instance); }
    static OpenPortal& PortalOf(const Player& player) { return *player.Do(OpenPortal::instance); }

    static const Player& Authority(std::initializer_list<std::reference_wrapper<const Player>> players) {
        for (const Player& player : players)
            if (RoundOf(player).HasStateAuthority())
                return player;
        throw std::logic_error("Nobody holds the round controller.");
    }

    /// Three mines every time, so that they can be counted.
    static void SetMines(const Player& player) {
        player.Do([] {
            RoundManager& round = *RoundManager::instance();
            LevelSettings settings = *round.levelSettings[0];
            settings.minMines = settings.maxMines = 3;
            round.levelSettings[0] = std::make_shared<const LevelSettings>(settings);
        });
    }

    static std::size_t Mines(const Player& player) {
        return player.Do([] {
            return std::ranges::count(World().FindAll<NetworkObject>(), kMine,
                                      [](const NetworkObject* object) { return object->Object().name; });
        });
    }
    static std::size_t LooseItems(const Player& player) {
        return player.Do([] {
            std::size_t loose = 0;
            for (const ItemObject* item : World().FindAll<ItemObject>())
                loose += !item->itemInLab;
            return loose;
        });
    }
    static const Dungeon& DungeonOf(const Player& player) { return *RoundOf(player).runtimeDungeon; }

    /// Until the press has taken effect on every peer: a pressed machine answers after its delay.
    void Use(const Player& player, Vec3 feet, Vec3 thing) { GameplayTest::Use(player, feet, thing, 2.5); }

    /// Presses the lever as the raycaster does, and waits for the door to stand open everywhere.
    void OpenFrom(const Player& presser, std::initializer_list<std::reference_wrapper<const Player>> all) {
        presser.Do([&] { PortalOf(presser).Interaction(); });
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const Player& player : all)
                    if (!RoundOf(player).portalOpen || RoundOf(player).portalOpening)
                        return false;
                return true;
            },
            40));
    }

    /// Opens the portal, has its holder shut it, and cuts the holder off that many seconds into the closing
    /// sequence; the room tells the heir only once the heir's own door has finished. Counts the round resets
    /// that the heir sees from the close on, and checks that the level is cleared all the same.
    int HeirsResetsWhenTheHolderGoesInto(double closingSeconds) {
        const Player first = Join();
        const Player second = Join();
        const Player& holder = Authority({first, second});
        const Player& heir = &holder.peer == &first.peer ? second : first;
        OpenFrom(holder, {first, second});
        heir.peer.Get<RoundEvents>().roundReset.Connect(this, [this] { ++heirsResets; });

        holder.Do([&] { PortalOf(holder).Interaction(); });
        EXPECT_TRUE(RunUntil([&] { return !PortalOf(heir).DoorOpen; }, 10));
        Run(closingSeconds);
        holder.peer.line->isCut = true;
        holder.peer.isStalled = true;
        Run(OpenPortal::kClosingSeconds - closingSeconds + 0.5);
        EXPECT_FALSE(RoundOf(heir).HasStateAuthority())
            << "the hand-over came before the heir's door finished";
        EXPECT_TRUE(RunUntil([&] { return RoundOf(heir).HasStateAuthority(); }, 30));
        EXPECT_TRUE(RunUntil([&] { return !RoundOf(heir).portalOpen && !RoundOf(heir).portalOpening; }, 5));
        Run(2);
        // What the holder spawned in the level went to the heir after the heir's own clean-up.
        EXPECT_EQ(LooseItems(heir), 0u);
        EXPECT_EQ(Mines(heir), 0u);
        return heirsResets;
    }
    int heirsResets = 0;
};

TEST_F(PortalTest, TheLeverOpensOneLevelForEveryoneFillsItOnceAndClosingClearsItOnTheLabsTimeline) {
    const Player first = Join();
    const Player second = Join();
    const Player& authority = Authority({first, second});
    const Player& other = &authority.peer == &first.peer ? second : first;
    SetMines(authority);

    const double pressed = first.Do([] { return Time().Now(); });
    OpenFrom(other, {first, second});
    const double opened = first.Do([] { return Time().Now(); }) - pressed;
    // The press reaches the portal as the player's controls come back, and the door takes 22 s.
    EXPECT_NEAR(opened, 1.6 + OpenPortal::kOpeningSeconds, 0.5);
    EXPECT_FALSE(RoundOf(first).playerInButton);

    ASSERT_TRUE(
        RunUntil([&] { return DungeonOf(first).CurrentLevel() && DungeonOf(second).CurrentLevel(); }, 5));
    EXPECT_EQ(DungeonOf(first).seed, DungeonOf(second).seed);
    EXPECT_EQ(DungeonOf(first).CurrentLevel()->Tagged("ItemSpawn").size(),
              DungeonOf(second).CurrentLevel()->Tagged("ItemSpawn").size());
    EXPECT_EQ(DungeonOf(first).CurrentLevel()->Tagged("AINode")[3].position,
              DungeonOf(second).CurrentLevel()->Tagged("AINode")[3].position);

    const LevelSettings& level0 = *RoundOf(authority).levelSettings[0];
    const std::size_t items = LooseItems(authority);
    EXPECT_GE(items, static_cast<std::size_t>(level0.minItems));
    EXPECT_LE(items, static_cast<std::size_t>(level0.maxItems));
    EXPECT_EQ(LooseItems(other), items);
    EXPECT_EQ(Mines(first), 3u);
    EXPECT_EQ(Mines(second), 3u);

    // One of them is carried home first, and stays.
    authority.Do([] {
        for (ItemObject* item : World().FindAll<ItemObject>())
            if (!item->itemInLab) {
                item->itemInLab = true;
                break;
            }
    });

    // Closing by the lever: the day ends at the broadcast, and the clean-up comes 21 s after the door.
    Run(2);
    const int days = RoundOf(first).daysToQuota;
    // When each later step of the closing comes, as the first player sees it.
    std::map<std::string, double> steps;
    RoundEvents& events = first.peer.Get<RoundEvents>();
    const auto note = [&](std::string step) { return [&steps, step] { steps.emplace(step, Time().Now()); }; };
    events.playersBoardWanted.Connect(this, note("board"));
    events.roundReset.Connect(this, note("reset"));
    events.daysLeftBannerWanted.Connect(this, note("banner"));
    second.Do([&] { PortalOf(second).Interaction(); });
    ASSERT_TRUE(RunUntil([&] { return RoundOf(first).daysToQuota == days - 1; }, 10))
        << days << " " << RoundOf(first).daysToQuota;
    const double closed = first.Do([] { return Time().Now(); });
    EXPECT_FALSE(PortalOf(first).DoorOpen);
    EXPECT_TRUE(RoundOf(authority).portalOpening);
    Run(OpenPortal::kClosingSeconds - 0.5);
    EXPECT_TRUE(RoundOf(first).portalOpen);
    EXPECT_EQ(LooseItems(first), items - 1);
    Run(1);
    for (const Player& player : {first, second}) {
        EXPECT_FALSE(RoundOf(player).portalOpen);
        EXPECT_FALSE(RoundOf(player).portalOpening);
        EXPECT_EQ(LooseItems(player), 0u);
        EXPECT_EQ(Mines(player), 0u);
        EXPECT_FALSE(player.Do([] { return SpawnManager::instance()->IsEnemySpawning.Get(); }));
    }
    const std::pair<std::string, double> timeline[] = {{"board", 12}, {"reset", 15}, {"banner", 19}};
    for (const auto& [step, seconds] : timeline) {
        ASSERT_TRUE(steps.contains(step)) << step;
        EXPECT_NEAR(steps[step] - closed, seconds, 0.5) << step;
    }
}

TEST_F(PortalTest, EachLampOfTheLevelHangsABeamOfItsOwnLightAboveTheLowestQuality) {
    const Player high = JoinGame([] { Service<Display>().quality = Quality::High; });
    const Player low = JoinGame();
    OpenFrom(high, {high, low});
    ASSERT_TRUE(RunUntil([&] { return DungeonOf(high).CurrentLevel() && DungeonOf(low).CurrentLevel(); }, 5));
    Run(1);
    const auto beamsUnder = [](const SceneObject& lamp) {
        return std::ranges::count(lamp.Children(), "VolumetricLight", &SceneObject::name);
    };
    high.Do([&] {
        // Asked again, as a second level build would, it adds nothing.
        SpawnManager::instance()->SpawnVolumetricLights();
        const std::vector<SceneObject*> lamps = World().FindAllTagged("Lamps");
        ASSERT_GT(lamps.size(), 20u);
        for (const SceneObject* lamp : lamps) {
            ASSERT_EQ(beamsUnder(*lamp), 1) << lamp->Position().x << " " << lamp->Position().z;
            const LightBeam& beam = *lamp->FindChild("VolumetricLight")->Get<LightBeam>();
            // Level 0's lamps are warm, never the plain white of a beam that found no lamp.
            EXPECT_NE(beam.color, kWhite) << lamp->Position().x << " " << lamp->Position().z;
        }
    });
    low.Do([&] {
        const std::vector<SceneObject*> lamps = World().FindAllTagged("Lamps");
        ASSERT_FALSE(lamps.empty());
        for (const SceneObject* lamp : lamps)
            EXPECT_EQ(beamsUnder(*lamp), 0);
    });
}

TEST_F(PortalTest, TheDoorsLeavesMoveWithThePortalAndNotWithWhoeverStandsNear) {
    const Player player = Join();
    const auto leaf = [&] {
        return player.Do([] {
            for (const SceneObject* root : World().Roots())
                if (const SceneObject* found = root->FindChild("Leaf.L"))
                    return found->LocalPosition();
            throw std::logic_error("There is no door.");
        });
    };
    const Vec3 shut = leaf();
    Place(player, {0, 0, 5.4f});
    Run(4);
    EXPECT_THAT(leaf(), IsWithin(0.01f, shut)) << "shut, for someone right in front of it";

    // The left leaf lies on the door's own left, and slides on that way, into the wall.
    OpenFrom(player, {player});
    const Vec3 open = leaf();
    EXPECT_LT(open.x - shut.x, -1.5f);
    Place(player, {-4, 0, -5});
    Run(4);
    EXPECT_THAT(leaf(), IsWithin(0.01f, open)) << "open, for someone far from it";
}

TEST_F(PortalTest, TheLeverRefusesABusyLabAndTheTunnelDoorTakesAPlayerIntoTheLevel) {
    constexpr Vec3 kLever{3.5f, 1.0f, 4.6f};
    constexpr Vec3 kBeforeLever{3.5f, 0, 3.4f};
    constexpr Vec3 kTerminal{7, 1.5f, 1.05f};
    const Player first = Join();
    const Player second = Join();
    const auto refused = [&](std::string_view why) {
        Use(first, kBeforeLever, kLever);
        EXPECT_TRUE(Shown(first, RoundOf(first).errorPortal)) << why;
        for (const Player& player : {first, second})
            EXPECT_FALSE(RoundOf(player).portalOpening || RoundOf(player).playerInButton) << why;
    };

    Use(second, {-5.4f, 0, 0.2f}, {-6.55f, 1.0f, 0.2f});
    ASSERT_TRUE(RoundOf(first).playerInComputer);
    refused("someone at the computer");
    second.Do([&] {
        const auto* computer = World().Find<ComputerManager>();
        Tap(second.peer, *computer->mainPanel->FindChild("Exit")->Get<Button>());
    });
    Run(4);

    Use(second, {5.8f, 0, 1.05f}, kTerminal);
    second.Do([&] { Tap(second.peer, *World().Find<SalesAreaManager>()->acceptButton); });
    Run(2);
    ASSERT_TRUE(RoundOf(first).salesAreaOpen());
    refused("the sales area open");
    Use(second, {5.8f, 0, 1.05f}, kTerminal);
    Run(2);
    ASSERT_FALSE(RoundOf(first).salesAreaOpen());

    // A free lab: the lever moves the portal, and a second press while it moves is silent.
    Run(3);
    Use(first, kBeforeLever, kLever);
    ASSERT_TRUE(RoundOf(second).portalOpening);
    Use(second, {3.0f, 0, 3.4f}, kLever);
    EXPECT_FALSE(Shown(second, RoundOf(second).errorPortal));
    ASSERT_TRUE(RunUntil([&] { return RoundOf(first).portalOpen && !RoundOf(first).portalOpening; }, 40));
    ASSERT_TRUE(RunUntil([&] { return DungeonOf(first).CurrentLevel() != nullptr; }, 10));

    Use(first, {0, 0, 20.6f}, {0, 1.2f, 22});
    EXPECT_TRUE(first.character->playerInLevel);
    EXPECT_FALSE(first.character->playerInBetween);
    EXPECT_GT(Distance(first.Feet(), Vec3(0, 0, 20.6f)), 10);
}

TEST_F(PortalTest, WhoeverPullsTheLeverIsPutBeforeItAndWalksAwayAfter) {
    constexpr Vec3 kLever{3.5f, 1.0f, 4.6f};
    const Player player = Join();
    Use(player, {3.5f, 0, 3.4f}, kLever);
    ASSERT_TRUE(RoundOf(player).portalOpening);
    const Vec3 stand = player.Feet();
    EXPECT_LT(stand.z, kLever.z - 0.6f) << "put at " << stand.x << ", " << stand.z;
    const Vec3 ahead = player.Do([&] { return player.character->Object().Forward(); });
    const Vec3 toLever = Normalized(Horizontal(kLever - stand));
    EXPECT_GT(ahead.x * toLever.x + ahead.z * toLever.z, 0.95f) << "facing " << ahead.x << ", " << ahead.z;

    player.Hold(Key::S);
    Run(1);
    player.Release(Key::S);
    EXPECT_GT(Distance(player.Feet(), stand), 1) << "stuck at " << stand.x << ", " << stand.z;
}

TEST_F(PortalTest, TheClockStartsOnceEndsTheRoundAfter360sAndANewHolderKeepsItAndTheEnemyLoop) {
    const Player first = Join();
    const Player second = Join();
    const Player third = Join();
    const Player& authority = Authority({first, second, third});
    OpenFrom(first, {first, second, third});
    const auto clockOf = [](const Player& player) { return player.Do(ClockNetworkManager::instance); };

    // Into the tunnel, one after the other: one clock.
    Place(second, {0, 0, 12});
    Run(0.5);
    ASSERT_TRUE(clockOf(authority)->clockStarted);
    const float end = clockOf(authority)->clockEndTime;
    EXPECT_FLOAT_EQ(end - clockOf(authority)->clockStartTime, 360);
    Place(third, {0.5f, 0, 14});
    Run(0.5);
    EXPECT_EQ(clockOf(authority)->clockEndTime, end);
    EXPECT_TRUE(third.Do([&] { return clockOf(third)->IsTimerRunning(); }));

    // The enemy loop has started, with nothing in the scene's table to spawn.
    Run(SpawnManager::kEnemyDelay);
    EXPECT_TRUE(authority.Do([] { return SpawnManager::instance()->IsEnemyLoopRunning(); }));

    const Player& heir = &authority.peer == &first.peer ? second : first;
    const Player& inLab = &authority.peer == &third.peer ? second : third;
    Place(inLab, {-2, 0, -2});
    Quit(authority.peer);
    Run(1);
    ASSERT_TRUE(RoundOf(heir).HasStateAuthority());
    EXPECT_TRUE(heir.Do([] { return SpawnManager::instance()->IsEnemyLoopRunning(); }));
    EXPECT_EQ(clockOf(heir)->clockEndTime, end);

    const auto simulation = [&] {
        return heir.Do([] { return RoundManager::instance()->Runner()->SimulationTime(); });
    };
    ASSERT_TRUE(RunUntil([&] { return RoundOf(heir).roundEnded.Get(); }, 400));
    EXPECT_NEAR(simulation(), end, 1.5);
    const Player& outside = &heir.peer == &second.peer ? third : second;
    if (&outside.peer != &inLab.peer) {
        EXPECT_EQ(*outside.character->matchStatus->playerDetail, "Left behind");
    }
    EXPECT_TRUE(inLab.character->matchStatus->IsAlive());

    // The timer's end closes the portal, and each peer clears what it holds.
    ASSERT_TRUE(RunUntil([&] { return !RoundOf(heir).portalOpen && !RoundOf(heir).portalOpening; }, 40));
    EXPECT_EQ(LooseItems(heir), 0u);
    EXPECT_FALSE(clockOf(heir)->clockStarted);
}

TEST_F(PortalTest, TheClockShowsInTheTunnelAndGoesAwayInTheLab) {
    const Player player = Join();
    OpenFrom(player, {player});
    const auto clockShown = [&] {
        return Shown(player, player.Do([] { return NotificationManager::instance()->hourPanel; }));
    };

    Place(player, {0, 0, 12});
    Run(0.5);
    ASSERT_TRUE(clockShown());
    Place(player, {-2, 0, -2});
    Run(0.5);
    EXPECT_FALSE(clockShown()) << "back in the lab";
    Place(player, {0, 0, 12});
    Run(0.5);
    EXPECT_TRUE(clockShown()) << "into a tunnel whose clock already runs";
}

TEST_F(PortalTest, OnTouchTheTunnelsClockLeavesThePauseButtonToBeSeenAndTapped) {
    const Player player = Join();
    OpenFrom(player, {player});
    const Device::Scope scope{player.peer};
    Tap(player.peer, Vec2(700, 200)); // a touch brings out the touch controls
    Place(player, {0, 0, 12});
    Run(0.5);

    Button* pause = nullptr;
    for (Button* button : World().FindAll<Button>())
        if (button->Object().name == "Pause")
            pause = button;
    ASSERT_TRUE(pause);
    const std::optional<Rect> clock = ScreenBounds(*NotificationManager::instance()->hourPanel);
    const std::optional<Rect> button = ScreenBounds(pause->Object());
    ASSERT_TRUE(clock && button);
    EXPECT_TRUE(clock->max.y <= button->min.y || clock->min.y >= button->max.y ||
                clock->max.x <= button->min.x || clock->min.x >= button->max.x)
        << "the clock lies over the pause button";

    Tap(player.peer, *pause);
    EXPECT_TRUE(Shown(player, RoundOf(player).pausePanel));
}

TEST_F(PortalTest, AHolderThatVanishesAsItShutsThePortalLeavesOneDayEndedAndOneCloseForTheOthersLever) {
    const Player first = Join();
    const Player second = Join();
    const Player third = Join();
    const Player& holder = Authority({first, second, third});
    OpenFrom(holder, {first, second, third});
    const Player& heir = &holder.peer == &first.peer ? second : first;
    const Player& other = &holder.peer == &third.peer ? second : third;
    const int days = RoundOf(heir).daysToQuota;

    // The holder pulls the lever, and its device stops dead in the frame in which its door begins to shut.
    holder.Do([&] { PortalOf(holder).Interaction(); });
    ASSERT_TRUE(RunUntil([&] { return RoundOf(holder).portalOpening.Get(); }, 10));
    holder.peer.line->isCut = true;
    holder.peer.isStalled = true;
    // The others heard the door, and not that the portal is busy; one of them pulls the lever again, and so,
    // once the room knows that the holder went, does the heir.
    ASSERT_FALSE(RoundOf(other).portalOpening);
    ASSERT_TRUE(RunUntil([&] { return !RoundOf(other).playerInButton; }, 10));
    other.Do([&] { PortalOf(other).Interaction(); });
    ASSERT_TRUE(RunUntil([&] { return RoundOf(heir).HasStateAuthority(); }, 30));
    Run(1);
    heir.Do([&] { PortalOf(heir).Interaction(); });

    ASSERT_TRUE(RunUntil([&] { return !RoundOf(heir).portalOpen && !RoundOf(heir).portalOpening; }, 40));
    Run(3);
    for (const Player* player : {&heir, &other}) {
        EXPECT_EQ(RoundOf(*player).daysToQuota, days - 1);
        EXPECT_FALSE(RoundOf(*player).portalOpen);
        EXPECT_FALSE(PortalOf(*player).DoorOpen);
    }
}

TEST_F(PortalTest, AHolderThatVanishesAsThePortalFinishesOpeningLeavesItOpenForTheOthers) {
    const Player first = Join();
    const Player second = Join();
    const Player& holder = Authority({first, second});
    const Player& heir = &holder.peer == &first.peer ? second : first;
    holder.Do([&] { PortalOf(holder).Interaction(); });
    ASSERT_TRUE(RunUntil([&] { return RoundOf(heir).portalOpening.Get(); }, 10));

    // Gone a moment before its door is open: the heir's door opens before the room knows, and the heir then
    // takes the step that nobody took.
    Run(OpenPortal::kOpeningSeconds - 1);
    holder.peer.line->isCut = true;
    holder.peer.isStalled = true;
    ASSERT_TRUE(RunUntil([&] { return RoundOf(heir).HasStateAuthority(); }, 30));
    EXPECT_TRUE(RunUntil([&] { return RoundOf(heir).portalOpen && !RoundOf(heir).portalOpening; }, 5));
    EXPECT_EQ(PortalOf(heir).PromptTerm(), "Close Portal");
}

TEST_F(PortalTest, APeerThatHearsOfTheOpeningLateOpensItsDoorwayOnceTheRoomSaysItIsOpen) {
    const Player first = Join();
    const Player second = Join();
    const Player& holder = Authority({first, second});
    const Player& late = &holder.peer == &first.peer ? second : first;
    // The news of the press reaches the late peer seconds after everyone else; what follows comes in time.
    late.peer.line->conditions.delay = 4;
    holder.Do([&] { PortalOf(holder).Interaction(); });
    ASSERT_TRUE(RunUntil([&] { return PortalOf(holder).DoorOpen.Get(); }, 10));
    Run(0.5);
    late.peer.line->conditions.delay = 0;
    ASSERT_TRUE(RunUntil([&] { return PortalOf(late).DoorOpen.Get(); }, 10));

    ASSERT_TRUE(RunUntil([&] { return RoundOf(late).portalOpen && !RoundOf(late).portalOpening; }, 30));
    RunFrames(2);
    EXPECT_FALSE(late.Do([&] { return PortalOf(late).portalCollider->IsEnabled(); }))
        << "the room says that the portal is open, and this peer's doorway is still shut";
    EXPECT_EQ(PortalOf(late).PromptTerm(), "Close Portal");
}

TEST_F(PortalTest, AHolderThatGoesJustBeforeTheClosingsResetLeavesTheResetToItsHeir) {
    EXPECT_EQ(HeirsResetsWhenTheHolderGoesInto(OpenPortal::kBoardDelay + 1.5), 1);
}

TEST_F(PortalTest, AHolderThatGoesJustAfterTheClosingsResetLeavesNoSecondResetToItsHeir) {
    EXPECT_EQ(HeirsResetsWhenTheHolderGoesInto(OpenPortal::kBoardDelay + OpenPortal::kResetDelay + 1), 1);
}

} // namespace

} // namespace drennholt
