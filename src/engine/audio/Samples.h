#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace drennholt {

/// One channel of sound at `kSampleRate`, from -1 to 1.
using Samples = std::vector<float>;

inline constexpr int kSampleRate = 48'000;

/// `seconds` must not be negative.
inline std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}
constexpr float SecondsOf(std::size_t sampleCount) {
    return static_cast<float>(sampleCount) / kSampleRate;
}

inline float DecibelsToGain(float decibels) {
    return std::pow(10.0f, decibels / 20);
}
/// Silence is -200.
float GainToDecibels(float gain);

float Peak(std::span<const float> samples);
float RootMeanSquare(std::span<const float> samples);

/// How loud the loudest tenth of a second seems, in decibels below full scale. As to an ear, deep tones count
/// for less and bright ones for more.
float Loudness(std::span<const float> samples);

void Amplify(std::span<float> samples, float gain);

} // namespace drennholt
