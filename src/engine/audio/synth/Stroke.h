#pragma once

#include "engine/audio/Samples.h"
#include "engine/core/Random.h"

namespace drennholt {

/// One sounding of a layer: a note, a knock, or a hum from end to end.
struct Stroke {
    /// In samples; never 0.
    std::size_t size;
    /// Its end joins its start, so everything in it must come round a whole number of times.
    bool circular;
    /// Multiplies every pitch and cutoff.
    float transpose;
    Random& random;

    float Seconds() const { return SecondsOf(size); }

    /// Replaces each sample with `step(index, sample)`. In a circle, a step that remembers first hears the
    /// end, so that it meets the start in the state in which it will finish.
    template <class Step>
    void Process(Samples& samples, Step step) const {
        constexpr std::size_t kLongestMemory = 3 * kSampleRate;
        for (std::size_t left = circular ? kLongestMemory : 0; left > 0;) {
            const std::size_t lap = (left - 1) % size + 1;
            for (std::size_t index = size - lap; index < size; ++index)
                step(index, samples[index]);
            left -= lap;
        }
        for (std::size_t index = 0; index < size; ++index)
            samples[index] = step(index, samples[index]);
    }
};

} // namespace drennholt
