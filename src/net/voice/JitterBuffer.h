#pragma once

#include "net/voice/VoiceCodec.h"
#include "net/voice/VoicePacket.h"

#include <deque>
#include <map>
#include <optional>

namespace drennholt {

/// Turns one speaker's packets, however they arrive, back into an even run of frames. It holds them back just
/// long enough for nearly all to be in time, and conceals those that are not. Its memory and work are bounded
/// whatever it is given.
class JitterBuffer {
public:
    void Add(VoicePacket packet, VoiceTick now);

    /// The frame to play at that tick, or none while the speaker is silent. Call it once for each.
    std::optional<VoiceFrame> Take(VoiceTick tick);

    /// Those on which the last frame was spoken.
    VoiceChannels Channels() const { return channels; }

private:
    void Measure(VoiceTick transit);
    std::optional<VoiceFrame> Conceal(ByteView following);

    VoiceDecoder decoder;
    /// By when they were spoken.
    std::map<VoiceTick, VoicePacket> waiting;
    /// From speaking to arrival, for the latest packets. They include the difference between the two clocks.
    std::deque<VoiceTick> transits;
    /// From speaking to playing.
    VoiceTick delay = 0;
    /// The frame that comes next, while the speaker is being heard.
    std::optional<VoiceTick> next;
    int concealedInARow = 0;
    VoiceChannels channels;
};

} // namespace drennholt
