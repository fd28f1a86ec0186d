#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drennholt {

/// A moment, in steps of 100 ns since 0001-01-01 00:00:00 UTC, or a span in the same steps.
using UtcTicks = std::int64_t;

inline constexpr UtcTicks kTicksPerSecond = 10'000'000;
inline constexpr UtcTicks kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr UtcTicks kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr UtcTicks kTicksPerDay = 24 * kTicksPerHour;
inline constexpr UtcTicks kUnixEpochTicks = 719'162 * kTicksPerDay;
/// The last tick of the year 9999.
inline constexpr UtcTicks kMaxUtcTicks = 3'652'059 * kTicksPerDay - 1;

struct UtcDate {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const UtcDate&) const = default;
};

UtcTicks ToTicks(const UtcDate& date);

/// Ticks outside the years 1 to 9999 count as the nearer end.
UtcDate ToDate(UtcTicks ticks);

constexpr UtcTicks StartOfDay(UtcTicks ticks) {
    return ticks - ticks % kTicksPerDay;
}

/// 0 is Sunday.
constexpr int DayOfWeek(UtcTicks ticks) {
    return static_cast<int>((ticks / kTicksPerDay + 1) % 7);
}

/// "20261226"
std::string FormatDayKey(UtcTicks ticks);

/// "2026-12-26T17:14:10Z"
std::string FormatIso8601(UtcTicks ticks);

/// Reads "2026-12-26T17:14:10Z". The "Z", the seconds or the whole time of day may be left out.
std::optional<UtcTicks> ParseIso8601(std::string_view text);

// The system's clocks are for main functions and back ends. The game asks its device.
UtcTicks SystemUtcNow();
double MonotonicSeconds();

} // namespace drennholt
