#pragma once

#include "engine/core/Utc.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace drennholt {

/// The arithmetic of the daily reward ladder: five slots collected in turn, drawn anew a day after they were.
namespace reward_ladder {

inline constexpr int kSlots = 5;
inline constexpr UtcTicks kCycle = kTicksPerDay;

struct SlotRange {
    // Both included.
    int minimum = 0;
    int maximum = 0;
};

/// Even slots pay silver, odd ones gold.
inline constexpr std::array<SlotRange, kSlots> kRanges{
    {{400, 500}, {10, 29}, {600, 799}, {20, 69}, {800, 1000}}};

std::string_view CurrencyOf(int slot);

/// A stored time: plain decimal digits that make a moment the calendar has. None for anything else.
std::optional<UtcTicks> ParseTicks(std::string_view text);

/// "hh:mm:ss" of what is left, with as many hours as it takes; nothing left is "00:00:00".
std::string FormatCountdown(UtcTicks left);

} // namespace reward_ladder

} // namespace drennholt
