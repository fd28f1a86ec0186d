#pragma once

#include "net/voice/VoiceFrame.h"

namespace drennholt {

/// Tells speech from the noise of the player's room, which it learns as it listens.
class VoiceActivation {
public:
    /// Whether the frame should be sent. It stays true through the short pauses between words.
    bool Hear(const VoiceFrame& frame);

private:
    /// Decibels. It starts high, since it falls at once and rises slowly.
    float noise = 0;
    int framesLeftOpen = 0;
};

} // namespace drennholt
