/*
 * Times how long the game takes to step and draw at each stop of the tour, and reports the slowest
 * stop for each quality. Each measurement gets a fresh device that is current while it lasts,
 * whereas one renderer and its context serve them all. Each stop is turned through twice, and only
 * the second turn counts.
 */
#include "bench/FrameBench.h"

#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/window/GlContext.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

#include <fmt/core.h>
#include <sys/resource.h>

#include <chrono>

namespace drennholt {

namespace {

// Makes 6 degrees a frame, so a turn ends facing the way it began.
constexpr int kFramesPerTurn = 60;

struct Worst {
    double milliseconds = 0;
    std::string place;
};

/// A frame is the game's step and the finished picture.
double MedianOfTurn(Device& device, Renderer& renderer) {
    SceneObject& head = Camera::Main()->Object();
    std::vector<double> times;
    for (int frame = 0; frame < kFramesPerTurn; ++frame) {
        // Multiplied from the left, so the head goes round the vertical axis even when it is
        // tilted.
        head.SetRotation(Euler(0, 360.0f / kFramesPerTurn, 0) * head.Rotation());
        const auto start = std::chrono::steady_clock::now();
        device.Step(Clock::kFixedStep);
        renderer.DrawOffscreen(device);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    // Of 60 sorted times this is the 31st, so a few slow frames hardly move it.
    return times[times.size() / 2];
}

double Measure(const TourStop& stop, Quality quality, Renderer& renderer) {
    Device device({.terminalLevel = LogLevel::Warning});
    const Device::Scope scope(device);
    Visit(stop, device, {.quality = quality});
    Camera* camera = Camera::Main();
    if (!camera)
        throw std::runtime_error(fmt::format("{} has no camera.", stop.name));
    // A camera that already carries a light keeps it and gets no second one.
    if (!camera->Object().GetInChildren<Light>())
        AddFlashlight(*camera);

    // The first turn bakes, uploads and compiles.
    MedianOfTurn(device, renderer);
    const double median = MedianOfTurn(device, renderer);
    // Checked after the timing, so that errors during either turn also discard the result.
    if (device.log.ErrorCount() > 0)
        throw std::runtime_error(fmt::format("Something went wrong at {}.", stop.name));
    return median;
}

Worst WorstOf(const std::vector<TourStop>& stops, Quality quality, Renderer& renderer) {
    Worst worst;
    for (const TourStop& stop : stops)
        if (const double milliseconds = Measure(stop, quality, renderer); milliseconds > worst.milliseconds)
            worst = {milliseconds, stop.name};
    return worst;
}

} // namespace

std::string MeasureFrames(const std::string& only) {
    std::vector<TourStop> stops = PlaceStops();
    std::erase_if(stops, [&only](const TourStop& stop) { return stop.name.find(only) == std::string::npos; });
    if (stops.empty())
        throw std::runtime_error(fmt::format("No place has \"{}\" in its name.", only));

    // The renderer needs a current GL context, so the context is made before it and destroyed
    // after it.
    const OffscreenContext context;
    Renderer renderer;
    const Worst low = WorstOf(stops, Quality::Low, renderer);
    const Worst high = WorstOf(stops, Quality::High, renderer);
    rusage usage{};
    // Linux gives the peak in KiB, so 524288 is printed as 512. It covers the whole process, both
    // qualities included.
    getrusage(RUSAGE_SELF, &usage);
    return fmt::format(
        R"({{"low_ms":{:.1f},"high_ms":{:.1f},"peak_mb":{},"low_place":"{}","high_place":"{}"}})",
        low.milliseconds, high.milliseconds, usage.ru_maxrss / 1024, low.place, high.place);
}

} // namespace drennholt
