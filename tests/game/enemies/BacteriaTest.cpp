/*
 * Plays the bacteria's cycle in a networked lab: it walks home, lays goo, hides in a blob, wakes
 * when somebody steps on goo, chases, strikes and hides again. A test joins players, lets one of
 * them spawn the enemy and so hold its state, then runs the simulation until a state shows or a
 * time runs out. State, target and hiding are read on the holder; animation, sound and the attack
 * collider are mostly read on the other player, which shows that they cross the network. The last
 * two tests draw the enemy through the spawn director instead.
 */
#include "EnemyLab.h"
#include "engine/animation/Animator.h"
#include "game/enemies/BacteriaAI.h"
#include "game/enemies/GooTrigger.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "game/run/RoundEvents.h"
#include "game/run/SpawnManager.h"

namespace drennholt {

namespace {

using State = BacteriaAI::State;

/// Its only waypoint, so its home, down the lab from where it comes in.
constexpr Vec3 kHome{-4, 0, -4};
/// Across the lab from its goo, where nobody steps on any.
constexpr Vec3 kAside{8, 0, 8};

/// The real bacteria, in the lab.
class BacteriaTest : public EnemyLabTest<BacteriaAI> {
protected:
    // The waypoint is added inside the joining player's Do, so each peer's world has its own.
    // Players then line up a metre apart beside kAside: the first at x 9, the second at x 10, so
    // they do not stand in one another.
    Player Join() {
        const Player player = EnemyLabTest::Join();
        player.Do([] { AddWaypoint(kHome); });
        Place(player, kAside + Vec3(static_cast<float>(++joined), 0, 0));
        return player;
    }

    static NetworkId Spawn(const Player& holder) { return EnemyLabTest::Spawn(holder, "BacteriaAI"); }
    static Ref<BacteriaAI> Bacteria(const Player& player, NetworkId id) { return Of(player, id); }
    static State StateOf(const Player& seer, NetworkId id) {
        return seer.Do([&] { return Bacteria(seer, id)->CurrentState(); });
    }
    // Collects the blobs that exist in the seer's world, so comparing two seers' counts shows
    // whether the goo was spawned for both.
    static std::vector<Vec3> Goo(const Player& seer) {
        return seer.Do([] {
            std::vector<Vec3> at;
            for (const GooTrigger* goo : World().FindAll<GooTrigger>())
                at.push_back(goo->Object().Position());
            return at;
        });
    }
    // The player `of` is looked up through `seer`, so this is the health that the seer's peer has
    // for them. Asking two seers checks that damage has reached both.
    static float Health(const Player& seer, const Player& of) {
        return seer.Do([&] { return seer.Sees(of)->statusManager->Health.Get(); });
    }
    /// Waits until it has laid its goo and lies hidden in a blob of it.
    void HideIn(const Player& holder, NetworkId id) {
        // Twenty seconds cover the walk home, the laying and the way into a blob. A failed ASSERT
        // leaves only this helper, so the calling test runs on after it.
        ASSERT_TRUE(
            RunUntil([&] { return holder.Do([&] { return Bacteria(holder, id)->IsHidden(); }); }, 20));
    }
    /// Steps onto the blob furthest from it, so that it has a way to come. What it does then is left to the
    /// caller to watch from the first frame.
    static void StepOnGoo(const Player& player, NetworkId id) {
        const Vec3 body = player.Do([&] { return Bacteria(player, id)->Object().Position(); });
        std::vector<Vec3> goo = Goo(player);
        // Has to come before front() below, which is undefined on an empty vector.
        ASSERT_FALSE(goo.empty());
        // Sorts by falling distance, so front() is the furthest blob: of three at 1, 3 and 5 m it
        // is the one at 5.
        std::ranges::sort(goo, std::greater{}, [&](Vec3 at) { return Distance(at, body); });
        player.Do([&] { player.character->TeleportPlayer(goo.front(), kNoRotation); });
    }

    // Raised before it is used, so the first player gets offset 1. GoogleTest builds a new fixture
    // for each test, which starts the count at 0 again.
    int joined = 0;
};

TEST_F(BacteriaTest, ItGoesHomeLaysFourToEightGooAroundItAndHidesInOneWhichEveryPeerSeesAndHears) {
    const Player holder = Join();
    const Player other = Join();
    const NetworkId id = Spawn(holder);
    EXPECT_EQ(StateOf(holder, id), State::Idle);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::PlacingGoo; }, 6));
    EXPECT_LT(Distance(holder.Do([&] { return Bacteria(holder, id)->Object().Position(); }), kHome), 1.1f);
    EXPECT_EQ(holder.Do([&] { return Bacteria(holder, id)->HomeAreaNodes().size(); }), 1u);

    HideIn(holder, id);
    // Half a second more lets the last blobs reach the other peer before the two counts are
    // compared.
    RunFrames(30);
    const std::vector<Vec3> goo = Goo(holder);
    EXPECT_GE(goo.size(), 4u);
    EXPECT_LE(goo.size(), 8u);
    EXPECT_EQ(Goo(other).size(), goo.size()) << "the goo is the level's, on every peer";
    for (const Vec3 at : goo)
        EXPECT_LT(Length(Horizontal(at - kHome)), 5.5f) << "it lies around home";
    EXPECT_EQ(StateOf(holder, id), State::Waiting);
    EXPECT_EQ(holder.Do([&] { return Bacteria(holder, id)->CurrentDestination.Get(); }), Vec3{});

    other.Do([&] {
        const BacteriaAI& bacteria = *Bacteria(other, id);
        EXPECT_TRUE(bacteria.animator->GetBool("Hide")) << "sunk into it where everyone looks";
        EXPECT_FALSE(bacteria.animator->GetBool("Walk"));
        const GooTrigger& blob = *World().FindAll<GooTrigger>().front();
        EXPECT_TRUE(blob.Object().Get<AudioSource>()->IsPlaying()) << "every blob bubbles";
    });
    const float toGoo = holder.Do([&] {
        const Vec3 body = Bacteria(holder, id)->Object().Position();
        // Starts far above the distances expected here, as the blobs lie within 5.5 m of home, so
        // the first blob replaces it. Height is dropped, and only the distance over the floor
        // counts.
        float nearest = 100;
        for (const Vec3 at : goo)
            nearest = std::min(nearest, Length(Horizontal(at - body)));
        return nearest;
    });
    EXPECT_LT(toGoo, 1.1f);

    // The goo goes with the level.
    for (const Player* each : {&holder, &other})
        each->Do([] { Service<RoundEvents>().levelCleared(); });
    // The event was raised inside each peer's own Do; these frames give the removal time to show
    // on both.
    RunFrames(10);
    EXPECT_TRUE(Goo(holder).empty());
    EXPECT_TRUE(Goo(other).empty());
}

TEST_F(BacteriaTest, StepOnAnyGooAndItRisesRunsYouDownAndStrikesAgainUntilYouFallThenHidesAgain) {
    const Player holder = Join();
    const Player victim = Join();
    const NetworkId id = Spawn(holder);
    HideIn(holder, id);

    StepOnGoo(victim, id);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 1));
    EXPECT_EQ(holder.Do([&] { return Bacteria(holder, id)->Target(); }),
              holder.Sees(victim)->matchStatus.Get());
    RunFrames(10);
    victim.Do([&] {
        const BacteriaAI& bacteria = *Bacteria(victim, id);
        EXPECT_FALSE(bacteria.animator->GetBool("Hide")) << "risen on every peer";
        EXPECT_TRUE(bacteria.animator->IsIn("chase"));
        EXPECT_TRUE(bacteria.audioSource->IsPlaying(bacteria.chaseClip)) << "and heard coming";
    });
    EXPECT_EQ(holder.Do([&] { return Bacteria(holder, id)->agent->speed; }), BacteriaAI::kChaseSpeed);

    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Attack; }, 3));
    ASSERT_TRUE(RunUntil([&] { return Bacteria(victim, id)->IsAttackColliderActive(); }, 1))
        << "its arms are out on every peer";
    EXPECT_TRUE(victim.Do([&] { return Bacteria(victim, id)->animator->IsIn("attack"); }));
    // Chosen to fall between two times: the arms are out for 1 s, and a strike holds the state for
    // 3 s. After 1.1 s the collider must be shut while the state is still Attack, and both are
    // checked below.
    Run(1.1);
    EXPECT_FALSE(Bacteria(victim, id)->IsAttackColliderActive()) << "for a second";
    // The collider stayed open for about a second, yet exactly 40 is gone, so one strike hurts
    // once and not once a frame. Both peers must agree on it.
    for (const Player* seer : {&holder, &victim})
        EXPECT_EQ(Health(*seer, victim), StatusManager::kBaseMaxHealth - 40);
    EXPECT_EQ(victim.Do([&] { return victim.character->matchStatus->playerDetail.Get(); }), "Dissolved");
    EXPECT_EQ(StateOf(holder, id), State::Attack) << "a strike holds it for 3 s";

    // It strikes on until its victim is down, and leaves them to die.
    ASSERT_TRUE(RunUntil(
        [&] { return victim.Do([&] { return victim.character->matchStatus->inbetweenDeath.Get(); }); }, 12));
    ASSERT_TRUE(RunUntil([&] { return holder.Do([&] { return Bacteria(holder, id)->IsHidden(); }); }, 15));
    EXPECT_EQ(holder.Do([&] { return Bacteria(holder, id)->Target(); }), nullptr);
    EXPECT_FALSE(Bacteria(victim, id)->IsAttackColliderActive());
}

TEST_F(BacteriaTest, AChaseEndsFarFromHomeWhereverThePlayerIsAndStandingOnGooWakesItOnlyOnce) {
    const Player holder = Join();
    const Player walker = Join();
    const NetworkId id = Spawn(holder);
    // Shortens the leash to 7 m on the holder, whose copy decides. The walker is soon put at
    // kAside, 12 m from home on each axis and so about 17 m away, which the chase cannot reach
    // before it ends.
    holder.Do([&] { Bacteria(holder, id)->chaseDistance = 7; });
    HideIn(holder, id);

    StepOnGoo(walker, id);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 1));
    Place(walker, kAside);
    float farthest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            const Vec3 at = holder.Do([&] { return Bacteria(holder, id)->Object().Position(); });
            // The predicate is called as the run goes on, so it can note the largest distance from
            // home on the way to its answer. A reading taken after the wait could miss the peak.
            farthest = std::max(farthest, Length(Horizontal(at - kHome)));
            return StateOf(holder, id) == State::Waiting;
        },
        4));
    EXPECT_GT(farthest, 6.5f) << "it ran as far as it may";
    EXPECT_LT(farthest, 7.5f);
    EXPECT_EQ(Health(holder, walker), StatusManager::kBaseMaxHealth);
    EXPECT_FALSE(holder.Do([&] { return Bacteria(holder, id)->audioSource->IsPlaying(); })) << "gone quiet";

    // Staying on a blob wakes it once: only a fresh step wakes it again.
    HideIn(holder, id);
    StepOnGoo(walker, id);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 1));
    // Kept so that the walker can come back to this very spot. StepOnGoo would choose again by
    // distance and could land on another blob.
    const Vec3 standing = walker.Feet();
    // With no distance allowed from home the chase ends almost at once, although the walker has
    // not left the goo.
    holder.Do([&] { Bacteria(holder, id)->chaseDistance = 0; });
    HideIn(holder, id);
    Run(1);
    EXPECT_TRUE(holder.Do([&] { return Bacteria(holder, id)->IsHidden(); })) << "still standing there";
    // Leaves the blob first, as a teleport to the spot already stood on would be no new step.
    Place(walker, kAside);
    walker.Do([&] { walker.character->TeleportPlayer(standing, kNoRotation); });
    EXPECT_TRUE(RunUntil([&] { return !holder.Do([&] { return Bacteria(holder, id)->IsHidden(); }); }, 1))
        << "a fresh step";
}

TEST_F(BacteriaTest, ItHidesOnlyInGooWithinTheReachOfAChaseFromHomeAndStrikesWhoeverStepsThere) {
    const Player holder = Join();
    const Player walker = Join();
    const NetworkId id = Spawn(holder);
    // It lays none of its own: one blob lies near home, and the rest beyond the reach of a chase from there.
    constexpr Vec3 kNear{-4, 0, -2};
    // From home these lie 8 to 9.2 m away, for example (3, 2) at the root of 49 + 36, so all are
    // outside the 6 m set below. kNear is only 2 m off.
    constexpr std::array kBeyond{Vec3{4, 0, -4}, Vec3{4, 0, -2}, Vec3{3, 0, 2}, Vec3{0, 0, 4},
                                 Vec3{-4, 0, 4}};
    holder.Do([&] {
        BacteriaAI& bacteria = *Bacteria(holder, id);
        // Set right after the spawn, before it has come home to lay any. With least and most both
        // zero, the six blobs spawned below are the only goo.
        bacteria.minGoo = bacteria.maxGoo = 0;
        bacteria.chaseDistance = 6;
        for (const Vec3 at : kBeyond)
            NetworkRunner::instance()->Spawn(*bacteria.gooPrefabs.front(), at);
        NetworkRunner::instance()->Spawn(*bacteria.gooPrefabs.front(), kNear);
    });
    HideIn(holder, id);
    EXPECT_LT(Distance(holder.Do([&] { return Bacteria(holder, id)->Object().Position(); }), kNear), 1.5f);

    // Woken there, it strikes.
    walker.Do([&] { walker.character->TeleportPlayer(kNear, kNoRotation); });
    // The walker was put on kNear directly and not through StepOnGoo, which would have picked the
    // furthest blob, one that is out of the chase's reach.
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 1));
    EXPECT_TRUE(RunUntil([&] { return Health(walker, walker) < StatusManager::kBaseMaxHealth; }, 5));
}

TEST_F(BacteriaTest, TheDeadWakeNothingAndTheDyingWakeItOnlyToBeLeftWhereTheyLie) {
    const Player holder = Join();
    const Player victim = Join();
    const NetworkId id = Spawn(holder);
    HideIn(holder, id);

    victim.Do([&] { victim.character->matchStatus->playerDead = true; });
    // The flag is set on the victim's own peer and needs this pause to reach the holder. Stepping
    // sooner could wake the bacteria for a player whom the holder still takes for living.
    Run(0.2);
    StepOnGoo(victim, id);
    Run(1);
    EXPECT_EQ(StateOf(holder, id), State::Waiting);
    EXPECT_TRUE(holder.Do([&] { return Bacteria(holder, id)->IsHidden(); }));

    // Takes the victim off the blob so that the next step is a fresh one, then swaps dead for
    // dying. The two flags are separate, and they differ in whether the step wakes it.
    Place(victim, kAside);
    victim.Do([&] {
        victim.character->matchStatus->playerDead = false;
        victim.character->matchStatus->inbetweenDeath = true;
    });
    Run(0.2);
    StepOnGoo(victim, id);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chase; }, 1)) << "the dying wake it";
    // Waits for the log line, since the chase of a dying player ends without a strike that could
    // be waited for.
    ASSERT_TRUE(
        RunUntil([&] { return holder.peer.Logged(LogLevel::Warning, "BacteriaAI: Played Dead"); }, 3));
    EXPECT_EQ(holder.Do([&] { return Bacteria(holder, id)->Target(); }), nullptr);
    EXPECT_FALSE(Bacteria(victim, id)->IsAttackColliderActive());
    EXPECT_EQ(Health(holder, victim), StatusManager::kBaseMaxHealth) << "nobody strikes the dying";
    EXPECT_TRUE(RunUntil([&] { return holder.Do([&] { return Bacteria(holder, id)->IsHidden(); }); }, 15));
}

TEST_F(BacteriaTest, GooLiesOnTheFloorOfTheBacteriaOnlyAndWithoutGooOrHomeItLogsAndLaysNone) {
    const Player holder = Join();
    const NetworkId id = Spawn(holder);
    HideIn(holder, id);
    // Used after HideIn, when its own laying is over, so the count changes only through the
    // SpawnGoo calls below.
    const auto count = [&] { return Goo(holder).size(); };

    // Lifted, it stands over the lab's floor by so much.
    struct Row {
        float lifted;
        bool lays;
    };
    // The limits lie between the rows: 0.5 m up and 0.9 m down still lay goo, while 1.5 m up and 2
    // m down do not.
    for (const Row row : {Row{0.5f, true}, Row{-0.9f, true}, Row{1.5f, false}, Row{-2, false}}) {
        SCOPED_TRACE(row.lifted);
        const std::size_t before = count();
        // The body is moved and put back within one Do, so no frame runs in between and the
        // bacteria cannot act from the lifted place.
        holder.Do([&] {
            BacteriaAI& bacteria = *Bacteria(holder, id);
            const Vec3 at = bacteria.Object().Position();
            bacteria.Object().SetPosition(at + kUp * row.lifted);
            bacteria.SpawnGoo(BacteriaAI::kGooAttempts);
            bacteria.Object().SetPosition(at);
            const Vec3 tried = bacteria.LastSpawnAttemptPosition();
            EXPECT_EQ(tried.y, kHome.y) << "tried at its waypoint's height";
            EXPECT_LE(Length(Horizontal(tried - kHome)), bacteria.gooSpawnRadius);
        });
        RunFrames(3);
        // A row that lays adds exactly one blob, however many attempts it was granted. A refused
        // row adds none and logs the error instead.
        EXPECT_EQ(count(), before + (row.lays ? 1 : 0));
        EXPECT_EQ(holder.peer.TakeError("All attempts to place goo near AINode at"), !row.lays);
    }

    holder.Do([&] {
        BacteriaAI& bacteria = *Bacteria(holder, id);
        // A copy, so that the list can be put back before the bacteria runs again.
        const auto prefabs = bacteria.gooPrefabs;
        bacteria.gooPrefabs.clear();
        bacteria.SpawnGoo(BacteriaAI::kGooAttempts);
        bacteria.gooPrefabs = prefabs;
    });
    EXPECT_TRUE(holder.peer.TakeError("BacteriaAI: No goo prefabs assigned."));
}

TEST_F(BacteriaTest,
       ANewHolderMidChaseOrMidStrikeDropsTheStrikeSwitchesItOffEverywhereAndHuntsOnFromWhereItStands) {
    const std::array<Player, 2> players{Join(), Join()};
    // The prey is the heir in the first pass and the holder in the second, so the handover is
    // tried both toward the hunted player and away from them.
    const Player& prey = players[1];
    const NetworkId id = Spawn(players[0]);
    // It changes hands twice, each time to the one who did not hold it, and its goo with it, as it would go
    // to whoever is left when its holder leaves.
    for (int row = 0; const State leftIn : {State::Chase, State::Attack}) {
        SCOPED_TRACE(static_cast<int>(leftIn));
        // The counter is raised between this line and the next. In the first pass players[0] hands
        // over to players[1]; in the second it goes back, as 2 % 2 is 0.
        const Player& holder = players[row % 2];
        const Player& heir = players[++row % 2];
        HideIn(holder, id);
        StepOnGoo(prey, id);
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == leftIn; }, 3));
        // Waits on the heir's copy, so the collider is known to be open there at the handover.
        // Without that, finding it shut afterwards would prove nothing.
        if (leftIn == State::Attack)
            ASSERT_TRUE(RunUntil([&] { return Bacteria(heir, id)->IsAttackColliderActive(); }, 1));

        heir.Do([&] {
            Bacteria(heir, id)->NetObject()->RequestStateAuthority();
            for (GooTrigger* goo : World().FindAll<GooTrigger>())
                goo->NetObject()->RequestStateAuthority();
        });
        ASSERT_TRUE(RunUntil([&] { return Bacteria(heir, id)->HasStateAuthority(); }));
        // Noted right at the handover, because the heir's copy is expected to take the place where
        // the bacteria then stands as its home.
        const Vec3 handedOver = heir.Do([&] { return Bacteria(heir, id)->Object().Position(); });
        RunFrames(5);
        EXPECT_FALSE(Bacteria(heir, id)->IsAttackCoroutineRunning);
        for (const Player* seer : {&holder, &heir})
            EXPECT_FALSE(Bacteria(*seer, id)->IsAttackColliderActive());
        EXPECT_LT(Distance(heir.Do([&] { return Bacteria(heir, id)->HomePosition(); }), handedOver), 0.5f);

        // Knowing nobody, it goes back to its goo, and the next step on it wakes it on the heir.
        Place(prey, kAside);
        HideIn(heir, id);
        EXPECT_FALSE(holder.Do([&] { return Bacteria(holder, id)->IsHidden(); }));
        StepOnGoo(prey, id);
        ASSERT_TRUE(RunUntil([&] { return StateOf(heir, id) == State::Chase; }, 1));
        Place(prey, kAside);
        // Zero ends the chase at once, so the pass closes with the bacteria back in Waiting. The
        // 20 set afterwards gives the next pass, in which this heir is the holder, room to chase
        // as far as a strike.
        heir.Do([&] { Bacteria(heir, id)->chaseDistance = 0; });
        ASSERT_TRUE(RunUntil([&] { return StateOf(heir, id) == State::Waiting; }, 1));
        heir.Do([&] { Bacteria(heir, id)->chaseDistance = 20; });
    }
}

TEST_F(BacteriaTest, TheDirectorSpawnsOneBacteriaARoundHoweverOftenItDrawsIt) {
    const Player alone = Join();
    const auto fill = [&] {
        alone.Do([] {
            auto level = std::make_shared<LevelSettings>();
            level->itemsToSpawn = {{"Banana", 100}};
            level->enemiesToSpawn = {{"BacteriaAI", 100}};
            level->maxPowerLevel = 10;
            SpawnManager::instance()->currentLevelSettings = level;
            SpawnManager::instance()->SpawnItems();
        });
    };
    const auto bacteria = [&] { return alone.Do([] { return World().FindAll<BacteriaAI>().size(); }); };

    fill();
    // Covers the delay and two waits at their longest, so a second draw falls within it. Without
    // one, a count of 1 would prove nothing; the log line confirms that the draw came and was
    // turned down.
    Run(SpawnManager::kEnemyDelay + 2 * SpawnManager::kMaxEnemyWait + 2);
    EXPECT_EQ(bacteria(), 1u);
    EXPECT_TRUE(alone.peer.Logged(LogLevel::Info, "can only spawn once and has already been spawned."));

    // The next round may have its own.
    alone.Do([] { SpawnManager::instance()->StopSpawning(); });
    fill();
    // One wait is enough, as only the new round's first draw matters. The count is 2 because the
    // first round's bacteria is still in the world.
    Run(SpawnManager::kEnemyDelay + SpawnManager::kMaxEnemyWait + 2);
    EXPECT_EQ(bacteria(), 2u);
}

TEST_F(BacteriaTest, ANewHolderOfTheDirectorSpawnsNoSecondBacteriaInTheRound) {
    const Player holder = Join();
    const Player heir = Join();
    const auto level = [] {
        auto settings = std::make_shared<LevelSettings>();
        settings->itemsToSpawn = {{"Banana", 100}};
        settings->enemiesToSpawn = {{"BacteriaAI", 100}};
        settings->maxPowerLevel = 10;
        return settings;
    };
    // Both peers need the settings, as the heir runs the spawn loop itself after the handover.
    for (const Player* player : {&holder, &heir})
        player->Do([&] { SpawnManager::instance()->currentLevelSettings = level(); });
    holder.Do([] { SpawnManager::instance()->SpawnItems(); });
    // Counted in the heir's world, so the handover begins only once the heir has the first
    // bacteria too.
    const auto bacteria = [&] { return heir.Do([] { return World().FindAll<BacteriaAI>().size(); }); };
    ASSERT_TRUE(RunUntil([&] { return bacteria() == 1; },
                         SpawnManager::kEnemyDelay + 2 * SpawnManager::kMaxEnemyWait));

    heir.Do([] { SpawnManager::instance()->NetObject()->RequestStateAuthority(); });
    // Holding the authority is not enough: the waits below must count from when the loop runs on
    // the heir.
    ASSERT_TRUE(
        RunUntil([&] { return heir.Do([] { return SpawnManager::instance()->IsEnemyLoopRunning(); }); }, 2));
    Run(3 * SpawnManager::kMaxEnemyWait);
    EXPECT_EQ(bacteria(), 1u);
    // Has to be in the heir's own log, which shows that the new loop drew the bacteria and refused
    // it.
    EXPECT_TRUE(heir.peer.Logged(LogLevel::Info, "can only spawn once and has already been spawned."));
}

} // namespace

} // namespace drennholt
