/*
 * Checks tweens and sequences by their effect on a number and a panel as virtual time goes by.
 * Most tests turn the dial with linear tweens, run the device for some seconds and compare the
 * value with one worked out by hand. Later waits in a test go on from earlier ones, so each
 * expected value depends on the steps above it. The rest is about endings: a tween can be killed
 * or completed, lose its target or have a callback that throws.
 */
#include "engine/scene/Tween.h"

#include "engine/core/EnumNames.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

struct Dial : Component {
    float value = 0;
};

class TweenTest : public DeviceTest {
protected:
    Tween Turn(float end, float duration) {
        // Linear, so that the value at any time is a plain proportion.
        return TweenTo(FieldOf(dial, &Dial::value), end, duration).Eased(Ease::Linear);
    }

    float After(double seconds) {
        device->Run(seconds);
        // Rounds to thousandths, which lets the tests compare exactly despite small errors from
        // adding up frames.
        return std::round(dial->value * 1000) / 1000;
    }

    // A separate object from the dial, so a test can destroy the panel and still read the dial.
    Ref<SceneObject> panel = World().Create("panel");
    Ref<Dial> dial = World().Create("dial").Add<Dial>();
};

TEST(Ease, MatchesTheStandardCurves) {
    const std::tuple<Ease, float, float> points[] = {
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutSine, 0.75f, 0.85355f}, {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutBack, 0.5f, 1.0877f},     {Ease::InBack, 0.5f, -0.0877f},
        {Ease::OutBounce, 0.5f, 0.7656f},
    };
    for (const auto& [ease, t, expected] : points)
        EXPECT_NEAR(Easing{ease}(t), expected, 1e-4) << EnumName(ease);
    // At half the period of 0.3 the sine is at its peak, which leaves 1 + 2^-1.5 = 1.35355.
    EXPECT_NEAR((Easing{Ease::OutElastic, 1, 0.3f}(0.15f)), 1.35355f, 1e-4);

    // Looks for breaks between the pieces of a curve: a step of 0.001 may change the value by 0.05
    // at most.
    for (const Ease ease : EnumValues<Ease>())
        for (float t = 0; t < 1; t += 0.001f)
            ASSERT_NEAR(Easing{ease}(t), Easing{ease}(t + 0.001f), 0.05f)
                << EnumName(ease) << " jumps at " << t;
}

TEST_F(TweenTest, TakesItsStartAfterTheDelayAndLoops) {
    int completions = 0;
    const Tween tween = Turn(10, 1).Delayed(1).Looped(2, Loop::Yoyo).OnComplete([&] { ++completions; });
    // Set after the tween is made but within its delay, so it must start from 2. Halfway is then
    // 6, a quarter of the way back from 10 is 8, and the end is 2 again.
    dial->value = 2;
    EXPECT_EQ(After(0.5), 2);
    EXPECT_EQ(After(1), 6);
    EXPECT_EQ(After(0.75), 8);
    EXPECT_EQ(After(0.75), 2);
    EXPECT_FALSE(tween.IsActive());
    After(1);
    // Two loops are still one completion.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, OnlyAnUnscaledOneMovesWhileTimeStands) {
    Time().scale = 0;
    TweenTo(ScaleOf(panel), Vec3(0), 1);
    TweenTo(FieldOf(dial, &Dial::value), 1, 1).Unscaled();
    EXPECT_EQ(After(0.5), 0.75f) << "out-quad is the default";
    EXPECT_EQ(panel->LocalScale(), Vec3(1));
}

TEST_F(TweenTest, ASequencePlacesItsPartsAndSkipsNoneInALongFrame) {
    for (const double frame : {TestDevice::kFrame, 10.0}) {
        dial->value = 0;
        std::vector<float> seen;
        const auto look = [&] { seen.push_back(std::round(dial->value)); };
        const Sequence sequence(panel);
        // The first turn takes second 0 to 1 and the joined scale 0 to 2, so the appended callback
        // comes at 2, the pause lasts to 3 and the last turn to 4. The part without a target adds
        // nothing, though it asks for 9 seconds. It runs unscaled because game time moves just 0.1
        // in a very long frame.
        sequence.Append(Turn(10, 1))
            .Join(TweenTo(ScaleOf(panel), Vec3(2), 2))
            .Join(TweenTo(ScaleOf(nullptr), Vec3(2), 9))
            .AppendCallback(look)
            .AppendInterval(1)
            .Append(Turn(20, 1))
            .InsertCallback(1.5f, look)
            .OnComplete(look)
            .Unscaled();
        EXPECT_EQ(sequence.Duration(), 4);

        device->Run(10, frame);
        // Looks at 1.5, 2 and 4 seconds. Even when one frame covers them all, each callback must
        // find the value due at its own time.
        EXPECT_THAT(seen, testing::ElementsAre(10, 10, 20));
        EXPECT_EQ(panel->LocalScale(), Vec3(2));
    }
}

TEST_F(TweenTest, ASequenceLoopsFromWhereItFirstBegan) {
    int passes = 0;
    const Tween restarting = Sequence(panel)
                                 .Append(Turn(1, 1))
                                 .Append(Turn(3, 1))
                                 .AppendCallback([&] { ++passes; })
                                 .Looped(kForever);
    // Half a second into the second pass, the dial is halfway from 0 to 1: it went back to 0 and
    // did not go on from 3.
    EXPECT_EQ(After(2.5), 0.5f);
    EXPECT_EQ(After(3), 2);
    EXPECT_EQ(passes, 2);
    restarting.Kill();
    EXPECT_EQ(After(1), 2);

    Sequence(panel).Append(Turn(4, 1)).Append(Turn(8, 1)).Looped(2, Loop::Yoyo);
    // On the way back the parts run in reverse, so half a second after the turn the dial is
    // halfway from 8 to 4.
    EXPECT_EQ(After(2.5), 6);
    EXPECT_EQ(After(1), 3);
    EXPECT_EQ(After(1), 2);
}

TEST_F(TweenTest, ACallbackMayEndItsOwnSequenceInAnyWay) {
    Sequence sequence;
    // Completing jumps to the end at 2, while the other endings leave the dial at 1. Destroying
    // the panel has to come last, since the passes before it still need the panel.
    const std::pair<std::function<void()>, float> endings[] = {
        {[&] { sequence.Kill(), sequence = {}; }, 1},
        {[&] { sequence.Complete(); }, 2},
        {[&] { KillTweens(dial); }, 1},
        {[&] { panel->Destroy(); }, 1},
    };
    for (const auto& [end, expected] : endings) {
        sequence = Sequence(panel).Append(Turn(1, 0.1f)).AppendCallback(end).Append(Turn(2, 0.1f));
        EXPECT_EQ(After(1), expected);
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST_F(TweenTest, EndsSilentlyWithItsTargetAndSurvivesACallbackThatThrows) {
    const Tween doomed = TweenTo(PositionOf(panel), kUp, 1);
    // The panel goes after 0.1 seconds, well before this tween is done, so a call here would be a
    // mistake.
    doomed.OnComplete([doomed] { FAIL() << doomed.Duration(); });
    Turn(1, 0.1f).OnComplete([&] {
        panel->Destroy();
        throw std::runtime_error("tripped");
    });
    After(2);
    EXPECT_FALSE(doomed.IsActive());
    EXPECT_TRUE(device->TakeError("tripped"));
}

TEST_F(TweenTest, PunchesAndShakesStayWithinTheirStrengthAndComeHome) {
    const Vec3 home{1, 2, 3};
    panel->SetLocalPosition(home);
    const std::function<Tween()> wobbles[] = {
        [&] { return Punch(LocalPositionOf(panel), {1, 0, 0}, 1); },
        [&] { return Shake(LocalPositionOf(panel), {1, 1, 0}, 1); },
    };
    for (const auto& wobble : wobbles) {
        Bounds reach;
        // Collects how far the panel strays from home in each frame until the tween ends.
        for (const Tween tween = wobble(); tween.IsActive(); device->RunFrames())
            reach.Include(panel->LocalPosition() - home);
        // The first check makes sure that it moves at all, as a panel at rest would pass the
        // others.
        EXPECT_GT(Length(reach.Size()), 1);
        EXPECT_LE(std::max(reach.max.x, -reach.min.x), 1.001f);
        EXPECT_EQ(reach.Size().z, 0);
        EXPECT_EQ(panel->LocalPosition(), home);
    }
}

TEST_F(TweenTest, ACountRisesToExactlyItsEnd) {
    std::vector<int> counts;
    TweenCount(panel, 0, INT32_MAX, 0.5f, [&](int count) { counts.push_back(count); });
    After(1);
    EXPECT_TRUE(std::ranges::is_sorted(counts));
    EXPECT_EQ(counts.size(), 30u);
    // A float cannot hold this number and would round it up to 2^31, past the range of an int.
    EXPECT_EQ(counts.back(), INT32_MAX);
}

} // namespace
} // namespace drennholt
