/*
 * Converts voice packets to and from their wire form. `ToBytes` writes the fields in the order
 * `Parse` reads them, so the two must change together.
 */
#include "net/voice/VoicePacket.h"

#include "net/voice/VoiceCodec.h"

namespace drennholt {

namespace {

bool AreKnown(VoiceChannels channels) {
    static const std::size_t count = EnumValues<VoiceChannel>().size();
    // With three channels, bits 5 shifted by 3 leave 0 and pass, while bits 8 leave 1 and are
    // refused.
    return channels.bits >> count == 0;
}

} // namespace

VoicePacket VoicePacket::Parse(ByteView bytes) {
    WireReader reader(bytes);
    VoicePacket packet;
    reader.Read(packet.channels.bits);
    reader.Read(packet.spokenAt);
    reader.Read(packet.speech);
    reader.RequireEnd();
    Require(!packet.channels.IsEmpty() && AreKnown(packet.channels), "voice on no known channel");
    // Checked here so that a packet that parses holds exactly one frame for the decoder.
    Require(IsSpeechFrame(packet.speech), "voice that is not one frame of speech");
    return packet;
}

Bytes VoicePacket::ToBytes() const {
    Bytes bytes;
    WireWriter writer(bytes);
    writer.Put(channels.bits);
    writer.Put(spokenAt);
    writer.Put(speech);
    return bytes;
}

} // namespace drennholt
