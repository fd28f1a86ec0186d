#pragma once

#include "engine/audio/AudioSource.h"
#include "net/voice/JitterBuffer.h"

namespace drennholt {

/// Plays one other player's voice, on a source whose object it moves to where they stand.
class VoicePlayback final : public Component {
public:
    explicit VoicePlayback(AudioSource& source) : source(source) {}

    void Add(VoicePacket packet);

    /// Plays what has fallen due. `place` is where the speaker stands, if anywhere; without one, only a plain
    /// channel is heard. A plain channel wins over proximity.
    void Play(VoiceChannels listening, std::optional<Vec3> place);

    bool IsSpeaking() const { return speaking; }

private:
    JitterBuffer buffer;
    Ref<AudioSource> source;
    VoiceTick played = 0;
    bool speaking = false;
};

} // namespace drennholt
