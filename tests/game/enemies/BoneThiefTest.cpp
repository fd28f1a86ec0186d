/*
 * Puts the bone thief through searching, noticing, chasing, striking, eating, stuns and death. The
 * players' dying flag steers it: a dying player is nobody to chase, so the flag settles who
 * becomes the target, and setting it on the target starts a meal. Blows and hazards go in through
 * TakeDamage on one player's copy, and their effect is read on the holder, who runs the behaviour,
 * or on the other peers. Tests that join players inside a loop make them quit at the end of a
 * pass, so the next begins with new players and a new thief.
 */
#include "EnemyLab.h"
#include "engine/animation/Animator.h"
#include "game/enemies/BoneThiefAI.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"

namespace drennholt {

namespace {

using State = BoneThiefAI::State;

/// The real bone thief, in the lab.
class BoneThiefTest : public EnemyLabTest<BoneThiefAI> {
protected:
    static NetworkId Spawn(const Player& holder) { return EnemyLabTest::Spawn(holder, "BoneThiefAI"); }
    static Ref<BoneThiefAI> Thief(const Player& player, NetworkId id) { return Of(player, id); }
    static State StateOf(const Player& seer, NetworkId id) {
        return seer.Do([&] { return Thief(seer, id)->currentState.Get(); });
    }
    /// And waits until every peer knows.
    void SetDying(const Player& player, bool dying) {
        player.Do([&] { player.character->matchStatus->inbetweenDeath = dying; });
        RunFrames(10);
    }
    /// A blow from `attacker`'s hand, as their bat lands it.
    static void Hit(const Player& attacker, NetworkId id, float damage) {
        // Called on the attacker's copy, whether or not that player holds the thief's state. The
        // source is the attacker's object, where Hazard passes null, and this difference decides
        // whether it gets somebody to turn on.
        attacker.Do(
            [&] { Thief(attacker, id)->TakeDamage(damage, &attacker.character->Object(), {}, kForward); });
    }
    static void Hazard(const Player& player, NetworkId id) {
        player.Do([&] { Thief(player, id)->TakeDamage(1, nullptr, {}, kForward); });
    }
};

TEST_F(BoneThiefTest, ItWalksTheWaypointsInTurnWhileNobodyLivingIsInSight) {
    const Player alone = Join();
    SetDying(alone, true);
    const std::array<Vec3, 2> nodes{Vec3{3, 0, -3}, Vec3{-3, 0, 3}};
    alone.Do([&] {
        for (const Vec3 at : nodes)
            World().Create("Node", at).SetTag("AINode");
    });
    const NetworkId id = Spawn(alone);
    std::vector<Vec3> visited;
    for (int leg = 0; leg < 3; ++leg) {
        ASSERT_TRUE(RunUntil(
            [&] {
                // A leg counts once the destination differs from the last one noted; until then
                // the wait goes on. Two nodes walked in turn give A, B, A over three legs.
                const Vec3 going = alone.Do([&] { return Thief(alone, id)->CurrentDestination.Get(); });
                if (!visited.empty() && going == visited.back())
                    return false;
                visited.push_back(going);
                return true;
            },
            8));
    }
    EXPECT_EQ(visited[0], visited[2]) << "back to the first";
    EXPECT_NE(visited[0], visited[1]);
    EXPECT_EQ(StateOf(alone, id), State::Searching) << "the dying are nobody to chase";
}

TEST_F(BoneThiefTest,
       ItNoticesALivingPlayerAfterAMomentThenChasesAndStrikesAtMostOncePerCooldownOnEveryPeer) {
    const Player holder = Join();
    const Player other = Join();
    SetDying(other, true);
    const NetworkId id = Spawn(holder);
    // Two bounds on one delay: nothing after 1 s, but a chase within the next half second, so
    // noticing takes between 1 and 1.5 s.
    Run(1);
    EXPECT_EQ(StateOf(holder, id), State::Searching) << "a moment to notice";
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chasing; }, 0.5));
    EXPECT_EQ(holder.Do([&] { return Thief(holder, id)->Target(); }), &holder.character->Object());
    RunFrames(10);
    other.Do([&] {
        const BoneThiefAI& thief = *Thief(other, id);
        EXPECT_TRUE(thief.animator->GetBool("Run")) << "the run is seen";
        EXPECT_TRUE(thief.audioSource->IsPlaying(thief.runClip)) << "and heard";
        EXPECT_TRUE(thief.IsFaceOpen());
    });

    // Strikes, counted as the collider opens on the other peer.
    int strikes = 0;
    bool open = false;
    double firstAt = -1;
    double lastAt = -1;
    double least = 1e9;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        // Steps a single frame at a time, 180 in all, to catch each opening. Only the change from
        // shut to open counts as a strike, since the collider can stay open over several frames.
        RunFrames(1);
        const bool now = Thief(other, id)->IsAttackColliderActive();
        if (now && !open) {
            const double at = frame / 60.0;
            // The first strike has no earlier one to measure from. After it the smallest gap is
            // kept: openings at frames 10, 52 and 100 lie 0.7 s and 0.8 s apart, so `least` ends
            // at 0.7.
            if (strikes > 0)
                least = std::min(least, at - lastAt);
            lastAt = at;
            if (firstAt < 0)
                firstAt = at;
            ++strikes;
        }
        open = now;
    }
    EXPECT_GE(strikes, 2);
    // Openings are seen only at whole frames, so a gap of 0.65 s can read up to a frame short, and
    // 1/60 s is taken off for that.
    EXPECT_GE(least, 0.65 - 1.0 / 60) << "no sooner than the cooldown";
    EXPECT_LT(holder.Do([&] { return holder.character->statusManager->Health.Get(); }),
              StatusManager::kBaseMaxHealth);
}

TEST_F(BoneThiefTest, AHitBreaksOffAMealAndTurnsItOnTheStrikerOrElseBackToSearching) {
    struct Row {
        const char* what;
        bool byPlayer;
        State after;
    };
    for (const Row& row : {Row{"a player's hit turns it on them", true, State::Chasing},
                           Row{"a hazard's sends it searching", false, State::Searching}}) {
        SCOPED_TRACE(row.what);
        const Player holder = Join();
        const Player striker = Join();
        // Kept dying until the meal is under way, so the thief picks the holder and no living
        // striker draws it away.
        SetDying(striker, true);
        const NetworkId id = Spawn(holder);
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chasing; }, 2));
        SetDying(holder, true);
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Eating; }, 1));
        ASSERT_TRUE(RunUntil([&] { return Thief(striker, id)->animator->GetBool("Eating"); }, 4))
            << "the meal is seen everywhere";

        // Up again before the blow lands, with time for the flag to spread, so that the thief can
        // take the striker as its target.
        SetDying(striker, false);
        row.byPlayer ? Hit(striker, id, 1) : Hazard(striker, id);
        RunFrames(10);
        // Ten frames may be enough to close in, so a strike already begun is as good as a chase.
        if (row.byPlayer)
            EXPECT_TRUE(StateOf(holder, id) == State::Chasing || StateOf(holder, id) == State::Attacking);
        else
            EXPECT_EQ(StateOf(holder, id), State::Searching);
        EXPECT_FALSE(Thief(striker, id)->animator->GetBool("Eating"));
        EXPECT_EQ(Thief(striker, id)->currentHealth.Get(), 3);
        Quit(striker.peer);
        Quit(holder.peer);
        Run(1);
    }
}

TEST_F(BoneThiefTest, ItEatsWhoeverGoesDownForSixSecondsAndThenGoesBackToSearching) {
    const Player holder = Join();
    const NetworkId id = Spawn(holder);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chasing; }, 2));
    SetDying(holder, true);
    ASSERT_TRUE(RunUntil([&] { return Thief(holder, id)->animator->GetBool("Eating"); }, 4));
    // Brackets the six seconds: still eating after 5.8 s, and done after 6.2 s.
    Run(5.8);
    EXPECT_EQ(StateOf(holder, id), State::Eating);
    Run(0.4);
    EXPECT_EQ(StateOf(holder, id), State::Searching);
    EXPECT_FALSE(Thief(holder, id)->Target());
}

TEST_F(BoneThiefTest, ASlamStunsItAWhileAndAHitCutsAStunShort) {
    const Player holder = Join();
    const NetworkId id = Spawn(holder);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chasing; }, 2));
    holder.Do([&] { Thief(holder, id)->CollideWithWall(); });
    // One second into a stun of 1.2 s. The wait below then has 0.5 s for the remaining 0.2 s and
    // the return to the chase.
    Run(1);
    EXPECT_EQ(StateOf(holder, id), State::Stunned);
    EXPECT_TRUE(Thief(holder, id)->animator->GetBool("Stunned"));
    EXPECT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chasing; }, 0.5))
        << "a slam stuns for 1.2 s";

    holder.Do([&] { Thief(holder, id)->Stun(); });
    Run(0.5);
    Hit(holder, id, 1);
    RunFrames(2);
    EXPECT_NE(StateOf(holder, id), State::Stunned) << "a hit cuts the stun short";
    // The state changes before the animator has finished its transition, so the stunned pose gets
    // 20 frames to clear.
    RunFrames(20);
    EXPECT_FALSE(Thief(holder, id)->animator->GetBool("Stunned"));
    EXPECT_FALSE(Thief(holder, id)->animator->IsIn("stunned")) << "it comes on in its run, not its daze";
}

TEST_F(BoneThiefTest, ASlamInTheMiddleOfAStrikeIsOverWithTheStrikeAndSoIsItsDaze) {
    const Player holder = Join();
    const Player other = Join();
    SetDying(other, true);
    const NetworkId id = Spawn(holder);
    // The slam must fall while the collider is open, so that the end of the strike overrules the
    // stun. The 0.5 s allowed below is well short of the 1.2 s that a slam otherwise lasts.
    ASSERT_TRUE(RunUntil([&] { return Thief(holder, id)->IsAttackColliderActive(); }, 5));
    holder.Do([&] { Thief(holder, id)->CollideWithWall(); });
    RunFrames(2);
    EXPECT_EQ(StateOf(holder, id), State::Stunned);
    ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) != State::Stunned; }, 0.5))
        << "the strike's end sets the chase";
    RunFrames(20);
    for (const Player* seer : {&holder, &other})
        seer->Do([&] {
            const BoneThiefAI& thief = *Thief(*seer, id);
            EXPECT_FALSE(thief.animator->GetBool("Stunned"));
            EXPECT_FALSE(thief.animator->IsIn("stunned"));
        });
}

TEST_F(BoneThiefTest, HitsSummingToFourKillItAndTheBodyStaysTaggedWithItsAttackOff) {
    const Player holder = Join();
    const Player striker = Join();
    const NetworkId id = Spawn(holder);
    Run(0.5);
    // Neither blow kills alone, and no frame is run between them, so both must be counted: 1.5 +
    // 2.5 makes exactly the 4 that it can take.
    Hit(striker, id, 1.5f);
    Hit(striker, id, 2.5f);
    RunFrames(10);
    for (const Player* seer : {&holder, &striker}) {
        seer->Do([&] {
            const BoneThiefAI& thief = *Thief(*seer, id);
            EXPECT_TRUE(thief.isDead);
            EXPECT_EQ(thief.currentHealth.Get(), 0);
            EXPECT_EQ(thief.Object().Tag(), "Enemy");
            EXPECT_FALSE(thief.IsAttackColliderActive());
            EXPECT_TRUE(thief.animator->GetBool("Dead"));
        });
    }
    const Vec3 fell = holder.Do([&] { return Thief(holder, id)->Object().Position(); });
    // A blow on the body must change nothing. The two seconds that follow would show a state or a
    // movement still running on after death.
    Hit(striker, id, 1);
    Run(2);
    EXPECT_EQ(StateOf(holder, id), State::Dead);
    EXPECT_LT(Distance(fell, holder.Do([&] { return Thief(holder, id)->Object().Position(); })), 0.05f);
}

TEST_F(BoneThiefTest, ANewHolderMidChaseStrikeOrMealDropsItSwitchesTheAttackOffEverywhereAndHuntsOn) {
    for (const State leftIn : {State::Chasing, State::Attacking, State::Eating}) {
        SCOPED_TRACE(static_cast<int>(leftIn));
        const Player holder = Join();
        const Player heir = Join();
        SetDying(heir, true);
        const NetworkId id = Spawn(holder);
        ASSERT_TRUE(RunUntil([&] { return StateOf(holder, id) == State::Chasing; }, 2));
        if (leftIn == State::Attacking)
            ASSERT_TRUE(RunUntil([&] { return Thief(heir, id)->IsAttackColliderActive(); }, 2));
        if (leftIn == State::Eating) {
            // The holder is the prey, so their going down starts the meal. Both players are then
            // dying, and both are raised after the handover to give the heir's copy somebody to
            // hunt.
            SetDying(holder, true);
            ASSERT_TRUE(RunUntil([&] { return Thief(heir, id)->animator->GetBool("Eating"); }, 4));
        }
        heir.Do([&] { Thief(heir, id)->NetObject()->RequestStateAuthority(); });
        ASSERT_TRUE(RunUntil([&] { return Thief(heir, id)->HasStateAuthority(); }));
        RunFrames(5);
        EXPECT_FALSE(Thief(heir, id)->IsAttackCoroutineRunning);
        EXPECT_NE(StateOf(heir, id), State::Eating);
        for (const Player* seer : {&holder, &heir}) {
            EXPECT_FALSE(Thief(*seer, id)->IsAttackColliderActive());
            EXPECT_FALSE(Thief(*seer, id)->animator->GetBool("Eating"));
        }
        // It hunts whoever is up, once its search brings them into sight and it has noticed them.
        SetDying(holder, false);
        SetDying(heir, false);
        EXPECT_TRUE(RunUntil(
            [&] { return StateOf(heir, id) == State::Chasing || StateOf(heir, id) == State::Attacking; },
            10));
        Quit(holder.peer);
        Quit(heir.peer);
        Run(1);
    }
}

} // namespace

} // namespace drennholt
