#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerGroup.h"
#include "engine/render/Place.h"

namespace drennholt {

/// The air of a level.
struct Atmosphere {
    /// Of assets/levels/<level>, without reading its rooms. Throws `AssetError`.
    static Atmosphere Load(std::string_view level);
    static Atmosphere From(const DataNode& node);

    Fog fog;
    /// See `Scenery`.
    Color ambient;
    float bounce = 1;
    /// Its bed of sound, which is the game's to play.
    AudioClipPtr ambience;
    /// See `MixerGroup`.
    float echo = 0;
    Acoustics acoustics;
};

} // namespace drennholt
