#include "fuzz/Fuzzer.h"
#include "fuzz/Recording.h"
#include "net/voice/JitterBuffer.h"
#include "support/Hearing.h"

namespace drennholt {

namespace {

/// A step's tag gives the ticks that pass after its packet: enough, at most, for the speaker to fall silent.
constexpr int kLongestGap = 12;

} // namespace

std::vector<Bytes> FuzzSeeds() {
    VoiceEncoder encoder;
    Bytes input;
    for (const std::uint32_t spokenAt : {0, 1, 3, 2, 5, 6, 6, 20}) {
        VoiceFrame frame;
        std::ranges::copy(Tone(300, 0.3f, frame.size(), spokenAt * frame.size()), frame.begin());
        const VoicePacket packet{{VoiceChannels::Bit(VoiceChannel::Room)}, spokenAt, encoder.Encode(frame)};
        AppendStep(input, 1, packet.ToBytes());
    }
    return {input};
}

void Fuzz(ByteView input) {
    JitterBuffer buffer;
    VoiceTick now = 0;
    for (const auto& [tag, bytes] : StepsOf(input)) {
        try {
            buffer.Add(VoicePacket::Parse(bytes), now);
        } catch (const ProtocolError&) {
            // The packet is dropped, and time goes on.
        }
        for (int gap = tag % kLongestGap; gap > 0; --gap) {
            const auto frame = buffer.Take(now++);
            if (frame && !std::ranges::all_of(*frame, [](float sample) { return std::abs(sample) <= 1; }))
                throw std::logic_error("A packet decoded to something that cannot be played.");
        }
    }
}

} // namespace drennholt
