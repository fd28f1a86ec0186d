/*
 * Checks when routines resume, how they end and where their results and exceptions go. Each test
 * starts coroutines on a host component, moves the device on by frames and reads the trace, to
 * which the helpers add a word after a wait. A word therefore shows that a routine got past that
 * wait, and its absence that the routine ended or still waits.
 */
#include "Tracer.h"
#include "engine/scene/Operation.h"

namespace drennholt {
namespace {

class RoutineTest : public TracedTest {
protected:
    // Takes both arguments by value, since they must outlive the call and last in the coroutine's
    // frame until it resumes.
    Routine Wait(drennholt::Wait wait, std::string note) {
        co_await wait;
        trace += note;
    }

    /// Does `deed` after a frame, from inside a routine that another awaits.
    Routine Inner(std::function<void()> deed) {
        // A shared_ptr calls its deleter even for a null pointer, so this writes "unwound " when
        // the coroutine's locals go, whether it finished or was cut short.
        const std::shared_ptr<void> farewell(nullptr, [this](void*) { trace += "unwound "; });
        co_await NextFrame();
        // The deed may end this very routine. The code then still runs on to its end and writes
        // "inner ", but Outer does not resume.
        deed();
        trace += "inner ";
    }

    Routine Outer(std::function<void()> deed) {
        co_await Inner(deed);
        trace += "outer ";
    }

    Routine StartAnother() {
        // Starts the other routine without awaiting it, so the two have separate lives.
        host->StartRoutine(Wait(Seconds(1), "another "));
        co_await Seconds(0.5);
        trace += "starter ";
    }

    static Task<int> Doubled(Operation<int> operation) {
        const int value = co_await operation;
        if (value < 0)
            throw std::runtime_error("negative");
        co_return value * 2;
    }

    Routine Report(Operation<int> operation) {
        try {
            trace += fmt::format("{} ", co_await Doubled(operation));
        } catch (const std::runtime_error& error) {
            trace += error.what();
        }
    }

    Ref<Probe> host = World().Create("host").Add<Probe>();
};

TEST_F(RoutineTest, WaitsAreExactOnVirtualTime) {
    bool open = false;
    host->StartRoutine(Wait(Until([] { return true; }), "now "));
    host->StartRoutine(Wait(Until([&] { return open; }), "open "));
    host->StartRoutine(Wait(Seconds(0.4f), "game "));
    host->StartRoutine(Wait(RealSeconds(1), "real "));
    host->StartRoutine(Wait(NextPhysicsStep(), "step "));
    // A condition that holds at the start lets the routine go on at once, without a frame.
    EXPECT_EQ(TakeTrace(), "now ");

    Time().scale = 0;
    // With the scale at 0, just real time moves, and its one second is full at frame 60, not 59.
    device->RunFrames(59);
    EXPECT_EQ(TakeTrace(), "");
    device->RunFrames();
    EXPECT_EQ(TakeTrace(), "real ");

    Time().scale = 1;
    // 23 frames are 0.383 seconds of game time, and the next one completes the 0.4.
    device->RunFrames(23);
    EXPECT_EQ(TakeTrace(), "step ");
    open = true;
    device->RunFrames();
    EXPECT_EQ(TakeTrace(), "open game ");
}

TEST_F(RoutineTest, OneStartedDuringAFrameDoesNotSeeThatFrameAsTheNext) {
    host->onFrame = [&] { host->StartRoutine(Wait(NextFrame(), "x")); };
    device->RunFrames(3);
    // The routines of frames 1 and 2 resume in frames 2 and 3, and the third is still waiting.
    EXPECT_EQ(trace, "xx");
}

TEST_F(RoutineTest, EndsWithWhatItAwaitsHoweverAndFromWhereverItIsEnded) {
    RoutineHandle handle;
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"stop", [&] { handle.Stop(); }},
        {"stop all", [&] { host->StopAllRoutines(); }},
        {"deactivate", [&] { host->Object().SetActive(false), host->Object().SetActive(true); }},
        {"destroy the component", [&] { host->Destroy(); }},
        {"destroy the object", [&] { host->Object().Destroy(); }},
    };
    for (const auto& [name, end] : endings) {
        for (const bool fromInside : {false, true}) {
            // Some endings destroy the host, so each pass needs a new one. The endings reach host
            // and handle by reference and so act on the current pair.
            host = World().Create("host").Add<Probe>();
            handle = host->StartRoutine(Outer(fromInside ? end : [] {}));
            // From outside, the end comes before any frame, while Inner waits in NextFrame.
            if (!fromInside)
                end();
            device->RunFrames(3);
            EXPECT_EQ(TakeTrace(), fromInside ? "inner unwound " : "unwound ") << name;
            EXPECT_FALSE(handle.IsRunning()) << name;
        }
    }
}

TEST_F(RoutineTest, OneMayBeEndedByItsOwnCondition) {
    int asked = 0;
    host->StartRoutine(Wait(Until([&] {
                                // The first question comes at the start and the second in the
                                // first frame. Though the answer is then true, the routine must
                                // not go on, as its host is gone.
                                if (++asked == 2)
                                    host->Object().Destroy();
                                return asked == 2;
                            }),
                            "went on"));
    device->RunFrames(3);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(trace, "");
}

TEST_F(RoutineTest, OneThatWasMerelyStartedRunsOnAndSoDoesADisabledComponents) {
    // Stopping the starter leaves the routine it started alone, and disabling the component,
    // unlike deactivating its object, ends nothing.
    host->StartRoutine(StartAnother()).Stop();
    host->SetEnabled(false);
    device->Run(2);
    EXPECT_EQ(trace, "another ");
}

TEST_F(RoutineTest, ResultsAndExceptionsReachWhoeverAwaits) {
    const Operation<int> good, bad;
    host->StartRoutine(Report(good));
    host->StartRoutine(Report(bad));
    good.Complete(21);
    // The first result stands, so the report is 21 * 2 = 42. Completing resumes nobody on the
    // spot: the trace stays empty until the next frame.
    good.Complete(5);
    bad.Complete(-1);
    EXPECT_EQ(trace, "");
    device->RunFrames();
    EXPECT_EQ(TakeTrace(), "42 negative");

    const RoutineHandle failing = host->StartRoutine(Outer([] { throw std::runtime_error("tripped"); }));
    device->RunFrames();
    // An exception that no routine catches passes through Inner and Outer and ends in the log,
    // under the component and object that ran them.
    EXPECT_TRUE(device->TakeError("Probe on host: tripped"));
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(trace, "unwound ");
}

} // namespace
} // namespace drennholt
