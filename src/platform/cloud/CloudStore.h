#pragma once

#include "engine/core/Signal.h"
#include "platform/cloud/CloudAccount.h"
#include "platform/cloud/CloudCache.h"

#include <future>

namespace drennholt {

enum class CloudChangeReason {
    ServerChange,
    /// This device had never synchronised with the account before.
    InitialSyncChange,
};

/// The player's keys in the cloud: flags, 64-bit integers and texts. Reads and writes go to the device's
/// cached copy, available or not, and `Synchronize` exchanges changes with the server.
///
/// The cached copy is saved inside the preference store, under a key of its own. One file replaced whole
/// holds both, so however the game ends, the profile and what the cloud is thought to know of it are of the
/// same moment. Whoever writes here therefore asks for a save, as after any write to the preferences.
class CloudStore : public Referable {
public:
    CloudStore();

    /// Whether the device was given a `CloudAccess`. The server may still be out of reach.
    static bool IsAvailable();

    /// Returns at once, and `synchronizeCompleted` follows in a later frame. While one is under way, another
    /// is made after it. Does nothing when the cloud is unavailable.
    void Synchronize();
    bool HasPendingChanges() const { return cache.HasPendingChanges(); }

    /// None for a key that is missing or holds another kind.
    template <class T>
    std::optional<T> Get(std::string_view key) const {
        const auto found = cache.values.find(key);
        return found == cache.values.end() ? std::nullopt : As<T>(found->second);
    }
    const CloudValues& Snapshot() const { return cache.values; }

    /// Writing the value that a key already has is no change.
    void Set(std::string_view key, CloudValue value);
    void Remove(std::string_view key);

    /// During `savedDataChanged`, for its keys. None when either side holds another kind.
    template <class T>
    std::optional<CloudConflict<T>> Conflict(std::string_view key) const {
        const auto found = conflicts.find(key);
        if (found == conflicts.end())
            return std::nullopt;
        const auto& [cloud, cached, base] = found->second;
        if (!As<T>(cloud) || !As<T>(cached))
            return std::nullopt;
        return CloudConflict<T>{*As<T>(cloud), *As<T>(cached), base ? As<T>(*base) : std::nullopt};
    }

    /// With the id of an account or server that is new to this profile, or else with an error.
    Signal<std::string_view, std::optional<std::string_view>> userChanged;
    /// With the keys that both this device and the cloud have changed, just ahead of `synchronizeCompleted`.
    /// A key that the receiver does not set keeps this device's value.
    Signal<CloudChangeReason, const std::vector<std::string>&> savedDataChanged;
    /// With whether it succeeded. After a failure every value is as it was.
    Signal<bool> synchronizeCompleted;

private:
    template <class T>
    static std::optional<T> As(const CloudValue& value) {
        return std::holds_alternative<T>(value) ? std::optional(std::get<T>(value)) : std::nullopt;
    }

    void Update();
    void Begin();
    bool SignIn(const std::string& server);
    bool Finish(const CloudReply& reply);
    void ReportConflicts(CloudChangeReason reason);
    void Keep() const;

    CloudCache cache;
    std::optional<CloudAccount> account;
    CloudConflicts conflicts;
    std::string awaitedRequestId;
    std::future<CloudReply> awaitedReply;
    bool isRequested = false;
};

/// The current device's.
CloudStore& Cloud();

} // namespace drennholt
