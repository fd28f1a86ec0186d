/*
 * Checks that the first screen after the splash stays put when nobody touches it. Play waits for
 * the active scene to be neither empty nor the splash, keeps its name, lets ten seconds pass and
 * reports a fault if the name has changed.
 */
#include "content/Scenes.h"
#include "playtest/Scenario.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

/// The splash, its services and the first scene after it.
constexpr double kPastSplashSeconds = 30;
constexpr double kIdleSeconds = 10;

Verdict Play(Crew& crew) {
    Device& device = *crew.members.front().device;
    // Asks the first member's device anew at each call, so the wait and the later checks see the
    // scene of that moment.
    const auto active = [&] { return device.Do([] { return Scenes().ActiveName(); }); };
    Verdict verdict;
    if (!crew.RunUntil([&] { return active() != "Splash" && !active().empty(); }, kPastSplashSeconds)) {
        verdict.faults.push_back(fmt::format("Still in \"{}\" after the splash's time.", active()));
        // Without a scene after the splash there is nothing to compare, so the wait is skipped.
        return verdict;
    }
    const std::string first = active();
    crew.Run(kIdleSeconds);
    if (active() != first)
        verdict.faults.push_back(fmt::format("Left \"{}\" for \"{}\" untouched.", first, active()));
    return verdict;
}

} // namespace

Scenario IdleScenario() {
    return {.name = "idle",
            .about = "Starts at the splash on the profile, waits ten seconds on the first screen after it, "
                     "and quits",
            .play = Play,
            .startsAtSplash = true};
}

} // namespace drennholt
