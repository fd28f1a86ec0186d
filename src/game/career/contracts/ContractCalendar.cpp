/*
 * Turns a UTC moment into the contracts' next reset time, a week number and a seed for the draw.
 * All three work on ticks and whole days, and the weekly seed builds on the week number.
 */
#include "game/career/contracts/ContractCalendar.h"

namespace drennholt {

namespace {

constexpr int kDaysPerWeek = 7;

UtcTicks StartOfYear(UtcTicks moment) {
    return ToTicks({.year = ToDate(moment).year});
}

int WholeDaysBetween(UtcTicks earlier, UtcTicks later) {
    return static_cast<int>((later - earlier) / kTicksPerDay);
}

/// That weekday's midnight: today's, or the next to come.
UtcTicks StartOfNext(Weekday day, UtcTicks moment) {
    // Adding 7 keeps the remainder from going negative. From a Friday to Monday it is (1 - 5 + 7)
    // % 7 = 3 days; on the day itself it is 0.
    const int daysAhead = (static_cast<int>(day) - DayOfWeek(moment) + kDaysPerWeek) % kDaysPerWeek;
    return StartOfDay(moment) + daysAhead * kTicksPerDay;
}

} // namespace

UtcTicks CalculateNextResetUtc(const CompanyContractCatalog& catalog, CompanyContractCadence cadence,
                               UtcTicks now) {
    const bool weekly = cadence == CompanyContractCadence::Weekly;
    const UtcTicks day = weekly ? StartOfNext(catalog.WeeklyResetDayUtc(), now) : StartOfDay(now);
    const UtcTicks reset =
        day + (weekly ? catalog.WeeklyResetHourUtc() : catalog.DailyResetHourUtc()) * kTicksPerHour;
    // With a daily reset at hour 6, 05:59 gives today at 6, but 06:00 exactly gives tomorrow. On
    // the weekly reset day, once the hour has come, the result is seven days on.
    return now < reset ? reset : reset + (weekly ? kDaysPerWeek : 1) * kTicksPerDay;
}

int GetIsoWeekNumber(UtcTicks moment) {
    // The first week with four days in the year is the one that holds its first Thursday.
    constexpr UtcTicks kMondayToThursday = 3 * kTicksPerDay;
    const UtcTicks newYear = StartOfYear(moment);
    // In a year that starts on a Friday, the first Thursday is 7 January and week 1 starts on the
    // 4th. The 1st to the 3rd then take the week number of 31 December before them.
    const UtcTicks firstMonday = StartOfNext(Weekday::Thursday, newYear) - kMondayToThursday;
    if (moment < firstMonday)
        return GetIsoWeekNumber(newYear - kTicksPerDay);
    return WholeDaysBetween(firstMonday, moment) / kDaysPerWeek + 1;
}

std::int32_t CreateGenerationSeed(CompanyContractCadence cadence, UtcTicks now, int extraSalt, int salt) {
    constexpr std::uint32_t kHashStart = 17;
    constexpr std::uint32_t kHashFactor = 31;

    const UtcDate date = ToDate(now);
    // Part of the weekly seed too, so a weekly set drawn again on another day of the same week
    // gets a different seed.
    const int dayOfYear = WholeDaysBetween(StartOfYear(now), now) + 1;
    const int period = cadence == CompanyContractCadence::Weekly ? GetIsoWeekNumber(now) : date.day;

    // Unsigned, because it is meant to wrap.
    std::uint32_t hash = kHashStart;
    // The order of the terms matters: swapping any two changes the seeds and with them the draws.
    for (const int term : {date.year, dayOfYear, period, static_cast<int>(cadence), extraSalt, salt})
        hash = hash * kHashFactor + static_cast<std::uint32_t>(term);
    return static_cast<std::int32_t>(hash);
}

} // namespace drennholt
