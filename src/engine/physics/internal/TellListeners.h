#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Listeners.h"
#include "engine/scene/SceneObject.h"

namespace drennholt {

/// Calls the live listeners on `object` about `other`, for as long as none of them destroys it.
template <class Listener, class... Parameters, class... Arguments>
void TellListeners(SceneObject& object, void (Listener::*method)(Collider&, Parameters...),
                   const Ref<Collider>& other, const Arguments&... arguments) {
    for (Listener* listener : object.GetAll<Listener>()) {
        const auto& component = dynamic_cast<const Component&>(*listener);
        if (other && component.IsLive())
            component.Guarded([&] { (listener->*method)(*other, arguments...); });
    }
}

} // namespace drennholt
