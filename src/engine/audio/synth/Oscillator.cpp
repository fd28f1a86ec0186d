/*
 * Renders a stroke of tone or noise. Tones first have their cycles counted up sample by sample in
 * CountCycles, and RenderTone then looks up the wave's shape at each phase, bent by a second count
 * if there is a modulator. Noises draw from the stroke's random numbers, and the pink and brown
 * ones filter white noise. Rendering changes nothing in the oscillator, but it does move
 * `stroke.random` on, so the order of draws affects the result.
 */
#include "engine/audio/synth/Oscillator.h"

#include <array>

namespace drennholt {

namespace {

constexpr Limits kRatioLimits{0.01f, 50};
constexpr Limits kDepthLimits{0, 50};
constexpr float kTurn = 2 * kPi;

// Rounding down keeps phases bent below 0 in range: -0.25 gives 0.75.
float Fraction(double phase) {
    return static_cast<float>(phase - std::floor(phase));
}

/// Rounds off the jump at phase 0, which would otherwise fold back as a harsh whistle.
float SoftenedJump(float phase, float step) {
    // Acts only within one step of the jump. At phase 0 it gives -1, which lifts the saw from -1
    // to 0, and just before phase 1 it nears 1, which lowers the saw from 1 to 0, so both sides
    // meet. A step of 0 passes both tests by and is never divided by.
    if (phase < step)
        return -(1 - phase / step) * (1 - phase / step);
    if (phase > 1 - step)
        return (1 - (1 - phase) / step) * (1 - (1 - phase) / step);
    return 0;
}

float Saw(float phase, float step) {
    return 2 * phase - 1 - SoftenedJump(phase, step);
}

float Shape(Wave wave, float phase, float step) {
    switch (wave) {
    // Moved by a quarter so that it starts at 0 and rises like the sine, reaching 1 at phase 0.25
    // and -1 at 0.75.
    case Wave::Triangle: return 1 - 4 * std::abs(Fraction(phase + 0.25) - 0.5f);
    case Wave::Saw: return Saw(phase, step);
    // The slopes of two saws half a cycle apart cancel and leave a square with both jumps
    // softened: at phase 0.25 it is 0.5 + 0.5 = 1.
    case Wave::Square: return Saw(Fraction(phase + 0.5), step) - Saw(phase, step);
    default: return std::sin(kTurn * phase);
    }
}

Samples WhiteNoise(const Stroke& stroke) {
    Samples samples(stroke.size);
    for (float& sample : samples)
        sample = stroke.random.Range(-1.0f, 1.0f);
    return samples;
}

/// Falls by 3 dB an octave, through three leaky sums whose corners lie a decade apart.
Samples PinkNoise(const Stroke& stroke) {
    struct Sum {
        float keep, take, value = 0;
    };
    constexpr float kDirect = 0.185f;
    std::array<Sum, 3> sums{{{0.99765f, 0.099f}, {0.963f, 0.2965f}, {0.57f, 1.0527f}}};

    Samples samples = WhiteNoise(stroke);
    stroke.Process(samples, [&sums](std::size_t, float white) {
        float pink = white * kDirect;
        for (Sum& sum : sums) {
            sum.value = sum.value * sum.keep + white * sum.take;
            pink += sum.value;
        }
        return pink;
    });
    return samples;
}

/// Falls by 6 dB an octave from 40 Hz up.
Samples BrownNoise(const Stroke& stroke) {
    constexpr float kKeep = 1 - kTurn * 40 / kSampleRate;
    Samples samples = WhiteNoise(stroke);
    stroke.Process(samples,
                   [sum = 0.0f](std::size_t, float white) mutable { return sum = sum * kKeep + white; });
    return samples;
}

} // namespace

Oscillator::Oscillator(const DataNode& layer)
    : wave(layer.Get<Wave>("wave")), roughness(ReadNumber(layer, "roughness", kFractionLimits, 0)) {
    if (const DataNode* node = layer.Find("pitch"))
        pitch = Contour(*node, kHertzLimits);
    if (const DataNode* node = layer.Find("fm")) {
        node->AllowOnly({"ratio", "depth"});
        // The limits keep the ratio above 0, which is how RenderTone knows that there is a
        // modulator.
        modulatorRatio = ReadNumber((*node)["ratio"], kRatioLimits);
        modulatorDepth = Contour((*node)["depth"], kDepthLimits);
    }
}

Samples Oscillator::Render(const Stroke& stroke) const {
    switch (wave) {
    case Wave::Noise: return WhiteNoise(stroke);
    case Wave::PinkNoise: return PinkNoise(stroke);
    case Wave::BrownNoise: return BrownNoise(stroke);
    case Wave::Crackle: return RenderCrackle(stroke);
    default: return RenderTone(stroke);
    }
}

Oscillator::Phases Oscillator::CountCycles(const Stroke& stroke, const Samples& hertz, float ratio) const {
    // One more than there are samples, so that the last entry is the total and each sample has a
    // next phase to measure its step by.
    Phases phases(stroke.size + 1);
    double nextCycle = 0;
    double step = 0;
    for (std::size_t index = 0; index < stroke.size; ++index) {
        if (phases[index] >= nextCycle) {
            nextCycle = std::floor(phases[index]) + 1;
            // Drawn once a cycle, so the pitch does not waver within one. At a roughness of 1 a
            // cycle runs at 0.5 to 1.5 times its speed.
            const float stumble = 1 + roughness * stroke.random.Range(-0.5f, 0.5f);
            step = static_cast<double>(ratio * stroke.transpose * stumble) / kSampleRate;
        }
        phases[index + 1] = phases[index] + hertz[index] * step;
    }
    if (const double cycles = phases.back(); stroke.circular && cycles > 0) {
        // A loop must end on a whole cycle or it clicks where it joins. A count of 100.4 is scaled
        // down to 100, and one of 0.3 up to 1.
        const double retuning = std::max(std::round(cycles), 1.0) / cycles;
        for (double& phase : phases)
            phase *= retuning;
    }
    return phases;
}

Samples Oscillator::RenderTone(const Stroke& stroke) const {
    const Samples hertz = pitch.Trace(stroke);
    const Phases phases = CountCycles(stroke, hertz, 1);

    Samples bends(stroke.size);
    if (modulatorRatio > 0) {
        const Phases modulator = CountCycles(stroke, hertz, modulatorRatio);
        bends = modulatorDepth.Trace(stroke);
        // The depth is in radians and phases are in cycles, hence the division: a depth of 2 bends
        // by up to 0.32 of a cycle.
        for (std::size_t index = 0; index < stroke.size; ++index)
            bends[index] *= std::sin(kTurn * Fraction(modulator[index])) / kTurn;
    }

    Samples samples(stroke.size);
    double nextCycle = 0;
    float strength = 1;
    for (std::size_t index = 0; index < stroke.size; ++index) {
        // The strength changes only as a cycle begins, where an unbent wave passes through 0, so
        // the change makes no click.
        if (phases[index] >= nextCycle) {
            nextCycle = std::floor(phases[index]) + 1;
            strength = 1 - roughness * stroke.random.Value();
        }
        const auto step = static_cast<float>(phases[index + 1] - phases[index]);
        samples[index] = strength * Shape(wave, Fraction(phases[index] + bends[index]), step);
    }
    return samples;
}

/// Sparks at random moments, `pitch` of them a second. Most are faint.
Samples Oscillator::RenderCrackle(const Stroke& stroke) const {
    Samples samples = pitch.Trace(stroke);
    for (float& sample : samples) {
        // Multiplying the size by its own magnitude keeps the sign but favours faint sparks: 0.5
        // becomes 0.25 and -0.1 becomes -0.01.
        const float size = stroke.random.Chance(sample / kSampleRate) ? stroke.random.Range(-1.0f, 1.0f) : 0;
        sample = size * std::abs(size);
    }
    return samples;
}

} // namespace drennholt
