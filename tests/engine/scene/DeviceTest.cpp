/*
 * Checks the frame loop of a device: the order of its stages, its clocks, how it pauses and quits,
 * and that devices in one process stay apart. Tracer components and signal handlers write into one
 * trace, which is compared as a whole, so a call too many fails like one that is missing or out of
 * place. The last test plays a small game on several devices and compares what they recorded.
 */
#include "Tracer.h"
#include "engine/core/EnumNames.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Tween.h"

namespace drennholt {
namespace {

using FrameTest = TracedTest;

TEST_F(FrameTest, RunsItsStagesInOrder) {
    for (const Stage stage : EnumValues<Stage>())
        device->On(stage).Connect(this, [this, stage] { trace.append(EnumName(stage)).append(" "); });
    Trace("a");
    // Drops the Create and Enable that adding the tracer has just written.
    TakeTrace();

    device->Step(TestDevice::kFrame);
    EXPECT_EQ(
        trace,
        "Input Interface NetworkReceive a.Start BeforeTick a.Tick a.PhysicsStep Physics Changes a.Frame "
        "Tweens Navigation Animation a.LateFrame NetworkSend Present ");
}

TEST_F(FrameTest, TicksSixtyTimesAGameSecondWhateverTheFrameRate) {
    for (const int rate : {30, 60, 144}) {
        const std::int64_t before = Time().FixedSteps();
        // Ten seconds at each rate: 30 frames a second need two ticks a frame, while at 144 many
        // frames have none.
        device->RunFrames(rate * 10, 1.0 / rate);
        EXPECT_EQ(Time().FixedSteps() - before, 600) << rate;
    }

    const UtcTicks start = Time().UtcNow();
    // The frame of 5 seconds moves game time by just 0.1, which is 6 ticks on top of the 1800
    // before. UTC takes the full 5, and 2 more while the scale is 0.
    device->Step(5);
    EXPECT_EQ(Time().FixedSteps(), 1806) << "a stall is not caught up";

    Time().scale = 0;
    device->Run(2);
    EXPECT_EQ(Time().FixedSteps(), 1806);
    EXPECT_NEAR(Time().Now(), 30.1, 1e-6);
    EXPECT_EQ(Time().UtcNow() - start, 7 * kTicksPerSecond);
}

TEST_F(FrameTest, ServicesHearOfPauseAndQuitAfterComponentsEvenIfOneThrows) {
    Trace("a");
    device->pauseChanged.Connect(this, [&](bool) { trace += "paused "; });
    device->quitting.Connect(this, [] { throw std::runtime_error("clumsy"); });
    device->quitting.Connect(this, [&] { trace += "saved"; });
    TakeTrace();

    device->SetPaused(true);
    // Pausing twice must be heard once, as nothing changes the second time.
    device->SetPaused(true);
    device->Shutdown();
    EXPECT_EQ(trace, "a.Pause paused a.Quit a.Disable a.Destroy saved");
    EXPECT_TRUE(device->TakeError("clumsy"));
}

/// A little game that leans on everything a device holds: chance, time, routines, tweens and searches.
struct Swarm : Component, Singleton<Swarm> {
    void OnCreate() override {
        BecomeInstance();
        StartRoutine(Breed());
    }

    Routine Breed() {
        while (true) {
            SceneObject& moth = World().Create("moth", Rng().InsideUnitSphere());
            moth.SetTag("Enemy");
            // The moth lives as long as its shake. Holding it by reference works because a tween
            // whose target is gone ends without calling OnComplete.
            Shake(PositionOf(moth), Vec3(1), Rng().Range(0.5f, 2.0f)).OnComplete([&moth] { moth.Destroy(); });
            co_await Seconds(Rng().Value());
        }
    }

    void OnTick() override {
        // Goes through instance() and not its own member, so a singleton shared between devices
        // would mix their histories.
        for (const SceneObject* moth : World().FindAllTagged("Enemy"))
            instance()->history.push_back(moth->Position().x);
    }

    std::vector<float> history;
};

struct SwarmDevice : TestDevice {
    explicit SwarmDevice(std::uint64_t seed) : TestDevice({.seed = seed}) {
        // World() and instance() need a current device, which Do provides while the function runs.
        Do([] { World().Create("swarm").Add<Swarm>(); });
    }
    std::vector<float> History() {
        return Do([] { return Swarm::instance()->history; });
    }
};

TEST(Devices, OneSeedGivesOneRunWhateverElseRunsInTheProcess) {
    SwarmDevice alone(5);
    alone.Run(10);

    SwarmDevice twin(5), neighbour(6);
    neighbour.clock.scale = 0.5f;
    for (int frame = 0; frame < 600; ++frame) {
        // The twin takes turns with a neighbour of another seed and speed, yet must match the one
        // that ran its 600 frames undisturbed.
        neighbour.RunFrames();
        twin.RunFrames();
    }
    neighbour.Do([] { LogWarning("Only here"); });

    EXPECT_GT(alone.History().size(), 600u);
    EXPECT_EQ(twin.History(), alone.History());
    EXPECT_NE(neighbour.History().front(), alone.History().front());
    EXPECT_FALSE(twin.Logged(LogLevel::Warning, "Only here"));
    EXPECT_THROW(Device::Current(), std::logic_error);
}

} // namespace
} // namespace drennholt
