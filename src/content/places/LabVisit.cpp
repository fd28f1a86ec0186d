#include "content/places/LabVisit.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

/// Slides its object aside while the camera is near the place where it is shut.
class Usher : public Component {
public:
    Usher(Vec3 travel, float seconds) : travel(travel), seconds(seconds) {}

private:
    static constexpr float kReach = 4.8f;

    void OnCreate() override { shut = Object().Position(); }

    void OnFrame() override {
        const Camera* camera = Camera::Main();
        const float wanted = camera && Distance(camera->Object().Position(), shut) < kReach ? 1 : 0;
        if (openness == wanted)
            return;
        openness = MoveTowards(openness, wanted, Time().Delta() / seconds);
        Object().SetPosition(shut + travel * glm::smoothstep(0.0f, 1.0f, openness));
    }

    Vec3 travel;
    float seconds;
    Vec3 shut{};
    float openness = 0;
};

class PointerLender : public Component {
    void OnFrame() override {
        if (Controls().WasPressed(Key::Escape))
            Controls().WantPointerFree(this, Controls().IsPointerCaptured());
    }
};

} // namespace

void OpenLabToVisitors(SceneObject& lab) {
    // The portal faces south, so its right is the lab's west.
    lab.FindChild("Leaf.R")->Add<Usher>(Vec3(-1.8f, 0, 0), 3);
    lab.FindChild("Leaf.L")->Add<Usher>(Vec3(1.8f, 0, 0), 3);
    lab.Add<PointerLender>();
}

} // namespace drennholt
