/*
 * Drives a player by keys, mouse and touch and measures the resulting motion, camera and signals.
 * Most tests start on a wide, flat field far from the lab, where OnField puts a lone player, and
 * add just the obstacles they need. Speeds are measured as distance over one second, so expected
 * values read as metres per second: 3 walking, 6 sprinting and 1.5 crouched. Keys stay down until
 * released, and crouching stays on after its key is let go, so the order of steps within a test
 * matters.
 */
#include "engine/audio/Mixer.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Slider.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerEvents.h"
#include "game/player/Tags.h"
#include "game/profile/UpgradeLevels.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"
#include "support/AnalyticsRecorder.h"
#include "support/Gestures.h"
#include "support/Scenery.h"

namespace drennholt {

namespace {

using testing::ElementsAre;

class MovementTest : public GameplayTest {
protected:
    /// Far from the lab, with room to run for a minute.
    static constexpr Vec3 kField{2000, 0, 0};

    // `prepare` goes to PlayAlone and takes effect before the character spawns, which is where
    // tests set preferences or connect to signals that the spawn itself uses or raises.
    Player OnField(const std::function<void()>& prepare = {}) {
        const Player player = PlayAlone(prepare);
        // The slab is 1 thick and sunk by half of that, so its top lies exactly at the height of
        // kField. It must exist before the player is placed on it.
        player.Do([] { AddBox(kField - kUp * 0.5f, {1000, 1, 1000}).SetMaterial("carpet"); });
        Place(player, kField);
        return player;
    }

    /// Over the next second, once half a second has passed.
    Vec3 Velocity(const Player& player) {
        // Leaves out the time needed to get up to speed or come to rest. The call takes 1.5 s in
        // all, which tests with timers have to count.
        Run(0.5);
        const Vec3 start = player.Feet();
        Run(1);
        return player.Feet() - start;
    }
};

TEST_F(MovementTest, KeysMoveAtTheSpeedOfTheGait) {
    const Player player = OnField();
    // Shift speeds up forward motion alone: sideways and backward stay at 3. The diagonal is
    // normalized, so two keys give 3 and not about 4.2. The crouching case comes last because
    // releasing the keys does not undo the crouch.
    const std::pair<std::vector<Key>, Vec3> cases[] = {
        {{Key::W}, {0, 0, 3}},
        {{Key::W, Key::D}, Normalized(Vec3(1, 0, 1)) * 3.0f},
        {{Key::W, Key::LeftShift}, {0, 0, 6}},
        {{Key::A, Key::LeftShift}, {-3, 0, 0}},
        {{Key::S, Key::LeftShift}, {0, 0, -3}},
        {{}, {}},
        {{Key::LeftControl, Key::W, Key::LeftShift}, {0, 0, 1.5f}},
    };
    for (const auto& [keys, velocity] : cases) {
        for (const Key key : keys)
            player.Hold(key);
        EXPECT_THAT(Velocity(player), IsWithin(0.03f, velocity));
        for (const Key key : keys)
            player.Release(key);
    }
}

TEST_F(MovementTest, StaminaComesBackAtOnceUnlessItWasSpentToTheLast) {
    const Player player = OnField();
    const Image& bar = *player.Do([] { return FindTagged<Image>(kStaminaBarTag); });
    player.Hold(Key::W);
    player.Hold(Key::LeftShift);
    // Five seconds of sprinting cost 0.35 of the bar, or 0.07 a second; it refills at 0.1 a
    // second, even while the player walks on.
    Run(5);
    EXPECT_NEAR(bar.fillAmount, 0.65, 0.01);
    player.Release(Key::LeftShift);
    Run(1);
    EXPECT_NEAR(bar.fillAmount, 0.75, 0.01);

    player.Hold(Key::LeftShift);
    ASSERT_TRUE(RunUntil([&] { return bar.fillAmount == 0; }));
    // With the bar empty, Shift is still held but the speed falls back to walking.
    EXPECT_NEAR(Velocity(player).z, 3, 0.03);
    player.Release(Key::LeftShift);
    // Velocity took 1.5 s, so the bar is still empty 4.9 s after it ran out. At 6 s it holds 0.1,
    // one second's refill, so recovery began after about 5 s.
    Run(3.4);
    EXPECT_EQ(bar.fillAmount, 0);
    Run(1.1);
    EXPECT_NEAR(bar.fillAmount, 0.1, 0.01);
}

TEST_F(MovementTest, JumpsOnlyFromTheGround) {
    const Player player = OnField();
    float highest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // The second press comes in mid-air; if it counted, the peak would rise above the 1.13 of
        // a single jump.
        if (frame == 0 || frame == 12)
            player.Press(Key::Space);
        RunFrames();
        highest = std::max(highest, player.Feet().y);
    }
    EXPECT_NEAR(highest, 1.13, 0.05);
    EXPECT_TRUE(player.character->networkedIsGrounded);
}

TEST_F(MovementTest, CrouchesUnderALedgeAndStandsUpBesideAWallButNotUnderIt) {
    const Player player = OnField();
    // Returns the state after the key press, not whether the press worked: true means still
    // crouched.
    const auto toggle = [&] {
        player.Press(Key::LeftControl);
        Run(0.4);
        return player.character->isCrouching.Get();
    };
    player.Do([] {
        // A ledge with its underside at 1.35 from z = 1 to 4, then a wall at z = 6. The trigger
        // box between them hangs at the ledge's height but is not solid, so it must not prevent
        // standing up.
        AddBlock(kField + Vec3(-2, 1.35f, 1), kField + Vec3(2, 3, 4));
        AddBlock(kField + Vec3(-2, 0, 6), kField + Vec3(2, 3, 7));
        AddBlock(kField + Vec3(-2, 1.35f, 4), kField + Vec3(2, 3, 6)).SetTrigger(true);
    });
    const float standingEyes = player.Eyes().y;
    player.Hold(Key::W);
    Run(1);
    EXPECT_LT(player.Feet().z, 1);

    ASSERT_TRUE(toggle());
    ASSERT_TRUE(RunUntil([&] { return player.Feet().z > 2; }));
    // Under the ledge there is no room to stand, so the request is refused and the player stays
    // crouched.
    EXPECT_TRUE(toggle());
    EXPECT_LT(player.Eyes().y, 1.25);

    Run(3);
    // The wall's face at 6 less the body's radius of 0.35 gives 5.65. Touching the wall must not
    // be taken for a ceiling.
    EXPECT_NEAR(player.Feet().z, 5.65, 0.05);
    EXPECT_FALSE(toggle());
    EXPECT_NEAR(player.Eyes().y, standingEyes, 0.06);
}

TEST_F(MovementTest, PinnedInACornerByAnyEnemyTheyWalkOutAlongTheWall) {
    const Player player = OnField();
    // The walls have their faces at x = 0 and z = 0, so 0.35 from each is as deep into the corner
    // as the body fits.
    const Vec3 corner = kField + Vec3(0.35f, 0, 0.35f);
    player.Do([] {
        AddBlock(kField + Vec3(-1, 0, -3), kField + Vec3(0, 3, 3));
        AddBlock(kField + Vec3(-3, 0, -1), kField + Vec3(3, 3, 0));
    });
    for (const std::string_view kind : {"PartygoerAI", "HoundAI", "BoneThiefAI", "ScratcherAI", "DeathMothAI",
                                        "SkinStealerAI", "CeilingHiderAI", "SCPAI"}) {
        SCOPED_TRACE(kind);
        Place(player, corner);
        // Its body alone, walked into the player from across the room, face first.
        const Vec3 pressed = corner + Normalized(Vec3(1, 0, 1)) * 0.55f;
        const Ref<SceneObject> enemy = player.Do([&] {
            const Template& body = *Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(kind));
            SceneObject& object = NetworkRunner::instance()->Spawn(body, pressed + Vec3(3, 0, 3))->Object();
            object.SetRotation(Euler(0, 225, 0));
            // With navigation and behaviour switched off, the enemy's position is set by the loop
            // below and nothing else in its own code steers it.
            object.Get<NavAgent>()->SetEnabled(false);
            for (Enemy* ai : object.GetAll<Enemy>())
                ai->SetEnabled(false);
            return Ref<SceneObject>(object);
        });
        for (int frame = 0; frame < 30; ++frame) {
            // Each frame covers a fifth of the remaining way. After 30 frames about 0.1 percent of
            // the initial 4.2 m is left, some 5 mm.
            player.Do([&] { enemy->SetPosition(glm::mix(enemy->Position(), pressed, 0.2f)); });
            RunFrames();
        }
        EXPECT_THAT(player.Feet(), IsWithin(0.02f, corner));

        player.Hold(Key::W);
        Run(1);
        player.Release(Key::W);
        EXPECT_GT(player.Feet().z, corner.z + 1.5f);
        EXPECT_NEAR(player.Feet().x, corner.x, 0.05f);
        // Clears the corner for the next kind.
        player.Do([&] { enemy->Get<NetworkObject>()->Despawn(); });
    }
}

TEST_F(MovementTest, ThePictureMovesEvenlyAtAnyFrameRate) {
    const Player player = OnField();
    player.Hold(Key::W);
    Run(1);
    for (const double rate : {30.0, 50.0, 60.0, 144.0}) {
        for (int frame = 0; frame < 20; ++frame) {
            const Vec3 before = Horizontal(player.Eyes());
            player.peer.RunFrames(1, 1 / rate);
            // The step of a single frame times the rate must give 3 at each rate, for example 0.1
            // m at 30 frames a second. An average over several frames would hide a stutter.
            ASSERT_NEAR(Distance(before, Horizontal(player.Eyes())) * rate, 3, 0.1) << rate;
        }
    }
    const SceneObject& camera = player.character->playerCamera->Object();
    for (int frame = 1; frame <= 20; ++frame) {
        player.Turn(2, 1);
        player.peer.RunFrames(1, 1.0 / 144);
        // The turn has to show in the same frame: after 20 frames the yaw is 40 and the pitch -20,
        // with no lag from smoothing.
        ASSERT_THAT(EulerAngles(camera.Rotation()), IsWithin(0.05f, Vec3(-frame, 2 * frame, 0)));
    }
}

TEST_F(MovementTest, TheSliderSetsTheSensitivityAndALockedLookStaysOnItsMark) {
    // The pause menu's slider.
    const Player player = OnField([&] { Prefs().SetFloat("Sensitivity", 3); });
    const Device::Scope scope(player.peer);
    const Ref<Slider> slider = Service<PlayerEvents>().sensitivitySlider;
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->Value(), 3);
    slider->SetValue(50);
    // 50 is beyond the slider's range; the limit of 12 is both saved and applied to the running
    // character.
    EXPECT_EQ(Prefs().GetFloat("Sensitivity"), 12);
    EXPECT_EQ(player.character->look.Sensitivity(), 12);

    const SceneObject& mark = World().Create("Mark", kField + Vec3(-30, 20, 5));
    player.character->PlayerForceLook(mark);
    Run(1.1);
    // The lock must hold against input, so a turn of 40 may leave the view at most 1 degree off
    // the mark.
    player.Turn(40);
    RunFrames();
    EXPECT_LT(Angle(player.character->playerCamera->Object().Forward(), mark.Position() - player.Eyes()), 1);
}

TEST_F(MovementTest, UpgradesApplyAndABoostBegunInWaterDoesNotKeepItsSlowness) {
    std::optional<AnalyticsRecorder> analytics;
    int boosts = 0;
    const Player player = OnField([&] {
        for (const char* code : {"speed", "stamina", "health"})
            Prefs().SetInt(UpgradeLevelKey(code), 10);
        Prefs().SetInt(UpgradeLevelKey("sprintboost"), 3);
        // The recorder has to exist before the spawn, or the spawn event checked below would be
        // missed.
        analytics.emplace();
        Service<PlayerEvents>().sprintBoostUsed.Connect(this, [&] { ++boosts; });
    });
    EXPECT_THAT(analytics->Take("qv_player_spawned"),
                ElementsAre("qv_player_spawned mode=single_player skin=MAIN speed_lvl=10 stamina_lvl=10 "
                            "health_lvl=10 inventory_lvl=0"));
    EXPECT_FLOAT_EQ(player.character->statusManager->Health, 120);
    EXPECT_FLOAT_EQ(player.character->stamina.currentStamina, 130);

    player.Do([] { AddBlock(kField + Vec3(-2, 0, -2), kField + Vec3(2, 0.02f, 8)).SetMaterial("water"); });
    Place(player, kField + kUp * 0.03f);
    player.Hold(Key::W);
    player.Hold(Key::LeftShift);
    // In water the base is 4, raised by the boost's 1.2 to 4.8. The measurement covers at most 7.2
    // m, so the player is still inside the strip, which ends at z = 8.
    EXPECT_NEAR(Velocity(player).z, 4 * 1.2, 0.05);
    Run(1);
    // On dry ground the base of 6 and the speed upgrade's 1.15 apply again, with the boost still
    // running: 8.28. Once it has ended, 6.9 remains.
    EXPECT_NEAR(Velocity(player).z, 6 * 1.15 * 1.2, 0.05);
    Run(1);
    EXPECT_NEAR(Velocity(player).z, 6 * 1.15, 0.05);
    EXPECT_EQ(boosts, 1);

    player.Release(Key::LeftShift);
    // Brings the second sprint to about 65 s after the first, when a new boost is granted at once.
    Run(59);
    player.Hold(Key::LeftShift);
    RunFrames(2);
    EXPECT_EQ(boosts, 2);
}

TEST_F(MovementTest, ThumbsWalkLookAndCrouch) {
    const Player player = OnField();
    const Device::Scope scope(player.peer);
    Swipe(player.peer, {700, 300}, {900, 300});
    EXPECT_GT(EulerAngles(player.character->Object().Rotation()).y, 30);

    Play(player.peer, PointerEvent{1, PointerPhase::Down, {180, 550}});
    // This finger is never lifted, so it keeps the player walking while another touch taps the
    // crouch button.
    Play(player.peer, PointerEvent{1, PointerPhase::Move, {180, 400}});
    Tap(player.peer, *World().FindTagged(kMainUiPanelTag)->FindChild("Crouch")->Get<Image>());
    EXPECT_THAT(Velocity(player), IsWithin(0.05f, player.character->Object().Forward() * 1.5f));
}

TEST_F(MovementTest, WalkingThroughThePortalLeavesTheLabForTheTunnel) {
    std::string heard;
    // Connected before the spawn, so the first "lab " comes from the player's arrival there.
    const Player player = PlayAlone([&] {
        PlayerEvents& events = Service<PlayerEvents>();
        events.enteredLab.Connect(this, [&] { heard += "lab "; });
        events.enteredInBetween.Connect(this, [&] { heard += "in "; });
        events.leftInBetween.Connect(this, [&] { heard += "out "; });
    });
    // As it stands once the portal has opened.
    player.Do([] {
        for (BoxCollider* collider : World().FindAll<BoxCollider>())
            if (collider->Object().name == "Doorway")
                collider->SetEnabled(false);
    });
    player.Hold(Key::W);
    Run(6);
    EXPECT_FALSE(player.character->playerInLab);
    EXPECT_TRUE(player.character->playerInBetween);
    EXPECT_EQ(*player.character->networkedCurrentGround, "metal");

    player.Release(Key::W);
    // Going straight back to the origin must still raise the leaving signal before the lab's.
    Place(player, {});
    EXPECT_TRUE(player.character->playerInLab);
    EXPECT_FALSE(player.character->playerInBetween);
    EXPECT_EQ(heard, "lab in out lab ");
}

TEST_F(MovementTest, ALateJoinerSeesAndHearsAnotherWalk) {
    const Player walker = JoinGame();
    const Player listener = JoinGame();
    const auto copy = listener.Sees(walker);
    const std::string footstep = "footstep_" + *walker.character->networkedCurrentGround;
    walker.Hold(Key::S);
    // Shift without a direction does not move the listener, so the footstep found in their mixer
    // comes from the walker's copy.
    listener.Hold(Key::LeftShift);
    EXPECT_TRUE(RunUntil([&] { return listener.peer.Get<Mixer>().Find(footstep); }, 1.5));
    EXPECT_GT(copy->anim->GetReal("Movement"), 0.5);

    walker.Release(Key::S);
    Run(1);
    EXPECT_THAT(copy->Object().Position(), IsWithin(0.01f, walker.Feet()));
    EXPECT_TRUE(copy->anim->GetBool("Idle"));
}

} // namespace

} // namespace drennholt
