#pragma once

#include <cstdint>

namespace drennholt {

enum class VoiceChannel {
    /// Heard from where the speaker stands.
    Proximity,
    // These are plain: heard the same everywhere.
    Room,
    Walkie,
};

/// A set of channels, as it travels.
struct VoiceChannels {
    static constexpr std::uint8_t Bit(VoiceChannel channel) { return 1 << static_cast<int>(channel); }

    void Add(VoiceChannel channel) { bits |= Bit(channel); }
    bool IsEmpty() const { return bits == 0; }
    bool HasPlain() const { return (bits & ~Bit(VoiceChannel::Proximity)) != 0; }
    VoiceChannels operator&(VoiceChannels other) const {
        return {static_cast<std::uint8_t>(bits & other.bits)};
    }
    bool operator==(const VoiceChannels&) const = default;

    std::uint8_t bits = 0;
};

} // namespace drennholt
