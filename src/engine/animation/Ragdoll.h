#pragma once

#include "engine/animation/RagdollRecipe.h"
#include "engine/animation/Rig.h"

#include <memory>
#include <string_view>
#include <vector>

namespace drennholt {

/// Lets the rig on its object go limp, and stands it up again. While it is down, its limbs are rigid bodies
/// below the object, on `Layer::Ragdoll`; at other times it has none and costs nothing. A fallen body stays
/// where it lies when its object drifts, and goes along when that is teleported, raised clear of any
/// furniture that it would come down in. Once all of it has lain about still for a second it sleeps, and
/// costs nothing until something disturbs it.
class Ragdoll final : public PoseModifier {
public:
    /// The name of a `RagdollRecipe` for the rig's skeleton.
    explicit Ragdoll(std::string_view recipeName) : Ragdoll(RagdollRecipe::Load(recipeName)) {}
    explicit Ragdoll(std::shared_ptr<const RagdollRecipe> recipe);

    /// Physics takes over the whole pose, from the present one. Nothing happens if it is down already.
    void Fall(Vec3 velocity = {});
    /// Gets back to whatever is playing, by way of a squat. Nothing happens unless it is down.
    void StandUp(float seconds);
    bool IsDown() const { return state == State::Down; }

    /// How hard the joints hold on while it is down: 1 at first, which is stiff; 0 is like a rope.
    void FadeMusclePower(float power, float seconds);
    float MusclePower() const { return musclePower; }

    /// Of the first limb, in the world, whether it is down or not.
    Vec3 HipsPosition() const;

    void Advance(float seconds) override;
    void ModifyPose(Pose& pose) override;

private:
    enum class State { Up, Down, Rising };

    void OnCreate() override;
    void OnDestroy() override;

    void BuildLimbs();
    RigidBody& BuildLimb(const RagdollRecipe::Limb& limb);
    void LiftClearOfScenery();
    void DestroyLimbs();
    void Topple(Vec3 velocity);
    void TenseMuscles();
    void FollowLimbs();
    void Settle(float seconds);
    void Rise(Pose& pose) const;

    std::shared_ptr<const RagdollRecipe> recipe;
    State state = State::Up;
    /// In the recipe's order.
    std::vector<Ref<RigidBody>> limbs;
    Pose fallen;
    Vec3 lastPosition{};

    float stillFor = 0;
    float risen = 0;
    float riseRate = 0;
    float musclePower = 1;
    float wantedPower = 1;
    float powerRate = 0;
};

} // namespace drennholt
