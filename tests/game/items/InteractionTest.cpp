/*
 * Puts levers, items, walls and a door before one player and checks what the E key and the
 * on-screen button work, and which prompt shows meanwhile. The fixture starts a solo game on the
 * bare field and makes that player's peer the current device, so the static helpers read that
 * player's screen. Every input is followed by a stretch of simulated time, since the ray, the
 * prompt and the hold timer need frames to react. A test therefore goes in steps: build the scene,
 * let it run, give input, let it run again, then read the prompt or the lever's count.
 */
#include "ItemsFixture.h"
#include "game/player/Tags.h"
#include "game/player/interaction/ScreenMessageInteract.h"
#include "game/run/SalesArea.h"
#include "support/Gestures.h"

namespace drennholt {

namespace {

struct Lever : Component {
    // Subscribes in its constructor, so a lever counts from the moment it is added to an object.
    Lever() { Receive(kInteractionMessage, &Lever::Interaction); }

    void Interaction(SceneObject* by) {
        ++pulls;
        puller = by;
    }

    int pulls = 0;
    SceneObject* puller = nullptr;
};

class InteractionTest : public ItemsFixture {
protected:
    /// So far ahead of the eyes.
    Lever& AddLever(Layer layer, float distance = 2) {
        // The box is half a metre deep, so moving its centre a further 0.25 puts the near face at
        // exactly the distance asked for: 5.1 gives a centre at 5.35 and a face at 5.1.
        SceneObject& object = AddBox(player.Eyes() + kForward * (distance + 0.25f), Vec3(0.5f)).Object();
        object.SetLayer(layer);
        Lever& lever = object.Add<Lever>();
        Run(0.25);
        return lever;
    }

    /// None while no button shows.
    static std::optional<std::string> Prompt() {
        const Label* label = FindTagged<Label>(kTextScreenTag);
        return label ? std::optional(label->Text()) : std::nullopt;
    }

    static float Fill() { return FindTagged<Image>(kInteractFillTag)->fillAmount; }

    // The button is looked up after the first tap, so its centre is measured on the screen as that
    // tap left it.
    void TouchFor(double seconds) {
        Tap(player.peer, Vec2(700, 200));
        const Vec2 button = ScreenCenter(*World().FindTagged(kButtonInteractTag)->GetInChildren<Button>());
        Play(player.peer, PointerEvent{0, PointerPhase::Down, button});
        Run(seconds);
        Play(player.peer, PointerEvent{0, PointerPhase::Up, button});
    }

    // Must stay declared before the scope, which is built from this player's peer; members are
    // initialised in order of declaration.
    const Player player = OnField(PlayAlone());
    const Device::Scope scope{player.peer};
};

TEST_F(InteractionTest, APressWorksWhatIsWithinReach) {
    Lever& lever = AddLever(kInteractionLayer, 5.1f);
    lever.Object().Add<ScreenMessageInteract>("Items/Swing");
    Press(player, Key::E, 0.5);
    EXPECT_EQ(Prompt(), std::nullopt);
    EXPECT_EQ(lever.pulls, 0);

    // Brings the near face from 5.1 to 4.9 metres, just inside the reach.
    lever.Object().SetPosition(lever.Object().Position() - kForward * 0.2f);
    Run(0.25);
    EXPECT_EQ(Prompt(), "Swing");
    Press(player, Key::E, 0.5);
    EXPECT_EQ(lever.pulls, 1);
    EXPECT_EQ(lever.puller, &player.character->Object());

    TouchFor(1);
    EXPECT_EQ(lever.pulls, 2) << "a thumb works it once";

    // Goes from 2 pulls to 5 within the second, whereas the thumb held for as long added one.
    player.Hold(Key::E);
    Run(1);
    EXPECT_EQ(lever.pulls, 5) << "a key that is held repeats";
}

// A screen's finger can come down and lift again before the game's next frame.
TEST_F(InteractionTest, AThumbThatLiftsWithinOneFrameStillWorksIt) {
    const Lever& lever = AddLever(kInteractionLayer);
    Tap(player.peer, Vec2(700, 200));
    const Vec2 button = ScreenCenter(*World().FindTagged(kButtonInteractTag)->GetInChildren<Button>());
    // The finger's Down is fed in directly, with no Run before the Up, so the press must be
    // remembered even though the finger is already gone.
    Controls().Feed(PointerEvent{0, PointerPhase::Down, button});
    Play(player.peer, PointerEvent{0, PointerPhase::Up, button});
    Run(0.5);
    EXPECT_EQ(lever.pulls, 1);
}

TEST_F(InteractionTest, AHoldHasToLastASecondOnOneThing) {
    const Lever& lever = AddLever(kDelayInteractionLayer);
    TouchFor(0.9);
    Run(0.5);
    EXPECT_EQ(Fill(), 0);

    player.Hold(Key::E);
    Run(0.5);
    EXPECT_NEAR(Fill(), 0.5f, 0.05f);
    // Half a second is already on the clock. Had looking away merely paused it, the 0.9 seconds
    // after turning back would make 1.4 and pull the lever; zero pulls show that the hold starts
    // afresh.
    player.Turn(90);
    Run(0.25);
    player.Turn(-90);
    Run(0.9);
    EXPECT_EQ(lever.pulls, 0);
    Run(0.4);
    EXPECT_EQ(lever.pulls, 1);

    player.Release(Key::E);
    Run(0.5);
    // Two and a half seconds would be enough for two holds, yet one touch gives one pull.
    TouchFor(2.5);
    EXPECT_EQ(lever.pulls, 2);
}

TEST_F(InteractionTest, WallsAndShutDoorsStandBetweenTheEyesAndWhatLiesBehindThem) {
    // Three metres off, behind a wall.
    const Vec3 relic = Spawn(player, "Relic", kField + kForward * 3.0f, 40)->Object().Position();
    // The relic is well within reach, so nothing but this wall can keep the prompt away.
    SceneObject& wall = AddBox(kField + kForward * 1.5f + kUp, {3, 2, 0.2f}).Object();
    Aim(player, relic);
    EXPECT_EQ(Prompt(), std::nullopt);
    Press(player, Key::E, 0.5);
    EXPECT_EQ(BarOf(player).CountOccupiedSlots(), 0);
    wall.Destroy();
    Run(0.25);
    EXPECT_EQ(Prompt(), "Pick up Relic");
    Press(player, Key::E, 0.5);
    EXPECT_EQ(BarOf(player).CountOccupiedSlots(), 1);

    // In the sales room, beyond its shut door, and then with the door open.
    const Vec3 cup = Spawn(player, "Cup", {8.4f, 0.1f, -1}, 20)->Object().Position();
    Place(player, {5.6f, 0, -1}, 90);
    Aim(player, cup);
    EXPECT_EQ(Prompt(), std::nullopt);
    World().Find<SalesAreaManager>()->DoorOpenLocal();
    Run(1.5);
    EXPECT_EQ(Prompt(), "Pick up Cup");
}

TEST_F(InteractionTest, TheDeadWorkNothingAndAFaultyPromptStopsNoRay) {
    Lever& lever = AddLever(kInteractionLayer);
    bool broken = true;
    // The flag is captured by reference, so the same component first throws and later answers. The
    // second prompt proves that the exception was caught and that the ray went on asking.
    lever.Object().Add<ScreenMessageInteract>(
        [&]() -> std::string { return broken ? throw std::runtime_error("too early") : "Ready"; });
    Run(0.25);
    EXPECT_TRUE(player.peer.Logged(LogLevel::Warning, "too early"));
    broken = false;
    Run(0.25);
    EXPECT_EQ(Prompt(), "Ready");

    player.character->matchStatus->playerDead = true;
    Press(player, Key::E, 0.25);
    EXPECT_EQ(Prompt(), std::nullopt);
    EXPECT_EQ(lever.pulls, 0);
}

} // namespace

} // namespace drennholt
