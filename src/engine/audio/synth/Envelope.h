#pragma once

#include "engine/audio/synth/Fields.h"
#include "engine/audio/synth/Stroke.h"

namespace drennholt {

/// How a stroke swells and dies away, in seconds.
struct Envelope {
    static Envelope From(const DataNode& node);

    void Apply(Samples& samples) const;

    float attack = 0;
    float hold = 0;
    /// Until it is 60 dB nearer to `sustain`; 0 for a sound that stays.
    float decay = 0;
    float sustain = 0;
    /// Before the stroke's end.
    float release = 0;
};

/// What multiplies a sound each sample, for it to fall by 60 dB in `seconds`.
inline float DecayPerSample(float seconds) {
    return DecibelsToGain(-60 / (seconds * kSampleRate));
}

} // namespace drennholt
