#pragma once

namespace drennholt {

/// What the sources in a group share. A change is heard at once in all of them.
struct MixerGroup {
    float volume = 1;
    /// How much of their sound fills the room, from 0 to 1.
    float echo = 0;
};

/// How the place that the listener is in answers a sound.
struct Acoustics {
    /// Seconds until an echo has died away, from 0.1 to 20.
    float decay = 1.8f;
    /// From 0 for carpet and curtains to 1 for tile and water.
    float hardness = 0.5f;

    bool operator==(const Acoustics&) const = default;
};

} // namespace drennholt
