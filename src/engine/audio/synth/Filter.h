#pragma once

#include "engine/audio/Samples.h"
#include "engine/core/Math.h"

namespace drennholt {

/// A two-pole state-variable filter, which stays stable however fast it is retuned.
class Filter {
public:
    /// The sharpness at which there is no peak at the cutoff.
    static constexpr float kFlat = 0.7071f;

    struct Output {
        float low;
        /// At full strength at the cutoff, whatever the sharpness.
        float band;
        float high;
    };

    Filter() = default;
    explicit Filter(float hertz, float sharpness = kFlat) { Tune(hertz, sharpness); }

    void Tune(float hertz, float sharpness) {
        slope = std::tan(kPi * std::clamp(hertz / kSampleRate, kLowest, kHighest));
        damping = 1 / sharpness;
        scale = 1 / (1 + slope * (slope + damping));
    }

    Output Step(float input) {
        const float high = (input + kFloor - (slope + damping) * bandState - lowState) * scale;
        const float band = slope * high + bandState;
        const float low = slope * band + lowState;
        bandState = band + slope * high + kFloor;
        lowState = low + slope * band;
        return {low, band * damping, high};
    }

private:
    // As fractions of the sample rate.
    static constexpr float kLowest = 0.0001f;
    static constexpr float kHighest = 0.45f;
    /// Keeps a dying ring out of the denormal numbers, which are a hundred times slower.
    static constexpr float kFloor = 1e-15f;

    float slope = 0;
    float damping = 1;
    float scale = 1;
    float bandState = 0;
    float lowState = 0;
};

} // namespace drennholt
