#include "content/places/LabVisit.h"

#include "content/places/Lab.h"
#include "engine/animation/Animator.h"
#include "engine/model/Model.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

/// Slides its object aside while the visitor is near the place where it is shut.
class Usher : public Component {
public:
    Usher(SceneObject& visitor, Vec3 travel, float seconds)
        : visitor(visitor), travel(travel), seconds(seconds) {}

private:
    static constexpr float kReach = 4.5f;

    void OnCreate() override { shut = Object().Position(); }

    void OnFrame() override {
        const bool near = Distance(visitor->Position(), shut) < kReach;
        openness = MoveTowards(openness, near ? 1.0f : 0.0f, Time().Delta() / seconds);
        Object().SetPosition(shut + travel * glm::smoothstep(0.0f, 1.0f, openness));
    }

    Ref<SceneObject> visitor;
    Vec3 travel;
    float seconds;
    Vec3 shut{};
    float openness = 0;
};

class Watcher : public Component {
public:
    explicit Watcher(SceneObject& target) : target(target) {}

private:
    void OnLateFrame() override { Object().LookAt(target->Position()); }

    Ref<SceneObject> target;
};

void WireColleague(SceneObject& object) {
    AddModel(object, "employee");
    object.Get<Animator>()->SetBool("Typing", true);
    object.Add<CharacterController>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
    object.Add<AudioSource>(SoundSettings{.volume = 0.5f, .range = 9})
        .PlayWhileEnabled(AudioClip::Load("keyboard_typing"));
}

} // namespace

Visitor& WireLabVisit(Scene& scene) {
    Visitor* visitor = nullptr;
    scene.Wire([&] {
        SceneObject& lab = WireLab(scene);
        SceneObject& person = scene.Create("Visitor", lab.FindChild("SpawnArea")->Position());
        visitor = &Visitor::Wire(person);

        WireColleague(lab.FindChild("ComputerSeat")->AddChild("Colleague"));
        lab.FindChild("Ball")->Add<Watcher>(visitor->Head());
        // The portal faces south, so its right is the lab's west.
        lab.FindChild("Leaf.R")->Add<Usher>(person, Vec3(-1.8f, 0, 0), 3);
        lab.FindChild("Leaf.L")->Add<Usher>(person, Vec3(1.8f, 0, 0), 3);
        lab.FindChild("SalesDoor")->Add<Usher>(person, Vec3(0, 2.55f, 0), 1);
    });
    return *visitor;
}

} // namespace drennholt
