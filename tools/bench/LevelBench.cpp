/*
 * Builds levels one after another in a single dungeon while the lab goes on being drawn, and times
 * both the whole build and its worst frame. All work passes through `RunFrame`, which steps and
 * draws the current device at a steady pace. Any error that the device logs makes the run throw
 * instead of returning figures.
 */
#include "bench/LevelBench.h"

#include "content/places/Lab.h"
#include "engine/dungeon/Dungeon.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/window/GlContext.h"
#include "playtest/Staging.h"

#include <fmt/core.h>

#include <chrono>
#include <thread>

namespace drennholt {

namespace {

using Stopwatch = std::chrono::steady_clock;

// Lets the lab's own first-frame costs pass before any level is timed.
constexpr int kWarmUpFrames = 10;

double MillisecondsSince(Stopwatch::time_point start) {
    return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

struct Timing {
    std::string level;
    double build = 0;
    double longestFrame = 0;
};

/// Returns how long it took, before the wait that holds it to sixty a second.
double RunFrame(Renderer& renderer, const std::function<void()>& action = [] {}) {
    const auto start = Stopwatch::now();
    action();
    Device::Current().Step(Clock::kFixedStep);
    renderer.DrawOffscreen(Device::Current());
    const double milliseconds = MillisecondsSince(start);
    // A frame that overran its step is already past this moment, so it does not wait at all.
    std::this_thread::sleep_until(start + std::chrono::duration<double>(Clock::kFixedStep));
    return milliseconds;
}

Timing Measure(Dungeon& dungeon, Renderer& renderer) {
    const auto start = Stopwatch::now();
    // `Generate` runs inside a timed frame, so whatever it does at once counts towards the longest
    // frame as well as the build.
    Timing timing{.level = dungeon.flow, .longestFrame = RunFrame(renderer, [&] { dungeon.Generate(); })};
    // Generation may finish before the lighting does, so both are awaited. If it ends without a
    // root, the loop stops rather than reach for a `Place`.
    while (dungeon.IsGenerating() || (dungeon.Root() && !dungeon.Root()->Get<Place>()->IsBaked()))
        timing.longestFrame = std::max(timing.longestFrame, RunFrame(renderer));
    // Taken before the clearing, which can therefore lengthen the longest frame but not the build.
    // It includes the waits between frames.
    timing.build = MillisecondsSince(start);
    timing.longestFrame = std::max(timing.longestFrame, RunFrame(renderer, [&] { dungeon.Clear(); }));
    return timing;
}

} // namespace

std::string MeasureLevels(const std::string& only) {
    const OffscreenContext context;
    Renderer renderer;
    Device device({.terminalLevel = LogLevel::Warning});
    const Device::Scope scope(device);
    device.clock.followsWallClock = true;
    Service<Display>().quality = Quality::Low;
    WireLab(World());
    AddCamera({0, 1.65f, 0}, {0, 1.65f, 6});
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        RunFrame(renderer);

    Dungeon& dungeon = World().Create("Dungeon").Add<Dungeon>();
    std::vector<Timing> timings;
    for (const std::string& name : Flow::Names()) {
        dungeon.flow = name;
        if (name.find(only) != std::string::npos)
            timings.push_back(Measure(dungeon, renderer));
    }
    if (timings.empty())
        throw std::runtime_error(fmt::format("No level has \"{}\" in its name.", only));
    // One failed level spoils the whole run, as its short build would otherwise pass for a fast
    // one.
    if (device.log.ErrorCount() > 0)
        throw std::runtime_error("A level could not be built.");

    // The two maxima may come from different levels. If A builds in 900 ms with a 12 ms frame and
    // B in 700 ms with a 30 ms frame, the line gives 900 for A and 30 for B.
    const Timing slowest = std::ranges::max(timings, {}, &Timing::build);
    const Timing jerkiest = std::ranges::max(timings, {}, &Timing::longestFrame);
    return fmt::format(
        R"({{"build_ms":{:.0f},"longest_frame_ms":{:.1f},"build_level":"{}","frame_level":"{}"}})",
        slowest.build, jerkiest.longestFrame, slowest.level, jerkiest.level);
}

} // namespace drennholt
