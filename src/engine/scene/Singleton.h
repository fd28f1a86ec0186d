#pragma once

#include "engine/scene/Device.h"

namespace drennholt {

/// A component of which a device has one. `instance()` is none before it has claimed its place, usually in
/// `OnCreate`, and after it is destroyed.
template <class Self>
class Singleton {
public:
    static Self* instance() { return Service<Slot>().holder.Get(); }

protected:
    /// For a scene's own singleton: the newest wins.
    void BecomeInstance() { Service<Slot>().holder = static_cast<Self*>(this); }

    /// For a service: the first one stays across scene loads. A later one destroys its object and gets false.
    bool BecomeLastingInstance(bool keepAcrossLoads = true) {
        Self* self = static_cast<Self*>(this);
        if (instance() && instance() != self) {
            self->Object().Destroy();
            return false;
        }
        BecomeInstance();
        if (keepAcrossLoads)
            self->Object().KeepAcrossLoads();
        return true;
    }

private:
    struct Slot {
        Ref<Self> holder;
    };
};

} // namespace drennholt
