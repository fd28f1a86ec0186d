#pragma once

#include "engine/core/Signal.h"

namespace drennholt {

class FirstPersonController;
class SceneObject;
class Slider;

/// What the local player's character tells the game around it. A device's service.
struct PlayerEvents {
    // The spawn, in this order.
    /// In single player only: the tutorial's cue.
    Signal<FirstPersonController&> spawnedAlone;
    /// The character has the camera, and the eyes can open.
    Signal<FirstPersonController&> spawned;
    /// Two seconds later: time to bring the lab's screens up to date.
    Signal<> settledIn;

    Signal<> blinked;
    Signal<> sprintBoostUsed;
    /// Before the hit is seen or heard.
    Signal<> damageTaken;

    // A death, in this order.
    /// The player still stands and counts as alive: the moment to drop what they carry.
    Signal<> killed;
    /// They have fallen, and the dying phase runs.
    Signal<> dying;
    /// They are dead and lie in the safe area. If the clock runs, the round may be over.
    Signal<> died;
    /// Straight after that, for the lab's ambience.
    Signal<> bodyReturnedToLab;

    /// At most once a second while the player is dead and there is nobody left to watch.
    Signal<> nobodyLeftToWatch;
    /// The smoke has done its work, and the game is over.
    Signal<> smokeDeathEnded;

    // Each after the zone's flag has been written.
    Signal<> enteredLab;
    Signal<> enteredInBetween;
    Signal<> leftInBetween;

    // What the scene lends the character.
    /// The spectator leaves the camera alone while it hangs directly under this.
    Ref<SceneObject> cameraDeathLocation;
    /// Taken in the character's first frame.
    Ref<Slider> sensitivitySlider;
};

} // namespace drennholt
