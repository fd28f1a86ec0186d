#pragma once

#include <compare>
#include <cstdint>

namespace drennholt {

/// Counts from 1 in the order of joining, and is never used twice in one room.
using PlayerId = int;
inline constexpr PlayerId kNoPlayer = -1;

/// Names a networked object in its room. Each player numbers their own spawns, so none waits for the relay.
struct NetworkId {
    PlayerId spawner = kNoPlayer;
    std::uint32_t serial = 0;

    /// Both parts as one number, for logs and names.
    std::uint64_t Number() const { return std::uint64_t{static_cast<std::uint32_t>(spawner)} << 32 | serial; }
    auto operator<=>(const NetworkId&) const = default;
};

/// Who may call an RPC.
enum class From { Anyone, StateAuthority, InputAuthority };
/// Where its body runs.
enum class To { All, StateAuthority };

constexpr bool MayCall(From from, PlayerId caller, PlayerId stateAuthority, PlayerId inputAuthority) {
    return from == From::Anyone || caller == (from == From::StateAuthority ? stateAuthority : inputAuthority);
}

} // namespace drennholt
