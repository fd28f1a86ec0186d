/*
 * Builds the pose from a stack of modifiers, and from that the skin matrices and the places of
 * objects attached to bones. The animation stage advances the modifiers and marks the results
 * stale; the pose and the matrices are then rebuilt when someone first asks for them, each behind
 * its own flag, so several readers share one rebuild.
 */
#include "engine/animation/Rig.h"

#include "engine/scene/Device.h"

namespace drennholt {

// The parameter has been moved from by the time the pose is made, hence the member through `this`.
Rig::Rig(std::shared_ptr<const Skeleton> skeleton)
    : skeleton(std::move(skeleton)), pose(*this->skeleton), skinMatrices(this->skeleton->BoneCount()) {}

void Rig::OnEnable() {
    Device::Current().On(Stage::Animation).Connect(this, [this] { Guarded([this] { Advance(); }); });
}

void Rig::OnDisable() {
    Device::Current().On(Stage::Animation).Disconnect(this);
}

void Rig::AddModifier(PoseModifier& modifier, PoseModifier::Order order) {
    // The upper bound puts a newcomer behind those of equal order, so they run in the order in
    // which they were added.
    modifiers.insert(std::ranges::upper_bound(modifiers, order, {}, &Modifier::order), {modifier, order});
    Invalidate();
}

void Rig::Advance() {
    // By index: whoever hears an animation event may add a modifier.
    for (std::size_t index = 0; index < modifiers.size(); ++index) // NOLINT(modernize-loop-convert)
        if (PoseModifier* modifier = modifiers[index].component.Get(); modifier && modifier->IsLive())
            modifier->Guarded([modifier] { modifier->Advance(Time().Delta()); });
    // A pose asked for during the loop mixes advanced modifiers with ones still to come, so it
    // must not outlast it. The sockets below then get this frame's pose.
    Invalidate();

    for (const BoneSocket& socket : sockets)
        if (socket.object && socket.object->IsActive())
            Place(socket);
}

const Pose& Rig::CurrentPose() {
    // The flag drops before the modifiers run, so one that asks for the current pose gets the
    // unfinished one instead of starting over without end.
    if (std::exchange(poseStale, false)) {
        pose.Rest();
        for (const Modifier& entry : modifiers)
            if (PoseModifier* modifier = entry.component.Get(); modifier && modifier->IsLive())
                modifier->Guarded([&] { modifier->ModifyPose(pose); });
    }
    return pose;
}

std::span<const Mat4> Rig::SkinMatrices() {
    if (std::exchange(skinStale, false)) {
        const std::vector<BonePose>& local = CurrentPose().local;
        std::array<BonePose, Skeleton::kMaxBones> inModel;
        for (int index = 0; const Bone& bone : skeleton->Bones()) {
            // Parents come first, so theirs is ready and one pass does without climbing the chain
            // for each bone.
            inModel[index] =
                bone.parent == Skeleton::kNoParent ? local[index] : inModel[bone.parent] * local[index];
            // The inverse bind takes a vertex into the bone's space and the pose takes it back
            // out, so a bone still in its bind pose gives the identity.
            skinMatrices[index] = (inModel[index] * bone.bind.Inverse()).Matrix();
            ++index;
        }
    }
    return skinMatrices;
}

float Rig::BlendShapeWeight(std::string_view name) {
    const auto shape = skeleton->FindBlendShape(name);
    return shape ? CurrentPose().blendShapes[*shape] : 0;
}

Vec3 Rig::BonePosition(std::string_view bone) {
    return Object().ToWorld(CurrentPose().InModel(skeleton->IndexOf(bone)).position);
}

SceneObject& Rig::Socket(std::string_view bone) {
    const int index = skeleton->IndexOf(bone);
    for (const BoneSocket& socket : sockets)
        if (socket.bone == index && socket.object)
            return *socket.object;

    // An entry whose object is gone is passed over above, and a new one is added. Placing it at
    // once spares the caller a frame at the model's origin.
    sockets.push_back({index, Object().AddChild(std::string(bone))});
    Place(sockets.back());
    return *sockets.back().object;
}

void Rig::Place(const BoneSocket& socket) {
    const BonePose bone = CurrentPose().InModel(socket.bone);
    socket.object->SetLocalPosition(bone.position);
    socket.object->SetLocalRotation(bone.rotation);
}

} // namespace drennholt
