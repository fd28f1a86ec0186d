/*
 * Converts between tick counts, calendar dates and text, and reads the system's clocks. `ToTicks`
 * and `ToDate` do the calendar work through `std::chrono`, which counts days from 1970, so both
 * shift by `kUnixEpochTicks`. The formatters go through `ToDate` and so share its clamping, and
 * the parser checks itself by formatting its own result.
 */
#include "engine/core/Utc.h"

#include "engine/core/Text.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>

namespace drennholt {

namespace {

using Ticks = std::chrono::duration<UtcTicks, std::ratio<1, kTicksPerSecond>>;

} // namespace

UtcTicks ToTicks(const UtcDate& date) {
    // A day past the month's end is not refused but carries over: 30 February 2026 comes out as 2
    // March. `ParseIso8601` relies on that.
    const std::chrono::sys_days day = std::chrono::year(date.year) / date.month / date.day;
    return kUnixEpochTicks + Ticks(day.time_since_epoch()).count() + date.hour * kTicksPerHour +
           date.minute * kTicksPerMinute + date.second * kTicksPerSecond;
}

UtcDate ToDate(UtcTicks ticks) {
    ticks = std::clamp<UtcTicks>(ticks, 0, kMaxUtcTicks);
    // `StartOfDay` comes first so that the division is exact. Before 1970 the difference is
    // negative, and a plain division would round it towards zero, a day late.
    const std::chrono::days sinceEpoch((StartOfDay(ticks) - kUnixEpochTicks) / kTicksPerDay);
    const std::chrono::year_month_day day{std::chrono::sys_days(sinceEpoch)};
    const int seconds = static_cast<int>(ticks % kTicksPerDay / kTicksPerSecond);
    return {.year = static_cast<int>(day.year()),
            .month = static_cast<int>(static_cast<unsigned>(day.month())),
            .day = static_cast<int>(static_cast<unsigned>(day.day())),
            .hour = seconds / 3600,
            .minute = seconds / 60 % 60,
            .second = seconds % 60};
}

std::string FormatDayKey(UtcTicks ticks) {
    const UtcDate date = ToDate(ticks);
    return fmt::format("{:04}{:02}{:02}", date.year, date.month, date.day);
}

std::string FormatIso8601(UtcTicks ticks) {
    const UtcDate date = ToDate(ticks);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", date.year, date.month, date.day, date.hour,
                       date.minute, date.second);
}

std::optional<UtcTicks> ParseIso8601(std::string_view text) {
    constexpr std::string_view kShape = "0000-00-00T00:00:00Z";
    if (text.ends_with('Z'))
        text.remove_suffix(1);
    if (text.size() != 10 && text.size() != 16 && text.size() != 19)
        return std::nullopt;

    // Fills in what was left out from the shape: "2026-12-26" gains "T00:00:00Z".
    const std::string whole = std::string(text).append(kShape.substr(text.size()));
    const auto field = [&](std::size_t start, std::size_t digits) {
        return static_cast<int>(ParseInteger(whole.substr(start, digits)).value_or(0));
    };
    const UtcTicks ticks =
        ToTicks({field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)});

    // Stray characters and days that do not exist both fail to come back out as they went in.
    return FormatIso8601(ticks) == whole ? std::optional(ticks) : std::nullopt;
}

UtcTicks SystemUtcNow() {
    return kUnixEpochTicks +
           std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double MonotonicSeconds() {
    // Counts from the steady clock's own start, so only differences between two readings mean
    // anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace drennholt
