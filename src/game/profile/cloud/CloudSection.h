#pragma once

#include "platform/cloud/CloudStore.h"

#include <string>
#include <string_view>

namespace drennholt {

/// Some keys of the cloud, and the part of the profile that they mirror. What a section writes to the cloud
/// is a pending change, which the mirror sends on.
class CloudSection {
public:
    virtual ~CloudSection() = default;

    /// Gives each key that the cloud lacks this device's value.
    virtual void Seed() = 0;
    /// Overwrites the profile with the keys' values, pending changes included.
    virtual void Load() = 0;
    /// Merges a key that both sides have changed, if it is one of this section's.
    virtual void Resolve(const std::string& key) = 0;

protected:
    /// Sets a key that is missing or holds another kind. True when it did.
    template <class T>
    static bool SeedKey(std::string_view key, T value) {
        if (Cloud().Get<T>(key))
            return false;
        Cloud().Set(key, std::move(value));
        return true;
    }

    /// Clamped to 32 bits.
    static int ReadInt(std::string_view key);

    // Each of these writes the merged value to the key and returns it; none when there is no pair to read.
    static std::optional<int> ResolveToLarger(const std::string& key);
    /// True when either side is, or `regardless`.
    static std::optional<bool> ResolveToEither(const std::string& key, std::string_view label,
                                               bool regardless = false);
};

/// What a count comes to when each side's change since `base`, the value both started from, is kept:
/// earnings and spends alike. Stops at the ends of 64 bits.
std::int64_t AddBothChanges(std::int64_t cloud, std::int64_t cached, std::int64_t base);

/// The same for a count that cannot go below 0, in 32 bits.
int AddBothCounts(int cloud, int cached, int base);

/// As the mirror's log spells a flag.
inline std::string_view TrueOrFalse(bool flag) {
    return flag ? "True" : "False";
}

} // namespace drennholt
