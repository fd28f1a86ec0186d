#include "engine/animation/Animator.h"
#include "engine/core/Assets.h"
#include "engine/model/Model.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

#include <fmt/core.h>

#include <set>

namespace drennholt {

namespace {

constexpr int kStills = 5;
constexpr float kStillYaw = 60;
/// In widths of the body, which leaves room for a stride.
constexpr float kStillSpacing = 1.2f;

/// Holds a body at one moment of a clip, whatever its animator would rather play.
class Still : public PoseModifier {
public:
    Still(const Clip& clip, float phase) : clip(clip), phase(phase) {}

    void ModifyPose(Pose& pose) override {
        pose.Rest();
        clip.Sample(phase, pose);
    }

private:
    void OnCreate() override { Object().Get<Rig>()->AddModifier(*this, Order::Ragdoll); }

    const Clip& clip;
    float phase;
};

void ShowModel(const Model& model) {
    model.AddTo(World().Create("Model"));
    AddStudio(model.GetBounds());
}

/// As a strip of film, from left to right.
void ShowClip(const Model& model, const Clip& clip) {
    const Bounds& body = model.GetBounds();
    const float spacing = kStillSpacing * Length(Horizontal(body.Size()));
    Bounds strip = body;
    for (int index = 0; index < kStills; ++index) {
        const auto place = static_cast<float>(index);
        SceneObject& object = World().Create("Still", -kRight * spacing * place);
        object.SetRotation(Euler(0, -kStillYaw, 0));
        model.AddTo(object);
        object.Add<Still>(clip, place / (clip.loops ? kStills : kStills - 1));
        strip.Include(object.Position() - kRight * spacing / 2.0f);
    }
    strip.Include(kRight * spacing / 2.0f);
    AddStudio(strip, 0);
}

std::set<int> PlayedClips(const AnimatorController& controller) {
    std::set<int> clips;
    for (const AnimatorController::Layer& layer : controller.layers)
        for (const AnimatorController::State& state : layer.states)
            if (state.clip)
                clips.insert(*state.clip);
    return clips;
}

} // namespace

std::vector<TourStop> ModelStops() {
    std::vector<TourStop> stops;
    for (const std::string& name : ListAssets("models", ".yaml")) {
        const auto model = Model::Load(name);
        stops.push_back({"model-" + name, [model] { ShowModel(*model); }});

        // A model that only dresses another has the same clips, and they are shown once.
        const AnimatorController* controller = model->Controller();
        if (!controller || !DataNode::Load(fmt::format("models/{}.yaml", name)).Find("animations"))
            continue;
        for (const int index : PlayedClips(*controller)) {
            const Clip& clip = controller->clips[index];
            stops.push_back(
                {fmt::format("clip-{}-{}", name, clip.name), [model, &clip] { ShowClip(*model, clip); }});
        }
    }
    return stops;
}

} // namespace drennholt
