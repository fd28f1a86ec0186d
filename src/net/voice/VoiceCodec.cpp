/*
 * Wraps Opus for mono frames of one fixed length. The encoder adds a low-rate copy of the previous
 * frame to its output, and the decoder can draw on that copy when a frame is lost. Both keep state
 * from frame to frame, so each speaker needs their own pair.
 */
#include "net/voice/VoiceCodec.h"

#include <opus.h>

#include <new>

namespace drennholt {

namespace {

constexpr int kFrameSize = std::tuple_size_v<VoiceFrame>;
// At 50 frames a second this averages 70 bytes a frame, well within `kMaxSpeechBytes`.
constexpr int kBitsPerSecond = 28'000;
/// Of 10. The upper half costs a phone twice the time for little that a player could hear.
constexpr int kEffort = 5;
/// The loss for which the encoder spends bits on copies.
constexpr int kExpectedLossPercent = 15;
// Opus allows this many frames in a packet, and the parser writes a size for each, so a shorter
// array could be overrun.
constexpr int kMostOpusFrames = 48;

int SizeOf(ByteView speech) {
    return static_cast<int>(speech.size());
}

} // namespace

bool IsSpeechFrame(ByteView speech) {
    if (speech.empty() || speech.size() > kMaxSpeechBytes)
        return false;
    opus_int16 sizes[kMostOpusFrames];
    // Both calls are needed: the first checks the packet's whole layout, the second only works out
    // its duration from the header.
    return opus_packet_parse(speech.data(), SizeOf(speech), nullptr, nullptr, sizes, nullptr) > 0 &&
           opus_packet_get_nb_samples(speech.data(), SizeOf(speech), kSampleRate) == kFrameSize;
}

VoiceEncoder::VoiceEncoder()
    : opus(opus_encoder_create(kSampleRate, 1, OPUS_APPLICATION_VOIP, nullptr), opus_encoder_destroy) {
    if (!opus)
        throw std::bad_alloc();
    opus_encoder_ctl(opus.get(), OPUS_SET_BITRATE(kBitsPerSecond));
    opus_encoder_ctl(opus.get(), OPUS_SET_COMPLEXITY(kEffort));
    opus_encoder_ctl(opus.get(), OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    opus_encoder_ctl(opus.get(), OPUS_SET_INBAND_FEC(1));
    // In-band copies need this as well as the switch above; at an expected loss of 0 the encoder
    // makes none.
    opus_encoder_ctl(opus.get(), OPUS_SET_PACKET_LOSS_PERC(kExpectedLossPercent));
}

Bytes VoiceEncoder::Encode(const VoiceFrame& frame) {
    Bytes speech(kMaxSpeechBytes);
    const int size = opus_encode_float(opus.get(), frame.data(), kFrameSize, speech.data(), SizeOf(speech));
    // Opus reports an error as a negative size, which becomes an empty result.
    speech.resize(std::max(size, 0));
    return speech;
}

VoiceDecoder::VoiceDecoder() : opus(opus_decoder_create(kSampleRate, 1, nullptr), opus_decoder_destroy) {
    if (!opus)
        throw std::bad_alloc();
}

VoiceFrame VoiceDecoder::Run(ByteView speech, bool frameBefore) {
    VoiceFrame frame;
    // With `frameBefore`, Opus decodes the copy of the previous frame, and for empty input it
    // extrapolates from its state. An error or a different length gives a silent frame.
    if (opus_decode_float(opus.get(), speech.data(), SizeOf(speech), frame.data(), kFrameSize, frameBefore) !=
        kFrameSize)
        return {};
    // A forged packet can decode to any strength.
    for (float& sample : frame)
        sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0;
    return frame;
}

} // namespace drennholt
