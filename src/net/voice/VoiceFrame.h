#pragma once

#include "engine/audio/Samples.h"

#include <array>
#include <cstdint>

namespace drennholt {

inline constexpr int kVoiceFramesPerSecond = 50;
/// All that is sent or played after a stall. Older speech is stale, and would look like a flood to the relay.
inline constexpr int kMostVoiceFramesAtOnce = 8;

/// The 20 ms of speech that one packet carries.
using VoiceFrame = std::array<float, kSampleRate / kVoiceFramesPerSecond>;

/// A time, counted in voice frames.
using VoiceTick = std::int64_t;

constexpr VoiceTick ToVoiceTick(double seconds) {
    return static_cast<VoiceTick>(seconds * kVoiceFramesPerSecond);
}

} // namespace drennholt
