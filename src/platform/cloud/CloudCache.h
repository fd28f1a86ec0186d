#pragma once

#include "net/cloud/CloudMessages.h"

namespace drennholt {

using CloudValues = std::map<std::string, CloudValue, std::less<>>;

/// The two sides of a key that both have changed.
template <class T>
struct CloudConflict {
    T cloud;
    T cached;
    /// What both changed it from. None when this device had never synchronised the key.
    std::optional<T> base;
};

using CloudConflicts = std::map<std::string, CloudConflict<CloudValue>, std::less<>>;

/// A device's copy of its account, and the arithmetic of keeping it in step. A pending change is simply a key
/// whose value is not the one last synchronised.
class CloudCache {
public:
    /// None for a text that is not a cache.
    static std::optional<CloudCache> FromJson(std::string_view text);
    std::string ToJson() const;

    /// Says whose copy this is. Versions mean nothing to another account or server, so with a new owner every
    /// value becomes a pending change. True when the owner is new.
    bool BelongTo(const std::string& newOwner);

    /// Whether any of the values has come from the cloud or reached it.
    bool HasSynchronized() const { return !synchronized.empty(); }
    bool HasPendingChanges() const { return unanswered || !PendingWrites().empty(); }

    /// The request to send now. One with writes is kept, and given again until it has been answered: only the
    /// server knows whether it arrived.
    CloudRequest NextRequest();
    /// For a request that the server is known not to have stored. Its changes stay pending.
    void ForgetRequest() { unanswered.reset(); }

    /// Takes the answer to `NextRequest`. A key that one side changed gets that side's value. One that both
    /// changed is returned, and keeps this device's value as a pending change: also when both came to the
    /// same value, unless this device had never synchronised the key. A removal gives way to a change.
    CloudConflicts Take(const CloudAnswer& answer);

    /// As last written or synchronised here.
    CloudValues values;

private:
    std::vector<CloudWrite> PendingWrites() const;

    std::string owner;
    std::string device;
    /// What the cloud held at the last synchronisation.
    CloudEntries synchronized;
    std::optional<CloudRequest> unanswered;
};

} // namespace drennholt
