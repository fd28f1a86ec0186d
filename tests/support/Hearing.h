#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/core/DataNode.h"
#include "engine/scene/Device.h"

#include <complex>
#include <utility>

// For test programs that link the audio library.

namespace drennholt {

/// Gives a device a loopback output, and keeps what comes out of it.
class Recorder : public Referable {
public:
    explicit Recorder(Device& device) {
        const auto output = OpenAlOutput::OpenLoopback();
        device.Provide<AudioOutput>(output);
        device.Get<Mixer>(); // So that it has ended its frame before ours is recorded.
        device.On(Stage::Present).Connect(this, [this, loopback = output.get()] {
            loopback->Record(Time().UnscaledDelta(), recording);
        });
    }

    /// All that has been heard since the last call.
    StereoSamples Take() { return std::exchange(recording, {}); }

private:
    StereoSamples recording;
};

inline AudioClipPtr ClipFrom(std::string_view recipe, std::string_view name = "test") {
    return AudioClip::From(DataNode::Parse(recipe, "test.yaml"), name).front();
}

/// A sine wave that starts `offset` samples in.
inline Samples Tone(float hertz, float amplitude, std::size_t count, std::size_t offset = 0) {
    Samples samples(count);
    for (float& sample : samples)
        sample =
            amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hertz * offset++ / kSampleRate));
    return samples;
}

/// The amplitude of one pitch in the samples, averaged over short stretches so that a jump in phase costs
/// little.
inline float StrengthAt(float hertz, std::span<const float> samples) {
    constexpr std::size_t kStretch = kSampleRate / 20;
    const std::size_t stretches = samples.size() / kStretch;
    double total = 0;
    for (std::size_t stretch = 0; stretch < stretches; ++stretch) {
        std::complex<double> sum;
        for (std::size_t index = 0; index < kStretch; ++index)
            sum += std::polar(1.0, 2 * std::numbers::pi * hertz * index / kSampleRate) *
                   double{samples[stretch * kStretch + index]};
        total += 2 * std::abs(sum) / kStretch;
    }
    return static_cast<float>(total / stretches);
}

inline std::span<const float> Between(const Samples& samples, double from, double to) {
    return std::span(samples).subspan(SampleCount(from), SampleCount(to - from));
}

} // namespace drennholt
