/*
 * One routine carries a use through the boost and the rest, with `available` false until both are
 * over. `Use` does not test it, so callers have to ask `IsAvailable` first.
 */
#include "game/player/movement/SprintBoost.h"

#include "engine/scene/Device.h"
#include "game/player/PlayerEvents.h"
#include "game/profile/FirebasePlayerAnalytics.h"

namespace drennholt {

namespace {

constexpr float kBoostFactor = 1.2f;
/// Each level adds a second.
constexpr float kBaseSeconds = 2;
constexpr float kRestSeconds = 60;

} // namespace

Routine SprintBoost::Use() {
    // Fixed at the start, so a level gained meanwhile waits for the next use. Level 3 gives 5
    // seconds.
    const float duration = kBaseSeconds + static_cast<float>(level);
    LogDebug("Activating Speed boost !");
    available = false;
    Service<PlayerEvents>().sprintBoostUsed();
    FirebasePlayerAnalytics::TrackSprintBoost(level, duration);

    factor = kBoostFactor;
    co_await Seconds(duration);
    LogDebug("Speed boost over after: {}", duration);
    factor = 1;

    co_await Seconds(kRestSeconds);
    LogDebug("Sprint boost delay over");
    available = true;
}

} // namespace drennholt
