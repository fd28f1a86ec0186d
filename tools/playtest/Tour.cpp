/*
 * Takes a picture of each chosen stop and checks it for logged errors and cut-off texts.
 * `TakeTour` gathers the stops whose names match and hands them one by one to `Shoot`, which has
 * `Visit` prepare a fresh device, so nothing carries over from one stop's device to the next. The
 * renderer and its offscreen context are shared by the whole tour. A failed stop is noted and the
 * tour goes on; the failures are thrown together at the end.
 */
#include "playtest/Tour.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Device.h"
#include "engine/ui/Label.h"
#include "engine/window/GlContext.h"
#include "platform/localisation/Localisation.h"
#include "playtest/Staging.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

// Climbs to the root first, so the names read from the outermost object inwards.
std::string PathOf(const SceneObject& object) {
    return object.Parent() ? PathOf(*object.Parent()) + "/" + object.name : object.name;
}

/// Each shown text that does not fit, even at its smallest, as "Menu/Panel/Title: Settings".
std::vector<std::string> ClippedTexts(Device& device) {
    // `World()` means the current device's, so the device has to be current for the search.
    const Device::Scope scope(device);
    std::vector<std::string> clipped;
    for (Label* label : World().FindAll<Label>())
        if (label->IsClipped())
            clipped.push_back(fmt::format("{}: {}", PathOf(label->Object()), label->Text()));
    return clipped;
}

/// False when something went wrong, which has then been printed.
bool Shoot(const TourStop& stop, Renderer& renderer, const TourSettings& settings) {
    // Caught here so that one broken stop doesn't cost the pictures of those after it.
    try {
        Device device({.terminalLevel = LogLevel::Warning});
        Visit(stop, device, settings);
        const Path file = settings.folder / (stop.name + ".png");
        renderer.Capture(device).WritePng(file);
        fmt::print("{}\n", file.string());
        // Checked after the PNG is written, so the picture of a failed stop is there to look at.
        const std::vector<std::string> clipped = ClippedTexts(device);
        for (const std::string& text : clipped)
            fmt::print(stderr, "{}: cut off: {}\n", stop.name, text);
        return device.log.ErrorCount() == 0 && clipped.empty();
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", stop.name, error.what());
        return false;
    }
}

} // namespace

void Visit(const TourStop& stop, Device& device, const TourSettings& settings) {
    const Device::Scope scope(device);
    Display& display = Service<Display>();
    display.width = settings.width;
    display.height = settings.height;
    display.quality = settings.quality;
    // The size and the language are set before `setUp`, so the stop is built with them.
    if (!settings.language.empty() && !Service<Localisation>().SetLanguage(settings.language))
        throw std::runtime_error(fmt::format("There is no language \"{}\".", settings.language));
    stop.setUp();
    RunFor(stop.seconds);
}

void TakeTour(const TourSettings& settings) {
    std::vector<TourStop> stops;
    for (const auto table : {PlaceStops, RoomStops, ModelStops, EnemyStops, RagdollStops, EffectStops,
                             ScreenStops, PlayerStops, RunStops, ItemStops, FrontEndStops})
        for (TourStop& stop : table())
            if (stop.name.find(settings.only) != std::string::npos)
                stops.push_back(std::move(stop));
    if (stops.empty())
        throw std::runtime_error(fmt::format("No stop has \"{}\" in its name.", settings.only));

    std::filesystem::create_directories(settings.folder);
    // Declared before the renderer and so destroyed after it: the renderer has its context for as
    // long as it lives.
    const OffscreenContext context;
    Renderer renderer;
    std::vector<std::string> failed;
    for (const TourStop& stop : stops)
        if (!Shoot(stop, renderer, settings))
            failed.push_back(stop.name);
    if (!failed.empty())
        throw std::runtime_error(fmt::format("Something went wrong at {}.", fmt::join(failed, ", ")));
}

} // namespace drennholt
