#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

struct MenuSet {
    SceneObject& camera;
    SceneObject& mainView;
    SceneObject& skinView;
    /// Turns about its feet.
    SceneObject& employee;
    /// Faces the camera, and holds a model of each skin, of which the skin shop shows one.
    SceneObject& body;
};

/// The locker room, lit, with its camera at the main view.
MenuSet WireMenuSet(Scene& scene);

} // namespace drennholt
