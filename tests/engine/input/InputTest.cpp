/*
 * Checks that key, mouse and touch events reach two kinds of reader intact: code that runs once a
 * frame and code that runs once a fixed step. A probe on the player fills one tally from each, and
 * the tests feed events, run the device and compare the counts. The later tests look at who gets
 * the input: the player, a free pointer, a typist, or nobody once focus is lost.
 */
#include "engine/input/Input.h"

#include "engine/input/PointerCapture.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FloatNear;

class InputTest : public DeviceTest {
protected:
    /// What one kind of reader has seen of Space and of the look.
    struct Tally {
        void Read() {
            // Each call adds at most one press, so two taps count as two only if they arrive in
            // separate turns. Dividing by kLookPerCount turns the axis back into mouse counts, the
            // unit the events use.
            presses += Controls().WasPressed(Key::Space);
            releases += Controls().WasReleased(Key::Space);
            turnsDown += Controls().IsDown(Key::Space);
            looks.push_back(Controls().Axis("Mouse X") / Input::kLookPerCount);
            totalLook += looks.back();
        }

        int presses = 0;
        int releases = 0;
        int turnsDown = 0;
        std::vector<float> looks;
        float totalLook = 0;
    };

    InputTest() {
        player.Add<PointerCapture>();
        Probe& probe = player.Add<Probe>();
        probe.onFrame = [this] { frames.Read(); };
        probe.onTick = [this] { steps.Read(); };
    }

    void Tap(Key key) {
        input.Feed(KeyEvent{key, true});
        input.Feed(KeyEvent{key, false});
    }

    void Play(InputEvent event) {
        input.Feed(std::move(event));
        device->RunFrames();
    }

    Input& input = Controls();
    SceneObject& player = World().Create("Player");
    Tally frames;
    Tally steps;
};

TEST_F(InputTest, EveryReaderSeesEachPressAndMovementOnceAtAnyFrameRate) {
    // Steps come 60 times a second. At 12 frames a second one frame holds five of them; at 500
    // most frames hold none, and their input has to wait for the next step.
    for (const double rate : {12.0, 30.0, 45.0, 59.0, 60.0, 144.0, 500.0}) {
        SCOPED_TRACE(rate);
        frames = steps = {};
        for (int frame = 0; frame < 60; ++frame) {
            // Frames 0, 20 and 40 bring two whole taps each, 6 in all. A key that goes down and up
            // before the next frame must still count as down for one turn.
            if (frame % 20 == 0) {
                Tap(Key::Space);
                Tap(Key::Space);
            }
            input.Feed(MouseEvent{.movement = {7, 0}});
            device->RunFrames(1, 1 / rate);
        }
        // At 500 frames a second the 60 frames last just 0.12 s, so this gives the steps time to
        // collect what still waits.
        device->Run(0.2);

        for (const Tally& tally : {frames, steps}) {
            EXPECT_EQ(tally.presses, 6);
            EXPECT_EQ(tally.releases, 6);
            EXPECT_EQ(tally.turnsDown, 6);
            EXPECT_NEAR(tally.totalLook, 60 * 7, 0.01);
        }
    }
}

TEST_F(InputTest, AFramesLookIsSharedEvenlyBetweenItsSteps) {
    for (int frame = 0; frame < 10; ++frame) {
        input.Feed(MouseEvent{.movement = {8, 0}});
        device->RunFrames(1, 1.0 / 30);
    }
    EXPECT_EQ(steps.looks.size(), 20);
    EXPECT_THAT(steps.looks, Each(FloatNear(4, 0.001f)));
}

TEST_F(InputTest, StepsDoNotHearWhatHappenedWhileTimeStoodStill) {
    Time().scale = 0;
    Tap(Key::Space);
    Play(MouseEvent{.movement = {50, 0}});
    Time().scale = 1;
    // Input from the pause must not be saved up and burst out in the first steps after it.
    device->RunFrames(3);

    EXPECT_EQ(frames.presses, 1);
    EXPECT_EQ(steps.presses, 0);
    EXPECT_EQ(steps.totalLook, 0);
}

TEST_F(InputTest, KeysAndOnScreenControlsFeedTheSameAxesAndKeys) {
    input.SetStick({0.5f, 0.5f});
    input.Feed(KeyEvent{Key::A});
    input.Feed(KeyEvent{Key::W});
    Play(MouseEvent{.movement = {0, -10}});
    // The stick's 0.5 and A's -1 add up to -0.5, while 0.5 and W's 1 make 1.5, which is capped at
    // 1.
    EXPECT_EQ(input.Axis("Horizontal"), -0.5f);
    EXPECT_EQ(input.Axis("Vertical"), 1);
    EXPECT_GT(input.Axis("Mouse Y"), 0);
    EXPECT_THROW(input.Axis("Sideways"), std::invalid_argument);

    input.HoldKey(Key::Space);
    Play(KeyEvent{Key::Space});
    Play(KeyEvent{Key::Space});
    // The keyboard lets go here but the on-screen hold remains, so Space stays down until both
    // have released it.
    Play(KeyEvent{Key::Space, false});
    EXPECT_EQ(frames.presses, 2) << "a repeat is no press";
    EXPECT_TRUE(input.IsDown(Key::Space));
    input.ReleaseKey(Key::Space);
    device->RunFrames();
    EXPECT_FALSE(input.IsDown(Key::Space));
}

TEST_F(InputTest, AFreeMousePointsInsteadOfPlaying) {
    std::vector<PointerPhase> phases;
    input.pointed.Connect(this, [&](const PointerEvent& event) { phases.push_back(event.phase); });
    SceneObject& panel = World().Create("Panel");
    const auto sweepAndClick = [this] {
        input.Feed(MouseEvent{{10, 10}, {5, 0}});
        input.Feed(WheelEvent{1});
        Tap(Key::MouseLeft);
        device->RunFrames();
        return std::tuple(input.Axis("Mouse X") != 0, input.Wheel() != 0, input.WasPressed(Key::MouseLeft));
    };

    input.WantPointerFree(&panel, true);
    EXPECT_EQ(sweepAndClick(), std::tuple(false, false, false));
    // The wish for a free pointer ends with the object that made it, so the same sweep now reaches
    // the player.
    panel.Destroy();
    EXPECT_EQ(sweepAndClick(), std::tuple(true, true, true));
    EXPECT_THAT(phases, ElementsAre(PointerPhase::Down, PointerPhase::Up));

    player.SetActive(false);
    EXPECT_FALSE(input.IsPointerCaptured());
}

TEST_F(InputTest, FollowsWhicheverWasUsedLast) {
    std::vector<InputScheme> schemes;
    input.schemeChanged.Connect(this, [&](InputScheme scheme) { schemes.push_back(scheme); });

    Play(PointerEvent{1});
    Play(PointerEvent{2});
    EXPECT_FALSE(input.IsPointerCaptured());
    Play(KeyEvent{Key::W});
    EXPECT_TRUE(input.IsPointerCaptured());
    EXPECT_THAT(schemes, ElementsAre(InputScheme::Touch, InputScheme::KeyboardAndMouse));
}

TEST_F(InputTest, LosingFocusReleasesEverything) {
    PointerPhase phase{};
    input.pointed.Connect(this, [&](const PointerEvent& event) { phase = event.phase; });
    Play(PointerEvent{1});
    Play(KeyEvent{Key::W});
    // D is still waiting to be read when focus goes, and must not leave the axis stuck.
    input.Feed(KeyEvent{Key::D});

    device->SetFocused(false);
    device->RunFrames();
    EXPECT_TRUE(input.WasReleased(Key::W));
    EXPECT_EQ(input.Axis("Horizontal"), 0);
    EXPECT_EQ(phase, PointerPhase::Cancel);
    EXPECT_FALSE(input.IsPointerCaptured());
}

TEST_F(InputTest, TypingDoesNotWalkThePlayer) {
    std::vector<Key> typed;
    input.keyTyped.Connect(this, [&](const Keystroke& stroke) { typed.push_back(stroke.key); });
    Play(KeyEvent{Key::W});

    input.SetTypist(this);
    Play(KeyEvent{Key::D});
    // For a typist a repeat does count, so a held D is typed twice.
    Play(KeyEvent{Key::D});
    EXPECT_EQ(Vec2(input.Axis("Horizontal"), input.Axis("Vertical")), Vec2(0));
    EXPECT_THAT(typed, ElementsAre(Key::D, Key::D));

    input.SetTypist(nullptr);
    Play(KeyEvent{Key::D});
    EXPECT_FALSE(input.IsDown(Key::D)) << "it went down for the field";
}

} // namespace
} // namespace drennholt
