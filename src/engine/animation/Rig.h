#pragma once

#include "engine/animation/Pose.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace drennholt {

/// A component with a say in a rig's pose. It has none while it is not live.
class PoseModifier : public Component {
public:
    /// Each works on what the ones before it left.
    enum class Order { Animator, LookAt, Ragdoll };

    /// Once a frame, in the animation stage, whether or not anybody looks at the pose.
    virtual void Advance(float /*seconds*/) {}
    /// Only when the pose is asked for, so nothing in the game may depend on how often this is called.
    virtual void ModifyPose(Pose& pose) = 0;
};

/// A skeleton's present pose, in its object's space. The pose is worked out when it is first asked for after
/// an animation stage, so a body that nobody draws costs next to nothing.
class Rig : public Component {
public:
    explicit Rig(std::shared_ptr<const Skeleton> skeleton);

    const Skeleton& GetSkeleton() const { return *skeleton; }

    /// Until the modifier is destroyed.
    void AddModifier(PoseModifier& modifier, PoseModifier::Order order);
    /// For a modifier whose say has changed outside the animation stage.
    void Invalidate() { poseStale = skinStale = true; }

    const Pose& CurrentPose();
    /// For each bone, from the bind pose to the present one.
    std::span<const Mat4> SkinMatrices();
    /// What the clips ask of a blend shape, from 0 to 1.
    float BlendShapeWeight(std::string_view name);
    /// In the world. Throws when there is no such bone.
    Vec3 BonePosition(std::string_view bone);

    /// The child object that follows a bone, made on first use. While one is active, the pose is worked out
    /// every frame. Throws when there is no such bone.
    SceneObject& Socket(std::string_view bone);

private:
    struct Modifier {
        Ref<PoseModifier> component;
        PoseModifier::Order order;
    };

    struct BoneSocket {
        int bone;
        Ref<SceneObject> object;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Advance();
    void Place(const BoneSocket& socket);

    std::shared_ptr<const Skeleton> skeleton;
    std::vector<Modifier> modifiers;
    std::vector<BoneSocket> sockets;
    Pose pose;
    std::vector<Mat4> skinMatrices;
    bool poseStale = true;
    bool skinStale = true;
};

} // namespace drennholt
