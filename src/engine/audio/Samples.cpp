/*
 * Measures and scales runs of samples. The measuring functions accept an empty span, for which
 * peak and root mean square are 0 and loudness is -200 decibels.
 */
#include "engine/audio/Samples.h"

#include "engine/audio/synth/Filter.h"

#include <algorithm>

namespace drennholt {

namespace {

constexpr float kSilentGain = 1e-10f;
constexpr std::size_t kLoudnessWindow = kSampleRate / 10;

// The ear, roughly: it loses what lies below the first pitch and favours what lies above the second.
constexpr float kDeepPitch = 80;
constexpr float kBrightPitch = 1500;
constexpr float kBrightBoost = 0.6f;

} // namespace

// The floor keeps the logarithm finite: 20 * log10(1e-10) is -200, which a gain of 0 gives too.
float GainToDecibels(float gain) {
    return 20 * std::log10(std::max(gain, kSilentGain));
}

float Peak(std::span<const float> samples) {
    float peak = 0;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

float RootMeanSquare(std::span<const float> samples) {
    double energy = 0;
    for (const float sample : samples)
        energy += sample * sample;
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(energy / static_cast<double>(samples.size())));
}

// Keeps a running sum of the squares of the last 4,800 filtered samples and remembers its greatest
// value. The window starts as zeros and the divisor is fixed, so a sound shorter than a tenth of a
// second reads as quieter: at a steady level, half a window comes out about 3 decibels lower.
float Loudness(std::span<const float> samples) {
    Filter deep(kDeepPitch);
    Filter bright(kBrightPitch);
    std::vector<float> window(kLoudnessWindow);
    double energy = 0;
    double greatest = 0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        float heard = deep.Step(samples[index]).high;
        heard += bright.Step(heard).high * kBrightBoost;
        float& oldest = window[index % kLoudnessWindow];
        energy -= oldest;
        oldest = heard * heard;
        energy += oldest;
        greatest = std::max(greatest, energy);
    }
    return GainToDecibels(static_cast<float>(std::sqrt(greatest / kLoudnessWindow)));
}

void Amplify(std::span<float> samples, float gain) {
    for (float& sample : samples)
        sample *= gain;
}

} // namespace drennholt
