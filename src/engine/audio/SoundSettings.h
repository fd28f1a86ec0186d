#pragma once

#include "engine/audio/MixerGroup.h"

namespace drennholt {

/// How something is played. A change is heard in what is playing already.
struct SoundSettings {
    /// Heard from where it is. Otherwise it is flat: the same everywhere, in both ears.
    bool positional = true;
    /// From 0 to 1.
    float volume = 1;
    /// Speeds it up as well: 2 is an octave higher and half as long. From 0.1 to 4.
    float pitch = 1;
    /// Metres. A positional sound is at full volume within the first, and fades to nothing at the second.
    float nearDistance = 2;
    float range = 25;
    /// One of `Mixer::Group`. With none, a positional sound is in `Mixer::world` and a flat one is left as it
    /// is.
    const MixerGroup* group = nullptr;
};

} // namespace drennholt
