/*
 * Gives the cloud sections their shared ways to read and merge. Counts are merged by adding up
 * what each side changed since a common base, levels by taking the larger, flags by accepting
 * either. The two resolvers fetch the conflicting pair, write the result back to the same key and
 * return it, so that the calling section can bring its own copies into line.
 */
#include "game/profile/cloud/CloudSection.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <limits>

namespace drennholt {

namespace {

template <class T>
void LogResolved(std::string_view label, T cloud, T cached, T merged) {
    LogInfo("Resolved conflict for {}: Cloud={}, Local={}, Final={}", label, cloud, cached, merged);
}

} // namespace

std::int64_t AddBothChanges(std::int64_t cloud, std::int64_t cached, std::int64_t base) {
    using Wide = __int128;
    // The sum of three 64-bit values can leave 64 bits on the way, so it is formed in 128 bits and
    // clamped only at the end.
    constexpr Wide kLeast = std::numeric_limits<std::int64_t>::min();
    constexpr Wide kMost = std::numeric_limits<std::int64_t>::max();
    // From a base of 100, a cloud at 150 and a device at 70 give 120: the 50 earned and the 30
    // spent both count.
    return static_cast<std::int64_t>(std::clamp(Wide{cloud} + Wide{cached} - Wide{base}, kLeast, kMost));
}

int AddBothCounts(int cloud, int cached, int base) {
    // Spends on both sides can exceed the base: 40 and 30 from a base of 100 make -30, which
    // becomes 0.
    return std::max(0, SaturateToInt(AddBothChanges(cloud, cached, base)));
}

int CloudSection::ReadInt(std::string_view key) {
    return SaturateToInt(Cloud().Get<std::int64_t>(key).value_or(0));
}

std::optional<int> CloudSection::ResolveToLarger(const std::string& key) {
    const auto sides = Cloud().Conflict<std::int64_t>(key);
    if (!sides)
        return std::nullopt;
    const std::int64_t merged = std::max(sides->cloud, sides->cached);
    Cloud().Set(key, merged);
    LogResolved(key, sides->cloud, sides->cached, merged);
    return SaturateToInt(merged);
}

std::optional<bool> CloudSection::ResolveToEither(const std::string& key, std::string_view label,
                                                  bool regardless) {
    const auto sides = Cloud().Conflict<bool>(key);
    if (!sides)
        return std::nullopt;
    const bool merged = sides->cloud || sides->cached || regardless;
    Cloud().Set(key, merged);
    LogResolved(label, TrueOrFalse(sides->cloud), TrueOrFalse(sides->cached), TrueOrFalse(merged));
    return merged;
}

} // namespace drennholt
