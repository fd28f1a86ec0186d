#include "engine/audio/openal/Reverb.h"

#include "engine/core/Math.h"

namespace drennholt {

namespace {

constexpr float kGain = 0.6f;
constexpr float kFirstReflections = 0.4f;

/// What a wall does to high pitches: how much of them it gives back, and how long they last against the rest.
struct Surface {
    float treble;
    float trebleDecay;
};
constexpr Surface kSoft{0.25f, 0.3f};
constexpr Surface kHard{1, 1.2f};

} // namespace

Reverb::Reverb() {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    alEffectf(effect, AL_REVERB_GAIN, kGain);
    alEffectf(effect, AL_REVERB_REFLECTIONS_GAIN, kFirstReflections);
    Follow({}); // The first time is slow, and better had at start-up than in a frame.
}

void Reverb::Follow(const Acoustics& acoustics) {
    if (current == acoustics)
        return;
    current = acoustics;

    const float hardness = Clamp01(acoustics.hardness);
    alEffectf(effect, AL_REVERB_GAINHF, Lerp(kSoft.treble, kHard.treble, hardness));
    alEffectf(effect, AL_REVERB_DECAY_HFRATIO, Lerp(kSoft.trebleDecay, kHard.trebleDecay, hardness));
    alEffectf(effect, AL_REVERB_DECAY_TIME,
              std::clamp(acoustics.decay, AL_REVERB_MIN_DECAY_TIME, AL_REVERB_MAX_DECAY_TIME));
    alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, effect.AsValue());
}

} // namespace drennholt
