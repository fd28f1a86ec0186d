#pragma once

#include "net/protocol/Wire.h"
#include "net/voice/VoiceChannel.h"

namespace drennholt {

/// One frame of speech on its way to the room.
struct VoicePacket {
    /// Throws `ProtocolError`.
    static VoicePacket Parse(ByteView bytes);

    Bytes ToBytes() const;

    /// Never empty.
    VoiceChannels channels;
    /// When it was spoken, in voice frames by the speaker's clock, which runs on through silence.
    std::uint32_t spokenAt = 0;
    Bytes speech;
};

} // namespace drennholt
