#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Samples.h"

#include <memory>

namespace drennholt {

struct StereoSamples {
    Samples left;
    Samples right;
};

/// Plays through OpenAL. Each has a device and context of its own, so any number can share a process.
///
///     if (auto output = OpenAlOutput::OpenSoundCard())
///         device.Provide<AudioOutput>(output);
///
/// When more is audible than it has channels for, it leaves out the faintest.
class OpenAlOutput final : public AudioOutput {
public:
    /// None, and a warning, when there is no sound device. Clips are rendered on other threads, so the first
    /// use of a long one is joined a moment late rather than holding up a frame.
    static std::shared_ptr<OpenAlOutput> OpenSoundCard();
    /// Plays only into `Record`, and waits for its clips, so that a run always sounds the same. Throws
    /// `std::runtime_error` when OpenAL cannot do that.
    static std::shared_ptr<OpenAlOutput> OpenLoopback();

    ~OpenAlOutput() override;

    void Follow(const Mixer& mixer) override;

    /// Appends the next `seconds` of a loopback's sound.
    void Record(double seconds, StereoSamples& recording);

private:
    struct Desk;

    explicit OpenAlOutput(std::unique_ptr<Desk> desk);

    std::unique_ptr<Desk> desk;
};

} // namespace drennholt
