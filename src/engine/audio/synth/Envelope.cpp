/*
 * Reads an envelope and multiplies it into samples as three factors: a rise, a decay towards
 * `sustain`, and a fall measured back from the end.
 */
#include "engine/audio/synth/Envelope.h"

namespace drennholt {

namespace {

// Once this little is left, the decay drops to 0 and the level rests at exactly `sustain`.
constexpr float kInaudible = 1e-6f;

/// From 0 to 1 over `length` samples, without a corner at either end.
float Ramp(std::size_t position, std::size_t length) {
    if (position >= length)
        return 1;
    return glm::smoothstep(0.0f, static_cast<float>(length), static_cast<float>(position));
}

} // namespace

Envelope Envelope::From(const DataNode& node) {
    node.AllowOnly({"attack", "hold", "decay", "sustain", "release"});
    return {.attack = ReadNumber(node, "attack", kTimeLimits, 0),
            .hold = ReadNumber(node, "hold", kTimeLimits, 0),
            .decay = ReadNumber(node, "decay", kLengthLimits, 0),
            .sustain = ReadNumber(node, "sustain", kFractionLimits, 0),
            .release = ReadNumber(node, "release", kTimeLimits, 0)};
}

void Envelope::Apply(Samples& samples) const {
    const std::size_t rising = SampleCount(attack);
    const std::size_t falling = SampleCount(release);
    // Without a decay this index is never reached, so `left` stays 1 and `sustain` has no effect.
    const std::size_t decayStart = decay > 0 ? SampleCount(attack + hold) : samples.size();
    const float keep = decay > 0 ? DecayPerSample(decay) : 1;

    float left = 1;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        if (index >= decayStart)
            left = left > kInaudible ? left * keep : 0;
        // With a release, the last sample is multiplied by 0; a ramp of length 0 gives 1
        // throughout.
        samples[index] *=
            Ramp(index, rising) * Lerp(sustain, 1.0f, left) * Ramp(samples.size() - 1 - index, falling);
    }
}

} // namespace drennholt
