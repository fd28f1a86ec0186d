#include "engine/animation/Ragdoll.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Queries.h"
#include "engine/scene/Device.h"

#include <stdexcept>

namespace drennholt {

namespace {

/// Further than this in one frame is a teleport.
constexpr float kLongestDrift = 2;
/// At full power, in newton metres for each kilogram of the limb that the joint holds.
constexpr float kMuscleTorque = 8;
constexpr float kLinearDamping = 0.1f;
constexpr float kAngularDamping = 0.8f;
/// In metres a second, for a limb a metre above the hips; one as far below them gets none.
constexpr float kToppleSpeed = 1.4f;
/// A limp body sags and slides on for many seconds, by fractions of this, and seldom slowly enough for every
/// limb at once to fall asleep in Bullet. Slower than this it is lying still, as far as anyone can see.
constexpr float kRestingSpeed = 0.2f;
/// In radians a second.
constexpr float kRestingSpin = 1.5f;
constexpr float kRestingSeconds = 1;
/// A body laid down in furniture is raised by steps of this until it is clear, but no higher than a counter.
constexpr float kLiftStep = 0.02f;
constexpr float kHighestLift = 1;
/// The share of standing up that is spent on getting to the squat.
constexpr float kSquatTime = 0.55f;
constexpr float kInstant = 1e-4f;

} // namespace

Ragdoll::Ragdoll(std::shared_ptr<const RagdollRecipe> recipe)
    : recipe(std::move(recipe)), fallen(*this->recipe->skeleton) {}

void Ragdoll::OnCreate() {
    const Ref<Rig> rig = Object().Get<Rig>();
    if (rig->GetSkeleton().BoneCount() != recipe->skeleton->BoneCount())
        throw std::invalid_argument("The ragdoll is made for another skeleton.");
    rig->AddModifier(*this, Order::Ragdoll);
}

void Ragdoll::OnDestroy() {
    DestroyLimbs();
}

void Ragdoll::Fall(Vec3 velocity) {
    if (IsDown())
        return;
    fallen = Ref(Object().Get<Rig>())->CurrentPose();
    state = State::Down;
    BuildLimbs();
    Topple(velocity);
}

void Ragdoll::StandUp(float seconds) {
    if (!IsDown())
        return;
    DestroyLimbs();
    state = State::Rising;
    risen = 0;
    riseRate = 1 / std::max(seconds, kInstant);
}

void Ragdoll::FadeMusclePower(float power, float seconds) {
    wantedPower = Clamp01(power);
    powerRate = std::abs(wantedPower - musclePower) / std::max(seconds, kInstant);
}

Vec3 Ragdoll::HipsPosition() const {
    const Pose& pose = IsDown() ? fallen : Ref(Object().Get<Rig>())->CurrentPose();
    return Object().ToWorld(pose.InModel(recipe->limbs.front().bone).position);
}

void Ragdoll::Advance(float seconds) {
    musclePower = MoveTowards(musclePower, wantedPower, powerRate * seconds);
    if (state == State::Rising) {
        risen += riseRate * seconds;
        if (risen >= 1)
            state = State::Up;
    }
    if (!IsDown())
        return;

    if (Distance(std::exchange(lastPosition, Object().Position()), Object().Position()) > kLongestDrift)
        BuildLimbs();
    TenseMuscles();
    FollowLimbs();
    Settle(seconds);
}

void Ragdoll::ModifyPose(Pose& pose) {
    if (state == State::Down)
        pose.local = fallen.local;
    else if (state == State::Rising)
        Rise(pose);
}

void Ragdoll::BuildLimbs() {
    DestroyLimbs();
    for (const RagdollRecipe::Limb& limb : recipe->limbs)
        limbs.emplace_back(BuildLimb(limb));
    lastPosition = Object().Position();
    stillFor = 0;
    LiftClearOfScenery();
    TenseMuscles();
}

RigidBody& Ragdoll::BuildLimb(const RagdollRecipe::Limb& limb) {
    const BonePose bone = fallen.InModel(limb.bone);
    SceneObject& object =
        Object().AddChild("Limb " + recipe->skeleton->Bones()[limb.bone].name, bone.position);
    object.SetLocalRotation(bone.rotation);
    object.SetLayer(Layer::Ragdoll);

    const auto& [from, to, radius] = limb.shape;
    object.Add<CapsuleCollider>(radius, Distance(from, to) + 2 * radius, Lerp(from, to, 0.5f), to - from);
    auto& body = object.Add<RigidBody>();
    body.mass = limb.mass;
    body.linearDamping = kLinearDamping;
    body.angularDamping = kAngularDamping;
    if (limb.parent)
        object.Add<Joint>(*limbs[*limb.parent], limb.limits);
    return body;
}

/// A body that is carried somewhere else keeps the shape in which it lay, and may come down in a bench or a
/// crate there. Bullet would push each limb out its own nearest way: the head behind the bench and the chest
/// in front of it, held together through it by the neck, thrash for as long as the round lasts. So the whole
/// body is raised until no limb is stuck, and drops from there.
void Ragdoll::LiftClearOfScenery() {
    for (float lift = 0; lift <= kHighestLift; lift += kLiftStep) {
        const Vec3 offset = kUp * lift;
        const auto isStuck = [&](const Ref<RigidBody>& limb) {
            return IsStuckInScenery(*limb->Object().Get<CapsuleCollider>(), offset);
        };
        if (std::ranges::any_of(limbs, isStuck))
            continue;
        if (lift > 0) {
            for (const Ref<RigidBody>& limb : limbs)
                limb->Object().SetPosition(limb->Object().Position() + offset);
            FollowLimbs();
        }
        return;
    }
}

void Ragdoll::DestroyLimbs() {
    for (const Ref<RigidBody>& limb : std::exchange(limbs, {}))
        if (limb)
            limb->Object().Destroy();
}

/// Left to itself, a body that stands in balance would sink straight down in a heap.
void Ragdoll::Topple(Vec3 velocity) {
    const Vec3 lean = AngleAxis(Rng().Range(0.0f, 360.0f), kUp) * kForward;
    const float hipsHeight = limbs.front()->Object().Position().y;
    for (const Ref<RigidBody>& limb : limbs) {
        const float leverage = std::max(1 + limb->Object().Position().y - hipsHeight, 0.0f) / 2;
        limb->SetVelocity(velocity + lean * kToppleSpeed * leverage);
    }
}

void Ragdoll::TenseMuscles() {
    for (const Ref<RigidBody>& limb : limbs)
        if (auto* joint = limb->Object().Get<Joint>())
            joint->stiffness = kMuscleTorque * limb->mass * musclePower * musclePower;
}

/// Only the first limb gives a position, so that the skin does not stretch when a joint does.
void Ragdoll::FollowLimbs() {
    for (std::size_t index = 0; index < limbs.size(); ++index) {
        const SceneObject& limb = limbs[index]->Object();
        const int bone = recipe->limbs[index].bone;
        if (index == 0)
            fallen.SetInModel(bone, {limb.LocalPosition(), limb.LocalRotation()});
        else
            fallen.SetRotationInModel(bone, limb.LocalRotation());
    }
}

void Ragdoll::Settle(float seconds) {
    const auto isStill = [](const Ref<RigidBody>& limb) {
        return limb->IsSleeping() ||
               (Length(limb->Velocity()) < kRestingSpeed && Length(limb->AngularVelocity()) < kRestingSpin);
    };
    stillFor = std::ranges::all_of(limbs, isStill) ? stillFor + seconds : 0;
    if (stillFor >= kRestingSeconds && !std::ranges::all_of(limbs, &RigidBody::IsSleeping))
        for (const Ref<RigidBody>& limb : limbs)
            limb->Sleep();
}

void Ragdoll::Rise(Pose& pose) const {
    const float ground = Lerp(recipe->LowestPoint(fallen), recipe->LowestPoint(pose), risen);

    Pose body = fallen;
    body.BlendTowards(recipe->rising, glm::smoothstep(0.0f, kSquatTime, risen));
    body.BlendTowards(pose, glm::smoothstep(kSquatTime, 1.0f, risen));

    // Turning the bones alone would swing the limbs through the floor, or leave them all in the air.
    const int hips = recipe->limbs.front().bone;
    BonePose lifted = body.InModel(hips);
    lifted.position.y += ground - recipe->LowestPoint(body);
    body.SetInModel(hips, lifted);
    pose.local = body.local;
}

} // namespace drennholt
