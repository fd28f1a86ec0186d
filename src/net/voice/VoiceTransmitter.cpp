/*
 * Cuts the recorded samples into whole frames, one tick each, and encodes those in which speech is
 * heard, together with the quiet frame just before them. Samples short of a frame wait in
 * `pending` for the next Capture.
 */
#include "net/voice/VoiceTransmitter.h"

#include <algorithm>

namespace drennholt {

VoiceTransmitter::VoiceTransmitter(Microphone& microphone, VoiceTick now)
    : microphone(microphone), open(microphone.Open()), spokenAt(now) {}

VoiceTransmitter::~VoiceTransmitter() {
    if (open)
        microphone.Close();
}

std::vector<VoicePacket> VoiceTransmitter::Capture(VoiceChannels channels) {
    if (open)
        microphone.Read(pending);

    std::vector<VoicePacket> packets;
    const auto send = [&](const VoiceFrame& frame, VoiceTick tick) {
        packets.push_back({channels, static_cast<std::uint32_t>(tick), encoder.Encode(frame)});
    };

    VoiceFrame frame;
    auto unread = pending.begin();
    for (auto left = std::ssize(pending) / std::ssize(frame); left > 0; --left, ++spokenAt) {
        unread = std::ranges::copy_n(unread, std::ssize(frame), frame.begin()).in;
        // Hear stands first so that it gets each frame, even one too old to send. Were the limit 5
        // with 8 frames waiting, the first three would count as silence.
        speaking = activation.Hear(frame) && left <= kMostVoiceFramesAtOnce;
        if (!speaking) {
            leadIn = frame;
            continue;
        }
        if (leadIn)
            send(*leadIn, spokenAt - 1);
        leadIn.reset();
        send(frame, spokenAt);
    }
    pending.erase(pending.begin(), unread);
    return packets;
}

} // namespace drennholt
