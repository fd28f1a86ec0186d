#pragma once

#include <cstddef>
#include <cstdint>

// What peers and relays agree on. A peer keeps within these by itself; the relay drops one that does not.

namespace drennholt::protocol {

/// Rises whenever a message changes, or the properties or RPCs of a networked class do.
inline constexpr std::uint32_t kVersion = 5;
inline constexpr std::uint16_t kDefaultPort = 27450;

inline constexpr std::size_t kMaxBytesFromPeer = 128 << 10;
/// Room for all that a late joiner must be told.
inline constexpr std::size_t kMaxBytesFromRelay = 8 << 20;
inline constexpr std::size_t kMaxListLength = 4096;
inline constexpr std::size_t kMaxEntriesPerFrame = 8192;

inline constexpr std::size_t kMaxRegionBytes = 16;
inline constexpr std::size_t kMaxRoomNameBytes = 128;
inline constexpr std::size_t kMaxRoomProperties = 8;
/// Keys and values together.
inline constexpr std::size_t kMaxRoomPropertyBytes = 512;
inline constexpr int kMaxPlayersPerRoom = 32;

inline constexpr std::size_t kMaxObjectsPerRoom = 2048;
/// Live objects that one player has spawned.
inline constexpr std::size_t kMaxObjectsPerPlayer = 1024;
inline constexpr std::size_t kMaxPropertiesPerObject = 128;
inline constexpr std::size_t kMaxStateBytesPerObject = 2048;
inline constexpr std::size_t kMaxRpcsPerObject = 256;
inline constexpr std::size_t kMaxTransformsPerObject = 4;

/// The arguments of one call.
inline constexpr std::size_t kMaxRpcBytes = 512;
inline constexpr std::size_t kMaxVoiceBytes = 512;
/// So few that the worst packet still fits one datagram.
inline constexpr std::size_t kMaxPosesPerPacket = 32;
/// Metres from the origin along any axis.
inline constexpr float kMaxCoordinate = 100'000;

/// Seconds without a sign of life after which either side gives the other up.
inline constexpr double kSilenceLimit = 8;
/// Seconds for which a peer may stay connected without running frames, as it does while it loads.
inline constexpr double kLongestStall = 30;

} // namespace drennholt::protocol
