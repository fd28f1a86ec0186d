#pragma once

#include "net/protocol/Wire.h"
#include "net/voice/VoiceFrame.h"

#include <memory>

struct OpusDecoder;
struct OpusEncoder;

namespace drennholt {

inline constexpr std::size_t kMaxSpeechBytes = 160;

/// Whether the bytes are well-formed Opus for exactly one `VoiceFrame`, and no more than `kMaxSpeechBytes`.
bool IsSpeechFrame(ByteView speech);

/// Packs one speaker's frames, each with a rough copy of the frame before it.
class VoiceEncoder {
public:
    VoiceEncoder();

    Bytes Encode(const VoiceFrame& frame);

private:
    std::unique_ptr<OpusEncoder, void (*)(OpusEncoder*)> opus;
};

/// Unpacks one speaker's frames, in their order. What cannot be decoded is silence.
class VoiceDecoder {
public:
    VoiceDecoder();

    VoiceFrame Decode(ByteView speech) { return Run(speech, false); }
    /// Stands in for a lost frame: with the copy in the one that follows it, or by carrying on the sound so
    /// far when that is empty too.
    VoiceFrame Conceal(ByteView following) { return Run(following, true); }

private:
    VoiceFrame Run(ByteView speech, bool frameBefore);

    std::unique_ptr<OpusDecoder, void (*)(OpusDecoder*)> opus;
};

} // namespace drennholt
