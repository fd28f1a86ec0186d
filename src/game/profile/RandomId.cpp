#include "game/profile/RandomId.h"

#include "engine/scene/Device.h"

namespace drennholt {

std::string RandomId() {
    // The calendar is mixed in, so that a profile played twice with one seed does not meet its old ids again.
    Random random(Rng().Next64() ^ static_cast<std::uint64_t>(Time().UtcNow()));
    const std::uint64_t high = random.Next64();
    return fmt::format("{:016x}{:016x}", high, Rng().Next64());
}

} // namespace drennholt
