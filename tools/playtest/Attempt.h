#pragma once

#include "engine/input/Key.h"
#include "engine/scene/Routine.h"
#include "playtest/Bot.h"

#include <memory>
#include <string>

namespace drennholt {

// An errand that runs apart from whoever waits for it, so that it can be stopped mid-stride: when its player
// dies, leaves or runs out of time. A dead player is a spectator until the round's reset, with nowhere to
// walk.

/// How an errand goes, as whoever waits for it sees it.
struct ErrandProgress {
    std::string doing = "starting";
    bool done = false;
    /// Why the bot gave up, if it did.
    std::string gaveUp;
    /// A press that undoes the last one, and has still to come: whoever stops the errand makes it.
    Key undo = Key::None;

    bool Over() const { return done || !gaveUp.empty(); }
};

/// Runs the errand, and tells how it ended: done, or given up and why.
Routine Attempt(Task<void> errand, std::shared_ptr<ErrandProgress> progress);

/// On the bot's device: stops the errand, lets go of the keys that a walk or a run holds, and makes the press
/// that it still owed.
void Halt(Bot& bot, const RoutineHandle& errand, const ErrandProgress& progress);

/// The current device's own player is dying or dead.
bool Fallen();

/// Runs the errand until it is over or the bot's player falls. Gives false when it fell, which stopped the
/// errand where it was; throws what it gave up with while alive.
Task<bool> UnlessFallen(Ref<Bot> bot, Task<void> errand);

} // namespace drennholt
