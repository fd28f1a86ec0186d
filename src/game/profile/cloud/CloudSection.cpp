#include "game/profile/cloud/CloudSection.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace drennholt {

namespace {

template <class T>
void LogResolved(std::string_view label, T cloud, T cached, T merged) {
    LogInfo("Resolved conflict for {}: Cloud={}, Local={}, Final={}", label, cloud, cached, merged);
}

} // namespace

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
