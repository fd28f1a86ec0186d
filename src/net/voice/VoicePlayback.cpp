/*
 * Queues one speaker's packets by tick and, on each Play, feeds the audio source the frames that
 * have fallen due since the last call.
 */
#include "net/voice/VoicePlayback.h"

#include "engine/scene/Device.h"

namespace drennholt {

void VoicePlayback::Add(VoicePacket packet) {
    buffer.Add(std::move(packet), ToVoiceTick(Time().UnscaledNow()));
}

void VoicePlayback::Play(VoiceChannels listening, std::optional<Vec3> place) {
    if (place)
        source->Object().SetPosition(*place);

    const VoiceTick now = ToVoiceTick(Time().UnscaledNow());
    // After a long gap `played` jumps ahead, so at most kMostVoiceFramesAtOnce ticks are taken and
    // the older ones are passed over.
    for (played = std::max(played, now - kMostVoiceFramesAtOnce); played < now;) {
        const std::optional<VoiceFrame> frame = buffer.Take(++played);
        const VoiceChannels heardOn = buffer.Channels() & listening;
        speaking = frame && (heardOn.HasPlain() || (place && !heardOn.IsEmpty()));
        if (speaking) {
            source->positional = !heardOn.HasPlain();
            source->Feed(*frame);
        }
    }
}

} // namespace drennholt
