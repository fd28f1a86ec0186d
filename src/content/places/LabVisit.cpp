/*
 * Looks for Escape on each frame and switches the pointer: a captured one is asked free, otherwise
 * that wish is withdrawn.
 */
#include "content/places/LabVisit.h"

#include "engine/input/Input.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

class PointerLender : public Component {
    void OnFrame() override {
        if (Controls().WasPressed(Key::Escape))
            Controls().WantPointerFree(this, Controls().IsPointerCaptured());
    }
};

} // namespace

void OpenLabToVisitors(SceneObject& lab) {
    lab.Add<PointerLender>();
}

} // namespace drennholt
