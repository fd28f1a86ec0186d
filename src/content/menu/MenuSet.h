#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

struct MenuSet {
    SceneObject& camera;
    SceneObject& mainView;
    SceneObject& skinView;
    /// Wears the equipped skin, and turns about its feet.
    SceneObject& employee;
};

/// The locker room, lit, with its camera at the main view.
MenuSet WireMenuSet(Scene& scene);

} // namespace drennholt
