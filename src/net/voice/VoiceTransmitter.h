#pragma once

#include "net/voice/Microphone.h"
#include "net/voice/VoiceActivation.h"
#include "net/voice/VoiceCodec.h"
#include "net/voice/VoicePacket.h"

#include <optional>
#include <vector>

namespace drennholt {

/// Keeps a microphone open for as long as it lasts, and turns what is spoken into it into packets. If the
/// microphone does not open, it sends nothing.
class VoiceTransmitter {
public:
    VoiceTransmitter(Microphone& microphone, VoiceTick now);
    VoiceTransmitter(const VoiceTransmitter&) = delete;
    ~VoiceTransmitter();

    /// What has been spoken since the last call; after a stall, only the end of it.
    std::vector<VoicePacket> Capture(VoiceChannels channels);

    bool IsSpeaking() const { return speaking; }

private:
    Microphone& microphone;
    bool open;
    VoiceActivation activation;
    VoiceEncoder encoder;
    /// Recorded, and short of a whole frame.
    Samples pending;
    VoiceTick spokenAt;
    /// The last frame, if it was not sent. A word begins before it is loud enough to be noticed.
    std::optional<VoiceFrame> leadIn;
    bool speaking = false;
};

} // namespace drennholt
