#pragma once

#include "net/session/NetworkBehaviour.h"
#include "net/session/Networked.h"

namespace drennholt {

/// The face of a networked property that may be read and written at any time. What is written before the
/// spawn takes effect with it; what is written after it without authority is lost.
template <class T>
class CachedProperty {
public:
    CachedProperty(NetworkBehaviour* owner, Networked<T>& networked) : owner(owner), networked(networked) {}

    T Get() const { return owner->IsSpawned() ? networked.Get() : cache; }
    operator T() const { return Get(); }

    CachedProperty& operator=(T value) {
        cache = value;
        pending = !owner->IsSpawned();
        if (!pending && owner->HasStateAuthority())
            networked = value;
        written(value);
        return *this;
    }

    Signal<T> written;

    // For the owner.

    bool IsPending() const { return pending; }

    void OnSpawned() {
        if (std::exchange(pending, false) && owner->HasStateAuthority())
            networked = cache;
    }

    /// It reads as `value` from here on.
    void OnDespawned(T value) { cache = value; }

private:
    NetworkBehaviour* owner;
    Networked<T>& networked;
    T cache{};
    bool pending = false;
};

} // namespace drennholt
