#include "net/voice/VoiceActivation.h"

#include <algorithm>

namespace drennholt {

namespace {

// In decibels.
constexpr float kAboveNoise = 10;
/// Nothing fainter is speech, however quiet the room.
constexpr float kFaintestSpeech = -50;
/// Anything louder is, however long it lasts, or a scream would be learnt as noise.
constexpr float kLoudestNoise = -30;
constexpr float kNoiseRisePerFrame = 3.0f / kVoiceFramesPerSecond;

constexpr int kFramesHeldOpen = 20;

} // namespace

bool VoiceActivation::Hear(const VoiceFrame& frame) {
    const float level = GainToDecibels(RootMeanSquare(frame));
    noise = std::clamp(std::min(level, noise + kNoiseRisePerFrame), kFaintestSpeech - kAboveNoise,
                       kLoudestNoise - kAboveNoise);
    framesLeftOpen = level > noise + kAboveNoise ? kFramesHeldOpen : std::max(framesLeftOpen - 1, 0);
    return framesLeftOpen > 0;
}

} // namespace drennholt
