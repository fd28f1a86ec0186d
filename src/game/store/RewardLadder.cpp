/*
 * Tells which currency a slot pays, reads a stored time strictly, and prints the time left for the
 * countdown.
 */
#include "game/store/RewardLadder.h"

#include "game/profile/ProfileKeys.h"

#include <fmt/format.h>

#include <charconv>

namespace drennholt::reward_ladder {

std::string_view CurrencyOf(int slot) {
    return slot % 2 == 1 ? kGold : kSilver;
}

std::optional<UtcTicks> ParseTicks(std::string_view text) {
    UtcTicks ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The end check turns away trailing characters: "12a" gives none, though from_chars reads the
    // 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || ticks < 0 ||
        ticks > kMaxUtcTicks)
        return std::nullopt;
    return ticks;
}

std::string FormatCountdown(UtcTicks left) {
    // A time already past counts as zero. 90061 seconds print as "25:01:01".
    const UtcTicks seconds = std::max<UtcTicks>(left, 0) / kTicksPerSecond;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

} // namespace drennholt::reward_ladder
