#pragma once

#include "engine/scene/SceneObject.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

/// Sees to it that its object has a session runner, which is then `NetworkRunner::instance()`.
class NetworkManager : public Component {
    void OnCreate() override { Object().GetOrAdd<NetworkRunner>(); }
};

} // namespace drennholt
