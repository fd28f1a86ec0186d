#pragma once

#include "engine/scene/Singleton.h"

namespace drennholt {

/// Keeps one object of its kind in a scene: a second one removes its whole object. It does not outlast the
/// scene, and the first of the next scene takes its place.
class Dontdestroythis : public Component, public Singleton<Dontdestroythis> {
    void OnCreate() override {
        if (instance() && instance() != this)
            Object().Destroy();
        else
            BecomeInstance();
    }
};

/// Keeps one object of its kind in the game, across scene loads: a later one removes its whole object.
class NoDestroy : public Component, public Singleton<NoDestroy> {
    void OnCreate() override { BecomeLastingInstance(); }
};

} // namespace drennholt
