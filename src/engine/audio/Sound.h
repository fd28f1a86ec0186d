#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace drennholt {

class AudioSource;

/// Something that is playing, as of the end of the last frame.
struct Sound {
    enum class Kind { Clip, OneShot, Stream };

    /// Seconds of the clip still to come.
    float Remaining() const { return loop ? kInfinity : length - static_cast<float>(time); }

    Kind kind = Kind::OneShot;
    /// Empty for a stream.
    AudioClipPtr clip;
    /// Empty for a one-shot at a point, or one that has outlived its source.
    Ref<AudioSource> source;
    /// The source's, for as long as there is one.
    SoundSettings settings;
    Vec3 position{};
    /// On top of the settings' volume.
    float volume = 1;
    bool loop = false;
    bool paused = false;

    /// Never used twice on a device.
    std::uint64_t id = 0;
    /// Seconds into the clip, and how many it has. For a stream, of what it was last fed.
    double time = 0;
    float length = 0;
    /// Its time stands until the end of its first frame, which is when it is first heard.
    bool begun = false;
    /// What a stream was fed in this frame.
    Samples fed;
};

} // namespace drennholt
