#include "content/items/HandView.h"

#include "engine/model/Model.h"
#include "engine/scene/Device.h"
#include "game/items/Item.h"
#include "game/player/FirstPersonController.h"
#include "game/player/hands/HeldItems.h"

namespace drennholt {

namespace {

/// Out of the picture, from the eyes.
constexpr Vec3 kElbow{0.42f, -0.52f, 0.1f};
constexpr Vec3 kFistWrist{0.04f, -0.008f, -0.06f};
constexpr Vec3 kPalmWrist{0.004f, -0.028f, -0.07f};
constexpr Vec3 kPalmTurn{-4, -32, 0};
constexpr float kWidestGripped = 0.1f;
/// In the item's space, from its back corner that is further from the wrist.
constexpr Vec3 kGripFromCorner{-0.066f, 0.03f, 0.004f};
constexpr Vec3 kGripTurn{-28, 90, 90};
constexpr float kNextToNothing = 0.01f;

constexpr float kRadiansPerMetre = 2.1f;
constexpr float kFullStrideSpeed = 5;
constexpr float kStrideResponse = 8;
constexpr Vec2 kStrideSway{0.014f, 0.011f};
constexpr float kBreathRate = 1.7f;
constexpr float kBreathSway = 0.002f;

constexpr float kLagShare = 0.3f;
constexpr float kMostLag = 5;

constexpr float kHangSeconds = 0.07f;
constexpr float kJoltSeconds = 0.18f;
constexpr float kJoltStrength = 0.035f;
constexpr int kJoltVibrato = 28;
constexpr float kJoltRandomness = 60;

/// It would only ever be in the way of the holder's own light.
SceneObject& AddShadowless(SceneObject& parent, std::string name, std::string_view model) {
    SceneObject& object = parent.AddChild(std::move(name));
    AddModel(object, model);
    for (MeshRenderer* renderer : object.GetAllInChildren<MeshRenderer>())
        renderer->castsShadow = false;
    return object;
}

bool HasHandle(const Item& item) {
    return item.itemCode == kBaseballBatCode || item.itemCode == kFlashlightCode;
}

/// The point of the model that lies in the hand.
Vec3 GripOf(const Item& item) {
    return HasHandle(item) ? glm::inverse(item.inHand.turn) * -item.inHand.at / item.inHand.scale : Vec3();
}

} // namespace

HandView::HandView(FirstPersonController& player, SceneObject& trail) : player(player), trail(trail) {}

void HandView::OnCreate() {
    Object().SetLocalScale(Vec3(kMiniature));
    player->anim->Object().Get<Rig>()->AddModifier(*this, Order::LookAt);
}

void HandView::Show(const Item* item) {
    if (view)
        view->Destroy();
    if (!item)
        return;
    view = Object().AddChild("View");
    arm = AddShadowless(*view, "Arm", "held-arm");
    hand = view->AddChild("Hand");

    const Item::Pose& pose = item->inView;
    rest = pose.at + pose.turn * GripOf(*item) * pose.scale;
    SceneObject& model = AddShadowless(*hand, item->itemCode, item->model);
    model.SetLocalPosition(pose.at - rest);
    model.SetLocalRotation(pose.turn);
    model.SetLocalScale(Vec3(pose.scale));

    AddGlove(*item);
    Play("raise");
}

/// A handle goes in the fist, something tall and slim is gripped from behind, and the rest lies on the palm.
void HandView::AddGlove(const Item& item) {
    const bool fist = HasHandle(item);
    SceneObject& glove = AddShadowless(*hand, "Glove", fist ? "held-fist" : "held-palm");
    wrist = glove.AddChild("Wrist", fist ? kFistWrist : kPalmWrist);

    const Quat turn = item.inView.turn;
    const Vec3 size = Model::Load(item.model)->GetBounds().Size() * item.inView.scale;
    if (fist) {
        glove.SetLocalRotation(turn);
    } else if (size.x < kWidestGripped && size.y > 2 * size.x) {
        glove.SetLocalPosition(turn * (Vec3(size.x, 0, -size.z) / 2.0f + kGripFromCorner));
        glove.SetLocalRotation(turn * Euler(kGripTurn));
    } else {
        glove.SetLocalRotation(Euler(Vec3(-EulerAngles(turn).x, 0, 0) + kPalmTurn));
    }
}

void HandView::ModifyPose(Pose& pose) {
    if (!view || !view->IsActive())
        return;
    const Skeleton& skeleton = pose.GetSkeleton();
    pose.local[skeleton.IndexOf("upperArm.R")].scale = kNextToNothing;
    // A swing flings the other one across the picture.
    if (!gesture->IsOver(gestureTime))
        pose.local[skeleton.IndexOf("upperArm.L")].scale = kNextToNothing;
}

void HandView::Play(std::string_view gestureName) {
    gesture = &Gesture::Load(gestureName);
    gestureTime = 0;
}

void HandView::Jolt() {
    hangTime = kHangSeconds;
    player->ShakeCamera(kJoltSeconds, kJoltStrength, kJoltVibrato, kJoltRandomness);
}

void HandView::OnLateFrame() {
    if (!view)
        return;
    view->SetActive(!player->anim->GetBool("Typing"));

    const float hung = std::min(hangTime, Time().Delta());
    hangTime -= hung;
    gestureTime += Time().Delta() - hung;

    const Quat lag = Lag();
    hand->SetLocalPosition(lag * (rest + gesture->Offset(gestureTime) + Stride()));
    hand->SetLocalRotation(lag * lag * gesture->Turn(gestureTime));

    const Vec3 joint = view->ToLocal(wrist->Position());
    arm->SetLocalPosition(joint);
    arm->SetLocalRotation(LookRotation(kElbow - joint));
}

/// A figure of eight that grows with the pace, over the rise and fall of breathing.
Vec3 HandView::Stride() {
    const CharacterController& body = *player->characterController;
    const float speed = body.IsLive() && body.IsGrounded() ? Length(Horizontal(body.Velocity())) : 0;
    strideAngle = std::fmod(strideAngle + speed * kRadiansPerMetre * Time().Delta(), 2 * kPi);
    strideSize =
        Lerp(strideSize, Clamp01(speed / kFullStrideSpeed), Clamp01(kStrideResponse * Time().Delta()));

    const Vec2 step = kStrideSway * Vec2(std::sin(strideAngle), std::cos(2 * strideAngle)) * strideSize;
    return {step.x, step.y + kBreathSway * static_cast<float>(std::sin(Time().Now() * kBreathRate)), 0};
}

Quat HandView::Lag() const {
    const Quat behind = glm::inverse(Object().Rotation()) * trail->Rotation();
    return RotateTowards(kNoRotation, Lerp(kNoRotation, behind, kLagShare), kMostLag);
}

} // namespace drennholt
