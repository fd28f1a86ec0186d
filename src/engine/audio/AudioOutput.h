#pragma once

namespace drennholt {

class Mixer;

/// Makes a device's sounds heard. The app provides one as a service; a device without it plays the same game
/// in silence, and renders no clip.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Catches up with what is playing: at the end of each frame, and when the app is paused or resumed.
    virtual void Follow(const Mixer& mixer) = 0;
};

} // namespace drennholt
