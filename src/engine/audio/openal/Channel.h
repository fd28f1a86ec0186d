#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/openal/ClipBuffers.h"
#include "engine/audio/openal/Reverb.h"

#include <deque>

namespace drennholt {

/// The OpenAL source of one sound, for as long as that can be heard.
class Channel {
public:
    Channel(const Sound& sound, ClipBuffers& clips, const Reverb& reverb);

    void Follow(const Sound& sound, const Mixer::Arrival& arrival);

    /// For each frame after the sound was last followed. The card runs a little behind the game, so a sound
    /// that has come to its end plays out, and any other fades. False once there is nothing more to hear.
    bool PlayOut(float seconds);

private:
    void Place(const Mixer::Arrival& arrival);
    void StartClip(double time);
    void Stream(const Samples& samples);
    void Enqueue(const Samples& samples);
    float SecondsQueued() const;
    ALint Query(ALenum property) const;

    ClipBuffers& clips;
    const Reverb& reverb;
    AudioClipPtr clip;
    /// Ahead of the source, which must let go of them first.
    std::deque<AlBuffer> queue;
    AlFilter filter;
    AlSource source;
    bool started = false;
    bool nearItsEnd = false;
    float secondsAlone = 0;
};

} // namespace drennholt
