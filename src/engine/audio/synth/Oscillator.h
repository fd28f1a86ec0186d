#pragma once

#include "engine/audio/synth/Contour.h"

namespace drennholt {

/// The pitch at which a layer is written; a note moves it from there.
inline constexpr float kConcertPitch = 440;

enum class Wave { Sine, Triangle, Saw, Square, Noise, PinkNoise, BrownNoise, Crackle };

/// Where a layer's sound begins: a tone or a noise.
class Oscillator {
public:
    /// A pure tone.
    explicit Oscillator(Contour pitch) : pitch(std::move(pitch)) {}
    explicit Oscillator(const DataNode& layer);

    Samples Render(const Stroke& stroke) const;

private:
    /// How many cycles lie before each sample, and before the end.
    using Phases = std::vector<double>;

    Phases CountCycles(const Stroke& stroke, const Samples& hertz, float ratio) const;
    Samples RenderTone(const Stroke& stroke) const;
    Samples RenderCrackle(const Stroke& stroke) const;

    Wave wave = Wave::Sine;
    Contour pitch{kConcertPitch};
    /// How much each cycle's length and strength differ from the last: a hum at 0, a growl towards 1.
    float roughness = 0;
    // A second tone that bends the first, for bells, metal and screams. There is none at a ratio of 0.
    float modulatorRatio = 0;
    Contour modulatorDepth;
};

} // namespace drennholt
