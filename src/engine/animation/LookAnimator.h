#pragma once

#include "engine/animation/Rig.h"

#include <string>
#include <vector>

namespace drennholt {

/// Turns the head of the rig on its object towards a target, on top of whatever is playing.
class LookAnimator : public PoseModifier {
public:
    struct Share {
        std::string bone;
        /// Of the whole turn.
        float share;
    };

    /// From the spine up. The last bone is the one that looks.
    explicit LookAnimator(std::vector<Share> chain = {{"chest", 0.2f}, {"neck", 0.3f}, {"head", 0.5f}})
        : chain(std::move(chain)) {}

    void Advance(float seconds) override;
    void ModifyPose(Pose& pose) override;

    /// With none, the head eases back.
    Ref<SceneObject> target;
    float maxYaw = 75;
    float maxPitch = 60;
    /// The seconds that it takes to cover about two thirds of a turn. Above 0.
    float lag = 0.12f;

private:
    void OnCreate() override;
    Vec2 WantedTurn() const;

    std::vector<Share> chain;
    std::vector<int> bones;
    Vec3 eyes{};
    /// Pitch and yaw.
    Vec2 turn{};
};

} // namespace drennholt
