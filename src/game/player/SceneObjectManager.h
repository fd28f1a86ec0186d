#pragma once

#include "engine/core/Log.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

/// Brings a scene's networked objects into the session, should it have been loaded past the runner.
class SceneObjectManager : public Component {
    void OnCreate() override {
        if (NetworkRunner* runner = NetworkRunner::instance()) {
            runner->RegisterSceneObjects();
            LogDebug("Scene objects registered to the network.");
        } else {
            LogError("SceneObjectManager: There is no session runner, so the scene's objects won't be "
                     "registered.");
        }
    }
};

} // namespace drennholt
